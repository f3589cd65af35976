/*
 * Turns a selection of task ids into single-task writes and reports the result. Most actions go
 * through startEach, which returns the ids that failed; a move to a project or the Inbox is one
 * write for the whole selection instead. Complete and delete record what their Undo needs before
 * the first write, since the writes change the lists it is read from, and pass it by value into
 * undoComplete or restoreDeletedTasks. After a wait, the actions test the lifetime guard before
 * they use ref() again, while the toast notifier is held by a shared pointer throughout.
 */
#include "app/features/task_actions/state/task_bulk_operations.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/api/api_error.h"
#include "app/features/task_actions/state/bulk_messages.h"
#include "app/features/task_actions/state/bulk_runs.h"
#include "app/features/task_actions/state/task_tags.h"
#include "app/features/tasks/tasks_module.h"
#include "app/models/task_changes.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <stdexcept>

namespace task_actions {

using feedback::currentToastProvider;
using feedback::ToastTone;
using tasks::listSelectionProvider;
using tasks::taskMutationsProvider;
using tasks::taskOrganizationProvider;
using toolkit::state::Life;

namespace {

// The first task with an id wins, so a duplicate later in the list does not replace it.
QHash<QString, Task> byId(const QList<Task> &list)
{
    QHash<QString, Task> out;
    for (const Task &task : list)
        if (!out.contains(task.id))
            out.insert(task.id, task);
    return out;
}

// Every id's action started inside one batch of the task lists (their optimistic changes are
// published once), then all awaited.
QCoro::Task<QSet<QString>> startEach(toolkit::state::Container &container, QStringList ids,
                                     QString actionName, PerIdAction action)
{
    // Declared outside the block so that the task outlives the batch, and optional because it can
    // only be built inside. Awaiting within the block would hold the batch open until the slowest
    // write ended, and the optimistic changes with it.
    std::optional<QCoro::Task<QSet<QString>>> running;
    {
        tasks::TaskListBatch batch(container);
        running.emplace(runForEachId(std::move(ids), std::move(actionName), std::move(action)));
    }
    co_return co_await std::move(*running);
}

// Used where a lookup or write answers "not found" with a plain value: only an exception makes
// runForEachId count the id as failed.
[[noreturn]] void notLoaded(const QString &id)
{
    throw std::runtime_error(("task " + id + " is not loaded").toStdString());
}

} // namespace

QList<Task> TaskBulkOperations::loadedTasks(const QStringList &ids) const
{
    // The active list goes in first, so a task held by both lists is returned as the active list
    // has it.
    QHash<QString, Task> found = byId(ref().notifier(tasks::tasksProvider).current());
    // The completed list is read only if it exists already; otherwise its tasks count as not
    // loaded.
    if (ref().container().exists(tasks::completedTasksProvider)) {
        for (const Task &task : tasks::tasksOf(ref().read(tasks::completedTasksProvider)))
            if (!found.contains(task.id))
                found.insert(task.id, task);
    }
    QList<Task> out;
    // The order comes from the ids, and unknown ids are skipped. For ids c, a, x with a active, c
    // completed and x in neither list, the result is c, a.
    for (const QString &id : ids)
        if (const auto it = found.constFind(id); it != found.constEnd())
            out.push_back(*it);
    return out;
}

QCoro::Task<> TaskBulkOperations::completeTasks(QString listKey, QStringList ids)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    // Remembers which ids are repeating before they are completed, because undoComplete has to
    // choose a different call for them. An id that is not in the active list is treated as not
    // repeating.
    QSet<QString> repeating;
    const QHash<QString, Task> active = byId(ref().notifier(tasks::tasksProvider).current());
    for (const QString &id : ids)
        if (const auto it = active.constFind(id); it != active.constEnd() && it->isRecurring)
            repeating.insert(id);
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    QCoro::Task<QSet<QString>> running = startEach(
        ref().container(), ids, QStringLiteral("complete"), [&mutations](QString id) -> QCoro::Task<> {
            QCoro::Task<bool> completing = mutations.completeTaskIfFound(id);
            // A false answer must become an exception here; otherwise a task that was not found
            // would count as completed and be passed on to Undo.
            if (!co_await std::move(completing))
                notLoaded(id);
        });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    // Leaves the selection to reportBulkResult, which ends selection mode itself. The noun is left
    // out of the wording, so it falls back to "task".
    reportBulkResult({QStringLiteral("complete"), QStringLiteral("completed")}, failed, ids,
                     [this, guard, repeating](QStringList succeeded) -> QCoro::Task<> {
                         // Returns a task instead of being a coroutine, so the ids and the
                         // repeating set live in undoComplete's own parameters while it runs. The
                         // guard is tested at the moment of the Undo, not only when the toast
                         // appears.
                         if (!guard)
                             return []() -> QCoro::Task<> { co_return; }();
                         return undoComplete(std::move(succeeded), repeating);
                     },
                     listKey, ref().notifier(listSelectionProvider), *toasts, kBulkUndoFor,
                     ToastTone::success);
}

QCoro::Task<> TaskBulkOperations::undoComplete(QStringList succeeded, QSet<QString> repeating)
{
    const auto guard = lifetime();
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    QCoro::Task<QSet<QString>> running =
        startEach(ref().container(), succeeded, QStringLiteral("reopen"), [&mutations, repeating](QString id) {
            // The choice rests on the set recorded before completion, not on the lists as they are
            // now.
            return repeating.contains(id) ? mutations.unAdvanceTask(id) : mutations.uncompleteTask(id);
        });
    const QSet<QString> failed = co_await std::move(running);
    if (failed.isEmpty())
        co_return;
    // Reports by throwing to the caller that awaits the undo. If 1 of 3 ids fails, the message is
    // built from the counts 1 and 3; the other two stay reopened.
    throw api::AppFailureError(api::AppFailure(
        api::FailureKind::unknown,
        partialFailureMessage(int(failed.size()), int(succeeded.size()), QStringLiteral("reopen"),
                              QStringLiteral("reopened")),
        true));
}

QCoro::Task<> TaskBulkOperations::reopenTasks(QString listKey, QStringList ids)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    QCoro::Task<QSet<QString>> running = startEach(
        ref().container(), ids, QStringLiteral("reopen"), [&mutations](QString id) { return mutations.uncompleteTask(id); });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    // Selection mode ends even when some ids failed; the failures are then told by the toast
    // alone.
    ref().notifier(listSelectionProvider).clearSelection(listKey);
    reportBulkFailures({QStringLiteral("reopen"), QStringLiteral("reopened")}, failed, ids, *toasts);
}

QCoro::Task<> TaskBulkOperations::moveTasks(QString listKey, QStringList ids,
                                            models::MoveDestination destination)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    tasks::TaskOrganization &organization = ref().notifier(taskOrganizationProvider);
    const QHash<QString, Task> active = byId(ref().notifier(tasks::tasksProvider).current());
    const BulkWording words{QStringLiteral("move"), QStringLiteral("moved")};

    // A project takes precedence when both ids are set, so this branch is for an area alone. It
    // writes once per id and can therefore fail for some tasks and succeed for others.
    if (destination.areaId && !destination.projectId) {
        const QString areaId = *destination.areaId;
        QCoro::Task<QSet<QString>> running = startEach(
            ref().container(), ids, QStringLiteral("move to area"), [&organization, active, areaId](QString id) {
                // Looks in the copy made before the writes, so a change made for one id does not
                // affect the lookup of the next.
                const auto it = active.constFind(id);
                if (it == active.constEnd())
                    notLoaded(id);
                return organization.moveToArea(*it, areaId);
            });
        const QSet<QString> failed = co_await std::move(running);
        if (!guard)
            co_return;
        ref().notifier(listSelectionProvider).clearSelection(listKey);
        reportBulkFailures(words, failed, ids, *toasts);
        co_return;
    }

    // The single write takes whole tasks, in the order of the ids. Ids that the active list does
    // not hold are left out of it, while the area branch counts them as failed.
    QList<Task> moved;
    for (const QString &id : ids)
        if (const auto it = active.constFind(id); it != active.constEnd())
            moved.push_back(*it);
    bool failed = false;
    // One write covers all tasks, so there is no set of failed ids, just one flag. The exception
    // is logged and goes no further; the toast waits until the guard has been tested.
    try {
        QCoro::Task<> moving = organization.moveTasksToProject(moved, destination.projectId);
        co_await std::move(moving);
    } catch (...) {
        appLog(QStringLiteral("[BulkActionConfigs] move to project failed: ")
               + toolkit::async::describeException(std::current_exception()));
        failed = true;
    }
    if (!guard)
        co_return;
    // The whole selection counts as failed: with 3 ids selected the message is built for 3.
    if (failed)
        feedback::showErrorToast(*toasts, bulkFailureMessage(words.verb, int(ids.size())));
    ref().notifier(listSelectionProvider).clearSelection(listKey);
}

// Takes no list key, so the selection is left as it is and another action can follow on the same
// tasks.
QCoro::Task<> TaskBulkOperations::setPriority(QStringList ids, models::TaskPriority priority)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    QCoro::Task<QSet<QString>> running = startEach(
        ref().container(), ids, QStringLiteral("set priority"), [&mutations, priority](QString id) -> QCoro::Task<> {
            models::UpdateTaskRequest request;
            request.priority = priority;
            QCoro::Task<std::optional<Task>> updating = mutations.updateTask(id, request);
            // An empty result means that no task was updated, so it is turned into a failure of
            // this id.
            if (!co_await std::move(updating))
                notLoaded(id);
        });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    reportBulkFailures({QStringLiteral("set the priority on"), QStringLiteral("changed")}, failed,
                       ids, *toasts);
}

QCoro::Task<> TaskBulkOperations::setDueDay(QStringList ids, toolkit::time::LocalDate day)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    QCoro::Task<QSet<QString>> running = startEach(
        ref().container(), ids, QStringLiteral("set due date"), [&mutations, day](QString id) -> QCoro::Task<> {
            // The task is looked up first because the request depends on its present due time. If
            // the lookup has to wait, the update starts after startEach has closed its batch.
            QCoro::Task<std::optional<tasks::TaskLookup>> finding = mutations.findTask(id);
            const std::optional<tasks::TaskLookup> found = co_await std::move(finding);
            if (!found)
                notLoaded(id);
            // Each task keeps its own clock time, or stays date-only: one local midnight for
            // all would drop timed tasks to 00:00 and move date-only ones a day east of UTC.
            QCoro::Task<std::optional<Task>> updating =
                mutations.updateTask(id, tasks::dueOnDayRequest(found->task, day));
            if (!co_await std::move(updating))
                notLoaded(id);
        });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    reportBulkFailures({QStringLiteral("set the due date on"), QStringLiteral("changed")}, failed,
                       ids, *toasts);
}

QCoro::Task<> TaskBulkOperations::deleteTasks(QString listKey, QStringList ids)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    DeletedTasks deleted;
    // Both snapshots must be complete before startEach below, which begins the deletes at once.
    // Ids that no list holds get no entry here, and restoreDeletedTasks skips them later.
    for (const Task &task : loadedTasks(ids))
        deleted.tasks.insert(task.id, task);
    for (const QString &id : ids)
        deleted.tags.insert(id, keptTagsOf(ref().container(), id));
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    QCoro::Task<QSet<QString>> running = startEach(
        ref().container(), ids, QStringLiteral("delete"), [&mutations](QString id) { return mutations.deleteTask(id); });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    reportBulkResult({QStringLiteral("delete"), QStringLiteral("deleted")}, failed, ids,
                     [this, guard, deleted](QStringList succeeded) -> QCoro::Task<> {
                         if (!guard)
                             return []() -> QCoro::Task<> { co_return; }();
                         return restoreDeletedTasks(deleted, std::move(succeeded));
                     },
                     listKey, ref().notifier(listSelectionProvider), *toasts, kDeleteUndoFor,
                     ToastTone::destructive);
}

QCoro::Task<> TaskBulkOperations::restoreDeletedTasks(DeletedTasks deleted, QStringList succeeded)
{
    const auto guard = lifetime();
    // Holds the ids of this undo, so that a subtask can be told apart by whether its parent is
    // coming back with it.
    const QSet<QString> back(succeeded.begin(), succeeded.end());
    QList<Task> parents;
    QList<Task> children;
    for (const QString &id : succeeded) {
        const auto it = deleted.tasks.constFind(id);
        if (it == deleted.tasks.constEnd())
            continue;
        // Only a task whose parent is also being restored has to wait for the second pass. A
        // subtask deleted on its own goes with the first, like a task without a parent.
        if (it->parentId && back.contains(*it->parentId))
            children.push_back(*it);
        else
            parents.push_back(*it);
    }

    // Each pass starts all its restores at once; a failed one shows its own toast with Retry.
    toolkit::state::Container &container = ref().container();
    // Starts the restores and returns them unawaited, in the order of the list, which the first
    // pass relies on to match results to tasks.
    const auto restoreAll = [&container, &deleted](const QList<Task> &list,
                                                   const QHash<QString, QString> &newIds) {
        std::vector<QCoro::Task<std::optional<Task>>> running;
        for (const Task &task : list) {
            // Stays empty unless the parent came back in an earlier pass. If P was restored as Q,
            // its subtask is passed Q; if restoring P failed, no parent is passed.
            std::optional<QString> parent;
            if (task.parentId && newIds.contains(*task.parentId))
                parent = newIds.value(*task.parentId);
            running.push_back(restoreWithTags(container, deleted.tags.value(task.id), task, parent));
        }
        return running;
    };

    QHash<QString, QString> newIds;
    std::vector<QCoro::Task<std::optional<Task>>> first = restoreAll(parents, {});
    // The restores are already running, so awaiting them in turn does not make them run one after
    // another. The index ties each result to its source task, whose old id is mapped to the
    // restored one.
    for (qsizetype i = 0; i < qsizetype(first.size()); ++i) {
        const std::optional<Task> restored = co_await std::move(first[std::size_t(i)]);
        if (restored)
            newIds.insert(parents[i].id, restored->id);
    }
    // The second pass uses the container again, so it must not start once the guard has lapsed.
    if (children.isEmpty() || !guard)
        co_return;
    std::vector<QCoro::Task<std::optional<Task>>> second = restoreAll(children, newIds);
    // The results are dropped, since no further pass needs the ids of the subtasks.
    for (QCoro::Task<std::optional<Task>> &task : second)
        (void)co_await std::move(task);
}

const toolkit::state::NotifierUnit<TaskBulkOperations> taskBulkOperationsProvider{
    QStringLiteral("taskBulkOperationsProvider"), Life::Kept};

} // namespace task_actions
