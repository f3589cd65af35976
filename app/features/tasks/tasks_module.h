#pragma once
// The task feature's one entry: its change keys, the silent refresh of its lists, and its units
// in the user-data reset; and what other features' writes use of it: the pending deletes.

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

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

// Runs the action with the id among the pending deletes, taken out again whatever the outcome.
QCoro::Task<> markPendingDelete(toolkit::state::Container &container, QString id,
                                std::function<QCoro::Task<>()> action);
// Whether the id's delete is in flight (a page whose record went shows nothing meanwhile).
[[nodiscard]] bool isPendingDelete(toolkit::state::Container &container, const QString &id);

// Whether any task list is selecting.
void onAnySelectionActive(toolkit::state::Watch &watch, std::function<void(bool selecting)> changed);

// The active tasks due before today: now, then whenever the count changes (0 while none loaded).
void onOverdueCount(toolkit::state::Watch &watch, std::function<void(int count)> changed);

} // namespace tasks

// ---- what the features above may use of this one -------------------------------------
#include "app/features/tasks/state/list_selection.h"
#include "app/features/tasks/state/project_counts.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/tasks/state/task_mutations.h"
#include "app/features/tasks/state/task_organization.h"
#include "app/features/tasks/state/task_reminders.h"
#include "app/features/tasks/state/task_requests.h"
#include "app/features/tasks/state/task_schedule.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/tasks/ui/task_schedule_picker.h"
#endif
