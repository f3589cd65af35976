#pragma once
// What the sidebar shows, gathered from the feature units into one value: it is rebuilt when one
// of them changes, and the list compares equal when nothing it shows changed.

#include "app/core/sync/collection_refresh.h"
#include "app/features/sidebar/state/sidebar_rows.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

namespace sidebar {

// Open top-level tasks filed in an area outside its projects.
extern const toolkit::state::ComputedUnit<CountsByKey> areaOwnTaskCountsProvider;
// Everything but the location.
extern const toolkit::state::ComputedUnit<SidebarInputs> sidebarInputsProvider;

// Pull-to-refresh: every list the change feed knows reloads silently; done when all have ended.
QCoro::Task<> refreshAllLists(core::sync::ContainerAccess access);

} // namespace sidebar
