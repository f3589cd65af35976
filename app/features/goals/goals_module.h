#pragma once
// The goals feature's one entry: the "goals" change key, the silent refresh of the goal list, the
// list in the user-data reset and the "/goals" screen.

#include "toolkit/state/container.h"

class QWidget;

namespace goals {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

// The goal celebration's layer over `window`'s pages, above the toasts; the caller raises it
// whenever it raises the toasts.
[[nodiscard]] QWidget *addCelebrationLayer(QWidget *window, toolkit::state::Container &container);

} // namespace goals

// ---- what the features above may use of this one -------------------------------------
#include "app/features/goals/state/goal_units.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_values.h"
