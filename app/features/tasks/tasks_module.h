#pragma once
// The task feature's one entry: its change keys, the silent refresh of its lists, and its units
// in the user-data reset. It also hands other features the one optimistic runner of writes.

#include "app/features/tasks/state/optimistic_update.h"

#include <QString>

#include <functional>

namespace toolkit::state {
class Container;
class Watch;
}

namespace tasks {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

// Told of every task change that touches a goal (its link before or after), so that the goal's
// linked tasks load again; the goals feature, which stands above the tasks, sets it.
using GoalTasksTouched = std::function<void(toolkit::state::Container &, const QString &goalId)>;
void setGoalTasksTouched(GoalTasksTouched touched);

// Whether any task list is selecting.
void onAnySelectionActive(toolkit::state::Watch &watch, std::function<void(bool selecting)> changed);

} // namespace tasks
