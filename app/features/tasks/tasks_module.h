#pragma once
// The task feature's one entry: its change keys, the silent refresh of its lists, and its units
// in the user-data reset.

#include <functional>

namespace toolkit::state {
class Watch;
}

namespace tasks {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

// Whether any task list is selecting.
void onAnySelectionActive(toolkit::state::Watch &watch, std::function<void(bool selecting)> changed);

} // namespace tasks
