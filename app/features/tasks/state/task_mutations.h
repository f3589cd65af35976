#pragma once
// Every write on a single task, each one optimistic edit (edits::runOptimisticEdit): the task lists
// change at once, then the server's record replaces the local copy; a write queued offline
// keeps the local change (and the entity cache holds it, so it survives a restart before the
// replay); a conflict shows the server's current copy; any other failure undoes the change and
// is rethrown. Once the unit is gone (the window closed) a write in flight touches nothing.

#include "app/core/edits/write_lanes.h"
#include "app/features/tasks/state/task_requests.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace models {
struct SetRecurrenceRequest;
}

namespace repositories {
struct CompleteTaskResult;
class TaskRepository;
}

namespace tasks {

class CompletedTasksNotifier;
class TasksNotifier;

struct TaskLookup {
    bool completed = false; // from the completed list, or fetched with a completion time
    Task task;
};

class TaskMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The created task, or the optimistic one when the write was queued offline.
    QCoro::Task<Task> createTask(CreateTaskRequest request);
    // The server's copy, or the local one when queued offline; none when the task cannot be
    // found.
    QCoro::Task<std::optional<Task>> updateTask(QString id, UpdateTaskRequest request);
    QCoro::Task<> completeTask(QString id);
    // completeTask, false when it completed nothing: the task is in no list and the server does
    // not have it. A second completion within 1.5 s counts as the first one's.
    QCoro::Task<bool> completeTaskIfFound(QString id);
    QCoro::Task<> uncompleteTask(QString id);
    QCoro::Task<> unAdvanceTask(QString seriesId);
    QCoro::Task<> deleteTask(QString id);
    QCoro::Task<> completeWithSubtasks(QString id);
    QCoro::Task<std::optional<TaskLookup>> findTask(QString id);
    // The undo of a delete: the task made again under its old id with the named tags, then
    // moved back to its old sort order. A failure is logged, shown in a toast with Retry, and
    // gives none.
    QCoro::Task<std::optional<Task>> restoreDeletedTask(std::optional<QList<QString>> tagNames,
                                                        Task deleted,
                                                        std::optional<QString> newParentId = {});
    QCoro::Task<> restoreTaskPosition(Task restored, qint64 oldSortOrder);

    // The task with its new repeat rule, or without one; none when the task cannot be found.
    QCoro::Task<std::optional<Task>> setRecurrence(QString id, models::SetRecurrenceRequest request);
    QCoro::Task<std::optional<Task>> clearRecurrence(QString id);

    // A saved version put back on the server: the reply replaces the task in the list its
    // completion time names (a task in neither list is not added) and its reminders are set
    // again for its restored due date. Failures are thrown; nothing local changes then.
    QCoro::Task<Task> restoreVersion(QString id, QString versionId);

    QCoro::Task<> scheduleReminders(Task task, bool checkOnly, QList<qint64> defaultOffsets,
                                    bool remindersOn);
    QCoro::Task<> cancelReminders(QString id);
    QCoro::Task<bool> ensureReminderPermission(bool checkOnly);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] TasksNotifier &active() const;
    [[nodiscard]] CompletedTasksNotifier &completed() const;
    [[nodiscard]] std::shared_ptr<repositories::TaskRepository> repository() const;
    // The task a list shows, else the one findTask gives.
    QCoro::Task<std::optional<Task>> shownOrFound(std::optional<Task> shown, QString id);
    // scheduleReminders with the current settings.
    QCoro::Task<> remind(Task task, bool checkOnly);
    // The create under the given client id, which the server keeps.
    QCoro::Task<Task> createUnder(QString id, CreateTaskRequest request);
    QCoro::Task<> commitCreate(QString optimisticId, Task server);
    // Puts the task in place of its copy in the completed or the active list.
    void replaceIn(bool completedList, const Task &task);
    QCoro::Task<> commitUpdate(bool completedList, Task server);
    QCoro::Task<std::optional<Task>> writeRecurrence(QString id, std::optional<models::SetRecurrenceRequest> rule);
    QCoro::Task<> commitComplete(QString id, repositories::CompleteTaskResult result);
    // The server's view of the children of a deleted task.
    QCoro::Task<> refreshAfterDelete();
    // Called once a write landed: the server's subtask counts of the parents it changed, and its
    // project counts when it touched a project, are fetched again.
    void refreshCounts(const std::optional<Task> &before, const std::optional<Task> &after);
    // Keeps a queued write in the entity cache until the replay reaches the server.
    void rememberOffline(const Task &task) const;
    void forgetOffline(const QString &id) const;

    // Writes that carry or bump a task's version (edits, complete, reopen) wait for the one
    // before them on the same task.
    edits::WriteLanes m_lanes;
};

extern const toolkit::state::NotifierUnit<TaskMutations> taskMutationsProvider;

} // namespace tasks
