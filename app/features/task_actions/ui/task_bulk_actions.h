#pragma once
// The bulk actions of a task list's selection bar, in bar order: Complete (Reopen in the
// Completed view), Move, Set priority, Set due date and Delete.

#include "app/features/task_actions/ui/selection_action_bar.h"
#include "app/models/task.h"

namespace task_actions {

[[nodiscard]] QList<BulkAction> taskBulkActions(const QString &listKey, QWidget *context,
                                                toolkit::state::Container &container,
                                                bool reopen = false);

// One task asks as a single delete does; several ask only when some repeat or have subtasks.
QCoro::Task<bool> confirmBulkTaskDelete(QWidget *context, toolkit::state::Container &container,
                                        QList<models::Task> tasks);

} // namespace task_actions
