#pragma once
// The options of every task menu: the row's context menu and the detail's "More options" menu
// pass the slots they offer; the options follow the task's state, always in one fixed order.

#include "app/components/overlay/ui/surface_intent.h"
#include "app/models/task.h"
#include "toolkit/time/local_date.h"

#include <QList>
#include <QSet>

namespace task_actions {

enum class TaskMenuSlot {
    completion,
    schedule,
    priority,
    rename,
    move,
    duplicate,
    copyLink,
    select,
    attachments,
    versionHistory,
    connections,
    skip,
    deleteTask,
};

using TaskMenuSlots = QSet<TaskMenuSlot>;

// Completed tasks never offer schedule, priority, rename or skip; "Today" and "Tomorrow" leave
// out the day the task is already due on; "Delete task" is always last.
[[nodiscard]] QList<overlay::MenuOption> taskContextMenuItems(const models::Task &task,
                                                              const TaskMenuSlots &offered,
                                                              const toolkit::time::LocalDate &today);

} // namespace task_actions
