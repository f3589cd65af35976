#pragma once
// The bulk actions over the selected tasks of a list. Each runs one single-task write per id at
// once (each with its own optimistic change and roll-back) and reports the outcome in one toast;
// a failure of one id never undoes or hides the others, and Undo acts on the ids that went
// through only. The dialogs that come first (confirmation, pickers) are the bar's.

#include "app/features/task_actions/state/task_tags.h"
#include "app/models/task.h"
#include "app/models/view_state_values.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace task_actions {

using models::Task;

// What a bulk delete remembers for its Undo, read before anything is deleted.
struct DeletedTasks {
    QHash<QString, Task> tasks;
    QHash<QString, KeptTags> tags;
};

class TaskBulkOperations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The selected tasks that a list holds: the active list's, then the completed list's, in the
    // order of the ids.
    [[nodiscard]] QList<Task> loadedTasks(const QStringList &ids) const;

    // "3 tasks completed" with Undo; the list leaves selection mode.
    QCoro::Task<> completeTasks(QString listKey, QStringList ids);
    // Takes a repeating task's series back one occurrence, reopens the others. A partial failure
    // fails the undo with "1 of 2 tasks could not be reopened. Try again.".
    QCoro::Task<> undoComplete(QStringList succeeded, QSet<QString> repeating);
    // The Completed view's action: no Undo, no success toast.
    QCoro::Task<> reopenTasks(QString listKey, QStringList ids);
    // An area alone moves each task into it; a project or the inbox is one write for all. The
    // list leaves selection mode.
    QCoro::Task<> moveTasks(QString listKey, QStringList ids, models::MoveDestination destination);
    QCoro::Task<> setPriority(QStringList ids, models::TaskPriority priority);
    // Each task moves to the day at its own clock time, or date-only when it has none.
    QCoro::Task<> setDueDay(QStringList ids, toolkit::time::LocalDate day);
    // "2 tasks deleted" with Undo for 6 seconds; the list leaves selection mode.
    QCoro::Task<> deleteTasks(QString listKey, QStringList ids);
    // Parents first, then their subtasks under them; each under its old id with its tags.
    QCoro::Task<> restoreDeletedTasks(DeletedTasks deleted, QStringList succeeded);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<TaskBulkOperations> taskBulkOperationsProvider;

} // namespace task_actions
