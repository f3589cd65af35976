#pragma once
// What the sidebar shows, gathered from the feature units into one value: it is rebuilt when one
// of them changes, and the list compares equal when nothing it shows changed.

#include "app/features/sidebar/state/sidebar_rows.h"
#include "toolkit/state/state.h"

namespace sidebar {

// Open top-level tasks filed in an area outside its projects.
extern const toolkit::state::ComputedUnit<CountsByKey> areaOwnTaskCountsProvider;
// Everything but the location.
extern const toolkit::state::ComputedUnit<SidebarInputs> sidebarInputsProvider;

} // namespace sidebar
