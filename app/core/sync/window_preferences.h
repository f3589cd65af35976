#pragma once
// The window's preference store as a build or a notifier reaches it: none before the start-up
// has put it in. A setting kept in it is a row of preferences::MirroredSetting.

#include "app/core/sync/sync_service_units.h"
#include "toolkit/state/state.h"

namespace core::sync {

// The window's preference store, or none before the start-up has put it in. A build that
// watches it is built again once a store is put in.
[[nodiscard]] toolkit::prefs::PreferenceStore *preferencesOrNull(const toolkit::state::Ref &ref, bool watch);

} // namespace core::sync
