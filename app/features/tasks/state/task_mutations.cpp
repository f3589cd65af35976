/*
 * Turns creating, editing, completing, reopening and deleting a task into callbacks for
 * edits::runOptimisticEdit: how the lists change now, what the repository is asked, what its reply
 * changes and how to go back. Edits, repeat rules, completions and reopenings first wait for the
 * task's turn in m_lanes and then look the task up, so each starts from what the write before it
 * left. The commit steps put the server's record in the active or completed list, then see to
 * stale counts and, where due times matter, reminders. Code that resumes after a co_await checks a
 * lifetime guard before it touches the lists or ref() again. Restoring a saved version is the
 * exception: it changes nothing locally until the server has replied.
 */
#include "app/features/tasks/state/task_mutations.h"

#include "app/core/repositories/task_repository.h"
#include "app/features/tasks/tasks_module.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/tasks/state/project_counts.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "app/features/xp/xp_module.h"
#include "app/models/task_changes.h"
#include "toolkit/async/detached.h"

#include <QUuid>

namespace tasks {

using repositories::taskRepositoryProvider;
using toolkit::state::Life;

namespace {

Timestamp now()
{
    return toolkit::time::clock().now();
}

// The static is built on the first call, so setting the hook does not depend on the order in which
// other files' globals are initialised. Until setGoalTasksTouched fills it the hook tests false,
// and refreshCounts skips goals.
GoalTasksTouched &goalTasksTouched()
{
    static GoalTasksTouched touched;
    return touched;
}

} // namespace

// There is one hook for the whole process, so a second call replaces the first hook instead of
// adding to it.
void setGoalTasksTouched(GoalTasksTouched touched)
{
    goalTasksTouched() = std::move(touched);
}

TasksNotifier &TaskMutations::active() const
{
    return ref().notifier(tasksProvider);
}

// findTask and uncompleteTask check that completedTasksProvider exists before they call this,
// because a mere lookup is not meant to bring the completed list to life.
CompletedTasksNotifier &TaskMutations::completed() const
{
    return ref().notifier(completedTasksProvider);
}

std::shared_ptr<repositories::TaskRepository> TaskMutations::repository() const
{
    return ref().read(taskRepositoryProvider);
}

// Runs detached: the edit does not wait for the cache, and a failed cache write does not reach the
// caller of the edit.
void TaskMutations::rememberOffline(const Task &task) const
{
    toolkit::async::runDetached(repository()->cacheTask(task),
                                QStringLiteral("[TaskMutations] Offline cache write"));
}

void TaskMutations::forgetOffline(const QString &id) const
{
    toolkit::async::runDetached(repository()->uncacheTask(id),
                                QStringLiteral("[TaskMutations] Offline cache removal"));
}

QCoro::Task<std::optional<TaskLookup>> TaskMutations::findTask(QString id)
{
    // The lookup goes from cheap to costly: active list, completed list if it is loaded, then the
    // server. A task that is in the active list is therefore reported as not completed without
    // looking at its completion time; only the server path derives the flag from completedAt.
    if (auto found = firstWithId(active().current(), id))
        co_return TaskLookup{false, *found};
    // Reading the completed list must not start loading it.
    if (ref().container().exists(completedTasksProvider))
        if (auto found = firstWithId(tasksOf(completed().state()), id))
            co_return TaskLookup{true, *found};
    try {
        QCoro::Task<Task> fetching = repository()->getTask(id);
        const Task fetched = co_await std::move(fetching);
        co_return TaskLookup{fetched.completedAt.has_value(), fetched};
    } catch (...) {
        // The exception ends here, so callers get the same empty result for a failed request as
        // for a task the server does not have. updateTask then returns none and deleteTask returns
        // without doing anything.
        appLog(QStringLiteral("[TaskMutations] Fallback task fetch failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Task>> TaskMutations::shownOrFound(std::optional<Task> shown, QString id)
{
    // A copy the caller already has wins and costs no request. Otherwise the answer is that of
    // findTask, without its completed flag.
    if (shown)
        co_return shown;
    QCoro::Task<std::optional<TaskLookup>> finding = findTask(id);
    const std::optional<TaskLookup> found = co_await std::move(finding);
    if (!found)
        co_return std::nullopt;
    co_return found->task;
}

// ---- create --------------------------------------------------------------------------------

QCoro::Task<Task> TaskMutations::createTask(CreateTaskRequest request)
{
    // The id is made on the client, so the task can be shown and named before the server has
    // replied.
    return createUnder(QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(request));
}

QCoro::Task<Task> TaskMutations::createUnder(QString id, CreateTaskRequest request)
{
    // The optimistic record and the request share one id. The undo and commitCreate rely on that
    // to find the row that apply added.
    const Task optimistic = taskFromCreateRequest(request, id, now());
    request.id = id; // the server keeps the client's id
    auto repo = repository();
    edits::OptimisticEdit<Task> edit;
    edit.apply = [this, optimistic] { active().append(optimistic); };
    edit.call = [repo, request] { return repo->createTask(request); };
    edit.commit = [this, id](Task server) { return commitCreate(id, std::move(server)); };
    edit.keepOffline = [this, optimistic] { rememberOffline(optimistic); };
    edit.undo = [this, id] { active().remove(id); };
    QCoro::Task<std::optional<Task>> running = edits::runOptimisticEdit<Task>(lifetime(), std::move(edit));
    const std::optional<Task> created = co_await std::move(running);
    // The edit gives no record when the write was queued, so the caller gets the local task in its
    // place. A rethrown failure leaves at the co_await above and does not get here.
    const Task result = created.value_or(optimistic);
    co_return result;
}

QCoro::Task<> TaskMutations::commitCreate(QString optimisticId, Task server)
{
    // The optimistic row goes before the server's is added, because both carry the same id and the
    // list would otherwise hold the task twice.
    active().remove(optimisticId);
    active().append(server);
    refreshCounts(std::nullopt, server);
    // Passes checkOnly, so saving a task does not bring up a permission request.
    QCoro::Task<> reminding = remind(server, true);
    co_await std::move(reminding);
}

// ---- update --------------------------------------------------------------------------------

QCoro::Task<std::optional<Task>> TaskMutations::updateTask(QString id, UpdateTaskRequest request)
{
    // The guard is taken before the first suspension, since `this` may be gone by the time the
    // coroutine resumes. The method waits for the task's turn itself, so it must not be awaited by
    // code that already holds a turn for the same id: each would wait for the other.
    const auto guard = lifetime();
    QCoro::Task<edits::WriteLanes::Turn> entering = m_lanes.enter(id);
    // Kept in a named local so that the turn lasts until the coroutine returns. A discarded
    // temporary would end at the semicolon and let the next write start while this one is in
    // flight.
    const edits::WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return std::nullopt;
    // The lookup comes after the turn, not before it. Say two edits start while the list shows
    // version 4 and the first one's reply carries version 5: the second then reads 5 here, whereas
    // an earlier lookup would have sent 4 and met a conflict.
    QCoro::Task<std::optional<TaskLookup>> finding = findTask(id);
    const std::optional<TaskLookup> found = co_await std::move(finding);
    if (!found || !guard)
        co_return std::nullopt;
    const bool inCompleted = found->completed;
    const Task before = found->task;
    // A version set by the caller is kept, so a caller can tie the edit to the copy it was made
    // from. Otherwise the version just looked up is sent.
    if (!request.expectedVersion)
        request.expectedVersion = before.version;
    const Task optimistic = applyUpdate(request, before, now());
    auto replace = [this, inCompleted](const Task &task) { replaceIn(inCompleted, task); };
    // Reads the list when it is called, not now, so the undo compares against what is on show at
    // the moment of the failure.
    auto shown = [this, inCompleted, id]() -> std::optional<Task> {
        return firstWithId(inCompleted ? tasksOf(completed().state()) : active().current(), id);
    };
    auto repo = repository();
    edits::OptimisticEdit<Task> edit;
    edit.apply = [replace, optimistic] { replace(optimistic); };
    edit.call = [repo, id, request] { return repo->updateTask(id, request); };
    edit.commit = [this, inCompleted](Task server) {
        return commitUpdate(inCompleted, std::move(server));
    };
    edit.keepOffline = [this, optimistic] { rememberOffline(optimistic); };
    edit.refetch = [repo, id] { return repo->getTask(id); };
    edit.showCurrent = [replace](Task current) { replace(current); };
    // Only our own change is undone: a copy that another write replaced meanwhile stays.
    edit.undo = [replace, shown, optimistic, before] {
        // Whole records are compared. If the task has left the list meanwhile, shown() is empty,
        // which is unequal to any task, so the rollback is skipped in that case too.
        if (shown() == optimistic)
            replace(before);
        else
            appLog(QStringLiteral("[TaskMutations] Rollback skipped, the task changed meanwhile: ")
                   + before.id);
    };
    QCoro::Task<std::optional<Task>> running = edits::runOptimisticEdit<Task>(guard, std::move(edit));
    const std::optional<Task> updated = co_await std::move(running);
    if (updated) {
        // An edit that leaves parent, project and goal alone moves no task between them, so
        // nothing is fetched again. When one differs, both records are passed: a move from project
        // A to project B makes the numbers of both stale.
        if (guard && (updated->parentId != before.parentId || updated->projectId != before.projectId
                      || updated->goalId != before.goalId))
            refreshCounts(before, updated);
        co_return updated;
    }
    co_return optimistic;
}

void TaskMutations::replaceIn(bool completedList, const Task &task)
{
    if (completedList)
        completed().replaceTask(task);
    else
        active().replaceTask(task);
}

QCoro::Task<> TaskMutations::commitUpdate(bool completedList, Task server)
{
    // Serves ordinary edits and repeat rule changes alike, as either reply can carry a new due
    // date or new reminder offsets.
    const auto guard = lifetime();
    ref().notifier(writtenTaskBodiesProvider).recordTaskBody(server);
    replaceIn(completedList, server);
    const QString id = server.id;
    // Cancelling must finish before scheduling starts, since it works by task id and would
    // otherwise take the new reminders along. It is needed even when the due time stays: if the
    // offsets change from 10 to 30, scheduling writes only the entry for 30 and the one for 10
    // would still fire.
    QCoro::Task<> cancelling = cancelReminders(id);
    co_await std::move(cancelling);
    if (!guard)
        co_return;
    QCoro::Task<> reminding = remind(server, true);
    co_await std::move(reminding);
}

// ---- repeat rule ---------------------------------------------------------------------------

QCoro::Task<std::optional<Task>> TaskMutations::setRecurrence(QString id, models::SetRecurrenceRequest request)
{
    // Setting and clearing share one path, in which an empty rule means clear.
    return writeRecurrence(std::move(id), std::move(request));
}

QCoro::Task<std::optional<Task>> TaskMutations::clearRecurrence(QString id)
{
    return writeRecurrence(std::move(id), std::nullopt);
}

QCoro::Task<std::optional<Task>> TaskMutations::writeRecurrence(QString id,
                                                                std::optional<models::SetRecurrenceRequest> rule)
{
    const auto guard = lifetime();
    QCoro::Task<edits::WriteLanes::Turn> entering = m_lanes.enter(id);
    const edits::WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return std::nullopt;
    QCoro::Task<std::optional<TaskLookup>> finding = findTask(id);
    const std::optional<TaskLookup> found = co_await std::move(finding);
    if (!found || !guard)
        co_return std::nullopt;
    const bool inCompleted = found->completed;
    const Task before = found->task;
    // The new rule replaces the old one as a whole. Each recurrence field is written, so a rule
    // that names no weekdays also removes the weekdays of the rule before it, and an empty rule
    // resets them all.
    Task optimistic = before;
    optimistic.updatedAt = now();
    optimistic.isRecurring = rule.has_value();
    // Wrapping the value gives both arms of the conditional a common type with std::nullopt.
    // Weekdays, month day, month week and end count are optional in the request already and are
    // copied as they are.
    optimistic.recurrenceFrequency = rule ? std::optional(rule->frequency) : std::nullopt;
    optimistic.recurrenceInterval = rule ? std::optional(rule->interval) : std::nullopt;
    optimistic.recurrenceScheduleType = rule ? std::optional(rule->scheduleType) : std::nullopt;
    optimistic.recurrenceWeekdays = rule ? rule->weekdays : std::nullopt;
    optimistic.recurrenceMonthDay = rule ? rule->monthDay : std::nullopt;
    optimistic.recurrenceMonthWeek = rule ? rule->monthWeek : std::nullopt;
    // The end date is a day: the record keeps UTC midnight of it, as the server does.
    optimistic.recurrenceEndDate = rule && rule->endDate ? std::optional(models::utcMidnightOf(*rule->endDate))
                                                         : std::nullopt;
    optimistic.recurrenceEndCount = rule ? rule->endCount : std::nullopt;
    auto replace = [this, inCompleted](const Task &task) { replaceIn(inCompleted, task); };
    auto repo = repository();
    edits::OptimisticEdit<Task> edit;
    edit.apply = [replace, optimistic] { replace(optimistic); };
    // The rule is dereferenced only in the arm where it is set; the empty rule goes to the
    // clearing call.
    edit.call = [repo, id, rule] { return rule ? repo->setRecurrence(id, *rule) : repo->clearRecurrence(id); };
    edit.commit = [this, inCompleted](Task server) { return commitUpdate(inCompleted, std::move(server)); };
    edit.keepOffline = [this, optimistic] { rememberOffline(optimistic); };
    edit.undo = [replace, before] { replace(before); };
    QCoro::Task<std::optional<Task>> running = edits::runOptimisticEdit<Task>(guard, std::move(edit));
    const std::optional<Task> written = co_await std::move(running);
    if (written)
        co_return written;
    co_return optimistic;
}

// ---- complete and reopen -------------------------------------------------------------------

QCoro::Task<> TaskMutations::completeTask(QString id)
{
    // For callers that do not need to know whether the task was found. A failed write still
    // reaches them as an exception.
    QCoro::Task<bool> completing = completeTaskIfFound(std::move(id));
    (void)co_await std::move(completing);
}

QCoro::Task<bool> TaskMutations::completeTaskIfFound(QString id)
{
    const auto guard = lifetime();
    // The mark is set before waiting for the lane, so a double tap returns at once instead of
    // queueing behind the first. That matters for repeating tasks: once the first completion
    // lands, the active list holds the next occurrence under this id, and a queued second call
    // would complete that one as well.
    if (!ref().notifier(recentlyCompletedIdsProvider).markRecentlyCompleted(id))
        co_return true;
    // In the task's lane, as edits are: the completion bumps the version an edit carries.
    QCoro::Task<edits::WriteLanes::Turn> entering = m_lanes.enter(id);
    const edits::WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return false;
    // The active list is read here, after the turn has come, so an edit that just landed is part
    // of the copy being completed.
    QCoro::Task<std::optional<Task>> finding = shownOrFound(firstWithId(active().current(), id), id);
    const std::optional<Task> task = co_await std::move(finding);
    if (!task || !guard)
        co_return false;
    const Task before = *task;
    Task done = before;
    // One clock reading serves both times, so completedAt and updatedAt are equal in the local
    // copy.
    done.completedAt = now();
    done.updatedAt = *done.completedAt;
    auto repo = repository();
    edits::OptimisticEdit<repositories::CompleteTaskResult> edit;
    edit.apply = [this, id, done] {
        active().remove(id);
        completed().insert(done);
    };
    // Pairs with afterUndo below: reminders dropped for the completion are scheduled again if it
    // is rolled back.
    edit.prepare = [this, id] { return cancelReminders(id); };
    // Sends the due date the task had when the user completed it. It is copied into the lambda, so
    // a later change to the list does not alter the call.
    edit.call = [repo, id, due = before.dueDate] { return repo->completeTask(id, due); };
    edit.commit = [this, id](repositories::CompleteTaskResult result) {
        return commitComplete(id, std::move(result));
    };
    // The completion stands; the task leaves the cache's open list.
    edit.keepOffline = [this, id] { forgetOffline(id); };
    edit.undo = [this, id, before] {
        completed().remove(id);
        active().append(before);
    };
    edit.afterUndo = [this, before] { return remind(before, false); };
    QCoro::Task<std::optional<repositories::CompleteTaskResult>> running =
        edits::runOptimisticEdit<repositories::CompleteTaskResult>(guard, std::move(edit));
    (void)co_await std::move(running);
    // An empty result, as from a queued write, counts as completed too. False is kept for a task
    // that was not found and for a unit that went away.
    co_return true;
}

QCoro::Task<> TaskMutations::commitComplete(QString id, repositories::CompleteTaskResult result)
{
    const auto guard = lifetime();
    // Removes the local copy that apply inserted. For a repeating task the finished record can
    // have an id of its own, so inserting it alone would leave the optimistic copy beside it as a
    // second entry.
    completed().remove(id);
    // Without a completed instance, result.task is the finished task and belongs in the completed
    // list only. The removal from the active list covers a copy that came back while the call was
    // in flight.
    if (!result.completedInstance) {
        completed().insert(result.task);
        active().remove(id);
    } else {
        // The repeating case. If task S is completed and the reply holds instance S1 and S with
        // its next date, the completed list loses S and gains S1, while the active list gets S
        // back. It is an upsert because apply took S out, but something else may have added it
        // again.
        completed().insert(*result.completedInstance);
        active().upsert(result.task);
        // The earlier reminders were cancelled in prepare, so the next occurrence needs its own.
        QCoro::Task<> reminding = remind(result.task, false);
        co_await std::move(reminding);
        if (!guard)
            co_return;
    }
    refreshCounts(std::nullopt, result.completedInstance.value_or(result.task));
    // An award that brings neither a new level nor an achievement is left alone, so an ordinary
    // completion starts no celebration.
    if (const auto &award = result.award;
        award && (award->leveledUp || !award->newAchievements.isEmpty()))
        ref().notifier(xp::xpCelebrationProvider).set(award);
}

QCoro::Task<> TaskMutations::uncompleteTask(QString id)
{
    const auto guard = lifetime();
    QCoro::Task<edits::WriteLanes::Turn> entering = m_lanes.enter(id);
    const edits::WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return;
    std::optional<Task> shown;
    if (ref().container().exists(completedTasksProvider))
        shown = firstWithId(tasksOf(completed().state()), id);
    QCoro::Task<std::optional<Task>> finding = shownOrFound(shown, id);
    const std::optional<Task> task = co_await std::move(finding);
    if (!task || !guard)
        co_return;
    const Task before = *task;
    Task reopened = before;
    reopened.updatedAt = now();
    // Clearing the completion time is what makes the record an open task; the rest of it stays as
    // it was, apart from updatedAt.
    reopened.completedAt.reset();
    auto repo = repository();
    edits::OptimisticEdit<Task> edit;
    edit.apply = [this, id, reopened] {
        completed().remove(id);
        active().append(reopened);
    };
    edit.call = [repo, id] { return repo->uncompleteTask(id); };
    edit.commit = [this](Task server) -> QCoro::Task<> {
        // The reopened copy from apply is still in the list under this id, so it is taken out
        // before the server's record is added.
        active().remove(server.id);
        active().append(server);
        refreshCounts(std::nullopt, server);
        co_return;
    };
    edit.keepOffline = [this, reopened] { rememberOffline(reopened); };
    edit.undo = [this, id, before] {
        active().remove(id);
        completed().insert(before);
    };
    QCoro::Task<std::optional<Task>> running = edits::runOptimisticEdit<Task>(guard, std::move(edit));
    (void)co_await std::move(running);
}

QCoro::Task<> TaskMutations::unAdvanceTask(QString seriesId)
{
    const auto guard = lifetime();
    QCoro::Task<edits::WriteLanes::Turn> entering = m_lanes.enter(seriesId);
    const edits::WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return;
    // Works on a copy of the completed list taken once the turn has come, so a completion of the
    // same series that was still in flight has landed by now.
    const QList<Task> done = tasksOf(completed().state());
    std::optional<Task> latest;
    // Finds the instance of this series with the latest completion time. With times 100, 300 and
    // 200 it ends on 300; on a tie the first one met stays, because the comparison is strict.
    for (const Task &t : done)
        if (t.recurringParentId == seriesId && t.completedAt
            && (!latest
                || t.completedAt->microsecondsSinceEpoch()
                       > latest->completedAt->microsecondsSinceEpoch()))
            latest = t;
    QList<Task> removed;
    if (latest)
        removed.append(*latest);
    // The series' own record can also be in the completed list, so it is taken out along with the
    // instance. If neither is there, the list stays unchanged and the server is still asked.
    for (const Task &t : done)
        if (t.id == seriesId)
            removed.append(t);
    auto repo = repository();
    edits::OptimisticEdit<Task> edit;
    edit.apply = [this, removed] {
        for (const Task &t : removed)
            completed().remove(t.id);
    };
    edit.call = [repo, seriesId] { return repo->unAdvanceTask(seriesId); };
    edit.commit = [this](Task server) -> QCoro::Task<> {
        // The series may still be in the active list with its next date, or be absent after its
        // last completion; an upsert covers both without a duplicate.
        active().upsert(server);
        refreshCounts(std::nullopt, server);
        co_return;
    };
    edit.undo = [this, removed] {
        for (const Task &t : removed)
            completed().insert(t);
    };
    QCoro::Task<std::optional<Task>> running = edits::runOptimisticEdit<Task>(guard, std::move(edit));
    (void)co_await std::move(running);
}

// ---- delete --------------------------------------------------------------------------------

namespace {

// Parameters are taken by value because they are used after a suspension: the coroutine frame then
// owns the id and a share of the repository. The bool carries no information; it gives the
// optimistic edit a result type, as deleteTask itself returns nothing.
QCoro::Task<bool> deleteOnServer(std::shared_ptr<repositories::TaskRepository> repo, QString id)
{
    try {
        QCoro::Task<> deleting = repo->deleteTask(id);
        co_await std::move(deleting);
    } catch (const api::ApiRequestError &error) {
        // Already gone (a parent deleted at the same moment took it along, or another device
        // deleted it): the deletion stands instead of the task coming back.
        if (error.statusCode() != 404)
            throw;
    }
    co_return true;
}

} // namespace

QCoro::Task<> TaskMutations::deleteTask(QString id)
{
    const auto guard = lifetime();
    QCoro::Task<std::optional<TaskLookup>> finding = findTask(id);
    const std::optional<TaskLookup> found = co_await std::move(finding);
    if (!found || !guard)
        co_return;
    const Task task = found->task;
    const bool inCompleted = found->completed;
    // Only direct children in the active list are collected. These copies keep their old parentId,
    // which the undo depends on.
    QList<Task> children;
    for (const Task &t : active().current())
        if (t.parentId == id)
            children.append(t);
    auto repo = repository();
    edits::OptimisticEdit<bool> edit;
    edit.apply = [this, id, inCompleted, children] {
        // Each child is copied by value on purpose: the parent is cleared in the copy, while the
        // captured list stays as it was. The children thus move to the top level instead of
        // pointing at a task no longer in the list.
        for (Task child : children) {
            child.parentId.reset();
            active().replaceTask(child);
        }
        if (inCompleted)
            completed().remove(id);
        else
            active().remove(id);
    };
    edit.prepare = [this, id] { return cancelReminders(id); };
    edit.call = [repo, id] { return deleteOnServer(repo, id); };
    edit.commit = [this, children, task](bool) -> QCoro::Task<> {
        refreshCounts(task, std::nullopt);
        // Lifting the children was only a local assumption, so the active list is fetched again
        // when there were some. It runs detached, so the deletion does not wait for the reload.
        if (!children.isEmpty()) {
            QCoro::Task<> refreshing = refreshAfterDelete();
            toolkit::async::runDetached(std::move(refreshing),
                                        QStringLiteral("[TaskMutations] Refresh after delete"));
        }
        co_return;
    };
    // The deletion stands; the task leaves the cache's open list.
    edit.keepOffline = [this, id] { forgetOffline(id); };
    // The parent returns first, then the children that name it, so no child points at a missing
    // parent in between.
    edit.undo = [this, task, inCompleted, children] {
        if (inCompleted)
            completed().insert(task);
        else
            active().append(task);
        for (const Task &child : children)
            active().replaceTask(child);
    };
    edit.afterUndo = [this, task] { return remind(task, false); };
    QCoro::Task<std::optional<bool>> running = edits::runOptimisticEdit<bool>(guard, std::move(edit));
    (void)co_await std::move(running);
}

QCoro::Task<> TaskMutations::refreshAfterDelete()
{
    QCoro::Task<bool> refreshing = active().refreshSilently();
    (void)co_await std::move(refreshing);
}

QCoro::Task<> TaskMutations::completeWithSubtasks(QString id)
{
    const auto guard = lifetime();
    // The ids are collected before anything is completed, because each completion removes a task
    // from the list being walked.
    QStringList subtasks;
    for (const Task &t : active().current())
        if (t.parentId == id && !t.completedAt)
            subtasks << t.id;
    // Runs one at a time with the parent last. If the second of three subtasks fails, the
    // exception ends the loop: the first stays completed, the third and the parent stay open.
    for (const QString &subtask : subtasks) {
        QCoro::Task<> completing = completeTask(subtask);
        co_await std::move(completing);
        if (!guard)
            co_return;
    }
    QCoro::Task<> completingParent = completeTask(id);
    co_await std::move(completingParent);
}

QCoro::Task<std::optional<Task>> TaskMutations::restoreDeletedTask(
    std::optional<QList<QString>> tagNames, Task deleted, std::optional<QString> newParentId)
{
    const auto guard = lifetime();
    std::optional<Task> restored;
    try {
        // Under its old id: links, favourites and open pages that name it find it again.
        QCoro::Task<Task> creating = createUnder(
            deleted.id, duplicateOf(deleted, false, std::move(tagNames), std::move(newParentId)));
        restored = co_await std::move(creating);
    } catch (...) {
        appLog(QStringLiteral("[TaskDetailDialogs] restore failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    // The created task is returned even when the unit is gone, since the write itself may have
    // landed. Only the toast and the move need the unit.
    if (!guard)
        co_return restored;
    if (!restored) {
        feedback::showErrorToast(
            ref().notifier(feedback::currentToastProvider),
            QStringLiteral("Could not bring the task back."),
            [this, guard, tagNames, deleted, newParentId] {
                // The toast's action can be pressed long after this coroutine ended, hence the
                // captured guard. The inner lambda captures nothing and takes its values as
                // parameters: parameters are copied into the coroutine frame, while captures would
                // die with the temporary lambda at its first suspension.
                if (guard)
                    toolkit::async::runDetached(
                        [](TaskMutations *self, auto tags, Task task, auto parent) -> QCoro::Task<> {
                            QCoro::Task<std::optional<Task>> again =
                                self->restoreDeletedTask(std::move(tags), std::move(task),
                                                         std::move(parent));
                            (void)co_await std::move(again);
                        }(this, tagNames, deleted, newParentId),
                        QStringLiteral("[TaskDetailDialogs] restore retry"));
            });
        co_return restored;
    }
    // A second write, because the created task may come back with another sort order. If the task
    // was at 3000 and returns at 9000, this sends 3000. It has to follow the create, as updateTask
    // must be able to find the task.
    QCoro::Task<> placing = restoreTaskPosition(*restored, deleted.sortOrder);
    co_await std::move(placing);
    co_return restored;
}

// A failure here is logged and offered for retry instead of thrown, so the caller still gets its
// restored task. Both parameters are by value, which lets the retry run detached after the toast's
// callback is gone.
QCoro::Task<> TaskMutations::restoreTaskPosition(Task restored, qint64 oldSortOrder)
{
    if (restored.sortOrder == oldSortOrder)
        co_return;
    const auto guard = lifetime();
    UpdateTaskRequest request;
    request.sortOrder = oldSortOrder;
    try {
        QCoro::Task<std::optional<Task>> updating = updateTask(restored.id, request);
        (void)co_await std::move(updating);
    } catch (...) {
        appLog(QStringLiteral("[TaskDetailDialogs] restore position failed: ")
               + toolkit::async::describeException(std::current_exception()));
        if (!guard)
            co_return;
        feedback::showErrorToast(ref().notifier(feedback::currentToastProvider),
                                 QStringLiteral("The task is back, but not in its old place."),
                                 [this, guard, restored, oldSortOrder] {
                                     if (guard)
                                         toolkit::async::runDetached(
                                             restoreTaskPosition(restored, oldSortOrder),
                                             QStringLiteral("[TaskDetailDialogs] position retry"));
                                 });
    }
}

// ---- versions and counts -------------------------------------------------------------------

QCoro::Task<Task> TaskMutations::restoreVersion(QString id, QString versionId)
{
    const auto guard = lifetime();
    // Takes a turn like the edits do, so an edit waiting behind it looks the task up only after
    // the restored record is in place.
    QCoro::Task<edits::WriteLanes::Turn> entering = m_lanes.enter(id);
    const edits::WriteLanes::Turn turn = co_await std::move(entering);
    auto repo = repository();
    QCoro::Task<Task> restoring = repo->restoreTaskVersion(id, versionId);
    const Task restored = co_await std::move(restoring);
    if (!guard)
        co_return restored;
    ref().notifier(writtenTaskBodiesProvider).recordTaskBody(restored);
    if (restored.completedAt) {
        if (ref().container().exists(completedTasksProvider))
            completed().replaceTask(restored);
    } else {
        active().replaceTask(restored);
    }
    // The restored due date may differ: the old reminders would fire at the wrong time.
    QCoro::Task<> cancelling = cancelReminders(id);
    co_await std::move(cancelling);
    if (!guard)
        co_return restored;
    // Reminders are cancelled in either case, but set again only for an open task, as a completed
    // one has nothing left to remind of.
    if (!restored.completedAt) {
        QCoro::Task<> reminding = remind(restored, true);
        co_await std::move(reminding);
    }
    co_return restored;
}

// Takes the task before and after a write; either may be empty, as before is for a create and
// after is for a delete. Callers that know the task kept its place pass only the new record.
void TaskMutations::refreshCounts(const std::optional<Task> &before, const std::optional<Task> &after)
{
    toolkit::state::Container &container = ref().container();
    // Only counts that already exist are invalidated, so a parent whose count nobody has asked for
    // causes no work.
    for (const QString &parent : parentsTouched(before, after))
        if (container.exists(parentTaskCountsProvider(parent)))
            container.invalidate(parentTaskCountsProvider(parent));
    // A set, so a task that stays in project A gives one entry, while a move from A to B gives
    // two. The loop walks pointers to avoid copying the tasks, hence the double dereference.
    QSet<QString> projects;
    for (const std::optional<Task> *task : {&before, &after})
        if (*task && (*task)->projectId)
            projects.insert(*(*task)->projectId);
    if (!projects.isEmpty())
        refreshProjectCounts(container, projects);
    // Binds the hook and tests it in one step, so an unset hook is not called.
    if (const GoalTasksTouched &touched = goalTasksTouched()) {
        QSet<QString> goals;
        for (const std::optional<Task> *task : {&before, &after})
            if (*task && (*task)->goalId)
                goals.insert(*(*task)->goalId);
        for (const QString &goal : goals)
            touched(container, goal);
    }
}

// ---- reminders -----------------------------------------------------------------------------

QCoro::Task<> TaskMutations::remind(Task task, bool checkOnly)
{
    // Checked here because this also runs as a follow-up step of an edit, and the settings below
    // are read through ref().
    if (!lifetime())
        co_return;
    const QList<qint64> defaults = ref().read(defaultReminderOffsetsProvider);
    const bool on = ref().read(taskReminderNotificationsProvider);
    QCoro::Task<> scheduling = scheduleReminders(std::move(task), checkOnly, defaults, on);
    co_await std::move(scheduling);
}

QCoro::Task<> TaskMutations::scheduleReminders(Task task, bool checkOnly,
                                               QList<qint64> defaultOffsets, bool remindersOn)
{
    // A due date without a time of day gets no reminders, since there is no moment to count back
    // from.
    if (!remindersOn || !task.hasDueTime || !task.dueDate)
        co_return;
    // A task's own offsets replace the defaults; the two lists are not merged.
    const QList<qint64> offsets = task.reminderOffsets.isEmpty() ? defaultOffsets
                                                                 : task.reminderOffsets;
    if (offsets.isEmpty())
        co_return;
    const auto guard = lifetime();
    QCoro::Task<bool> asking = ensureReminderPermission(checkOnly);
    const bool allowed = co_await std::move(asking);
    if (!allowed || !guard)
        co_return;
    auto service = ref().read(taskReminderServiceProvider);
    if (!service)
        co_return;
    const QString title = services::mentionPlainText(task.title);
    for (const qint64 offset : offsets) {
        // Offsets are minutes before the due time. For a task due at 15:00, an offset of 10
        // subtracts 600 seconds and gives 14:50. At 14:55 that one is skipped as past, while an
        // offset of 0 is still scheduled for 15:00.
        const Timestamp fireAt = task.dueDate->addSeconds(-offset * 60);
        if (fireAt.microsecondsSinceEpoch() < now().microsecondsSinceEpoch())
            continue;
        TaskReminder reminder{reminderNotificationId(task.id, offset), task.id, title,
                              reminderOffsetLabel(offset), fireAt};
        // The try sits inside the loop, so one reminder that fails is logged and the remaining
        // offsets still get their turn.
        try {
            QCoro::Task<> scheduling = service->scheduleTaskReminder(std::move(reminder));
            co_await std::move(scheduling);
        } catch (...) {
            appLog(QStringLiteral("TaskMutations: schedule reminder failed (") + task.id
                   + QStringLiteral(", offset=") + QString::number(offset) + QStringLiteral("): ")
                   + toolkit::async::describeException(std::current_exception()));
        }
    }
}

QCoro::Task<bool> TaskMutations::ensureReminderPermission(bool checkOnly)
{
    auto service = ref().read(taskReminderServiceProvider);
    bool allowed = false;
    if (service) {
        // With checkOnly just a known denial counts as no, and nothing is requested. Otherwise the
        // request is awaited, which may take as long as the user needs to answer. Having no
        // service also gives false.
        if (checkOnly) {
            allowed = !service->permissionDenied();
        } else {
            QCoro::Task<bool> asking = service->requestPermission();
            allowed = co_await std::move(asking);
        }
    }
    if (!allowed)
        appLog(QStringLiteral("NotificationService: permissions denied, reminders saved but "
                              "notifications will not fire until permissions are granted"));
    co_return allowed;
}

QCoro::Task<> TaskMutations::cancelReminders(QString id)
{
    auto service = ref().read(taskReminderServiceProvider);
    if (!service)
        co_return;
    // A failure is logged and not passed on, so trouble with notifications cannot stop the
    // completion, deletion or edit that asked for the cancelling.
    try {
        QCoro::Task<> cancelling = service->cancelReminder(id);
        co_await std::move(cancelling);
    } catch (...) {
        appLog(QStringLiteral("TaskMutations: cancel reminder failed (") + id
               + QStringLiteral("): ") + toolkit::async::describeException(std::current_exception()));
    }
}

// A const at namespace scope is local to its file by default. The extern declaration in the header
// gives this one external linkage, so the header must stay included here.
const toolkit::state::NotifierUnit<TaskMutations> taskMutationsProvider{
    QStringLiteral("taskMutationsProvider"), Life::Kept};

} // namespace tasks
