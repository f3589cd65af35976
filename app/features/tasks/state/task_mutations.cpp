#include "app/features/tasks/state/task_mutations.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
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

} // namespace

TasksNotifier &TaskMutations::active() const
{
    return ref().notifier(tasksProvider);
}

CompletedTasksNotifier &TaskMutations::completed() const
{
    return ref().notifier(completedTasksProvider);
}

std::shared_ptr<repositories::TaskRepository> TaskMutations::repository() const
{
    return ref().read(taskRepositoryProvider);
}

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

bool TaskMutations::settledOffline(const std::exception_ptr &failure, const QString &id) const
{
    if (!api::isOfflineQueuedError(failure))
        return false;
    if (alive())
        forgetOffline(id);
    return true;
}

QCoro::Task<std::optional<TaskLookup>> TaskMutations::findTask(QString id)
{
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
        appLog(QStringLiteral("[TaskMutations] Fallback task fetch failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Task>> TaskMutations::shownOrFound(std::optional<Task> shown, QString id)
{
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
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Task optimistic = taskFromCreateRequest(request, id, now());
    request.id = id; // the server keeps the client's id
    auto repo = repository();
    OptimisticSteps<Task> steps;
    steps.apply = [this, optimistic] { active().append(optimistic); };
    steps.call = [repo, request] { return repo->createTask(request); };
    steps.commit = [this, id](Task server) { return commitCreate(id, std::move(server)); };
    steps.offline = [this, optimistic] {
        if (alive())
            rememberOffline(optimistic);
        return optimistic;
    };
    steps.rollback = [this, id] {
        if (alive())
            active().remove(id);
    };
    QCoro::Task<Task> running = runOptimisticUpdate<Task>(std::move(steps));
    co_return co_await std::move(running);
}

QCoro::Task<> TaskMutations::commitCreate(QString optimisticId, Task server)
{
    if (!alive())
        co_return;
    active().remove(optimisticId);
    active().append(server);
    QCoro::Task<> reminding = remind(server, true);
    co_await std::move(reminding);
}

// ---- update --------------------------------------------------------------------------------

QCoro::Task<std::optional<Task>> TaskMutations::updateTask(QString id, UpdateTaskRequest request)
{
    QCoro::Task<std::optional<TaskLookup>> finding = findTask(id);
    const std::optional<TaskLookup> found = co_await std::move(finding);
    if (!found || !alive())
        co_return std::nullopt;
    const bool inCompleted = found->completed;
    const Task before = found->task;
    if (!request.expectedVersion)
        request.expectedVersion = before.version;
    const Task optimistic = applyUpdate(request, before, now());
    auto replace = [this, inCompleted](const Task &task) {
        if (!alive())
            return;
        if (inCompleted)
            completed().replaceTask(task);
        else
            active().replaceTask(task);
    };
    auto shown = [this, inCompleted, id]() -> std::optional<Task> {
        return firstWithId(inCompleted ? tasksOf(completed().state()) : active().current(), id);
    };
    auto repo = repository();
    OptimisticSteps<Task> steps;
    steps.apply = [replace, optimistic] { replace(optimistic); };
    steps.call = [repo, id, request] { return repo->updateTask(id, request); };
    steps.commit = [this, inCompleted](Task server) {
        return commitUpdate(inCompleted, std::move(server));
    };
    steps.offline = [this, optimistic] {
        if (alive())
            rememberOffline(optimistic);
        return optimistic;
    };
    steps.refetch = [repo, id] { return repo->getTask(id); };
    steps.replace = [replace](Task current) { replace(current); };
    // Only our own change is undone: a copy that another write replaced meanwhile stays.
    steps.rollback = [this, replace, shown, optimistic, before] {
        if (!alive())
            return;
        if (shown() == optimistic)
            replace(before);
        else
            appLog(QStringLiteral("[TaskMutations] Rollback skipped, the task changed meanwhile: ")
                   + before.id);
    };
    QCoro::Task<Task> running = runOptimisticUpdate<Task>(std::move(steps));
    Task result = co_await std::move(running);
    co_return result;
}

QCoro::Task<> TaskMutations::commitUpdate(bool completedList, Task server)
{
    if (!alive())
        co_return;
    ref().notifier(writtenTaskBodiesProvider).recordTaskBody(server);
    if (completedList)
        completed().replaceTask(server);
    else
        active().replaceTask(server);
    const QString id = server.id;
    QCoro::Task<> cancelling = cancelReminders(id);
    co_await std::move(cancelling);
    if (!alive())
        co_return;
    QCoro::Task<> reminding = remind(server, true);
    co_await std::move(reminding);
}

// ---- complete and reopen -------------------------------------------------------------------

QCoro::Task<> TaskMutations::completeTask(QString id)
{
    if (!ref().notifier(recentlyCompletedIdsProvider).markRecentlyCompleted(id))
        co_return;
    QCoro::Task<std::optional<Task>> finding = shownOrFound(firstWithId(active().current(), id), id);
    const std::optional<Task> task = co_await std::move(finding);
    if (!task || !alive())
        co_return;
    const Task before = *task;
    active().remove(id);
    Task done = before;
    done.completedAt = now();
    done.updatedAt = *done.completedAt;
    completed().insert(done);
    QCoro::Task<> cancelling = cancelReminders(id);
    co_await std::move(cancelling);
    if (!alive())
        co_return;

    auto repo = repository();
    std::optional<repositories::CompleteTaskResult> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<repositories::CompleteTaskResult> completing =
            repo->completeTask(id, before.dueDate);
        result = co_await std::move(completing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (settledOffline(failure, id))
            co_return;
        if (alive()) {
            completed().remove(id);
            active().append(before);
            QCoro::Task<> reminding = remind(before, false);
            co_await std::move(reminding);
        }
        std::rethrow_exception(failure);
    }
    if (!alive())
        co_return;
    completed().remove(id);
    if (!result->completedInstance) {
        completed().insert(result->task);
        active().remove(id);
    } else {
        completed().insert(*result->completedInstance);
        active().upsert(result->task);
        QCoro::Task<> reminding = remind(result->task, false);
        co_await std::move(reminding);
        if (!alive())
            co_return;
    }
    if (const auto &award = result->award;
        award && (award->leveledUp || !award->newAchievements.isEmpty()))
        ref().notifier(xpCelebrationProvider).set(award);
}

QCoro::Task<> TaskMutations::uncompleteTask(QString id)
{
    std::optional<Task> shown;
    if (ref().container().exists(completedTasksProvider))
        shown = firstWithId(tasksOf(completed().state()), id);
    QCoro::Task<std::optional<Task>> finding = shownOrFound(shown, id);
    const std::optional<Task> task = co_await std::move(finding);
    if (!task || !alive())
        co_return;
    const Task before = *task;
    completed().remove(id);
    Task reopened = before;
    reopened.updatedAt = now();
    reopened.completedAt.reset();
    auto repo = repository();
    QCoro::Task<Task> running = runOptimisticWrite<Task>(
        [this, reopened] { active().append(reopened); },
        [repo, id] { return repo->uncompleteTask(id); },
        [this](Task server) { return commitUncomplete(std::move(server)); },
        [this, reopened] {
            if (alive())
                rememberOffline(reopened);
            return reopened;
        },
        [this, id, before] {
            if (!alive())
                return;
            active().remove(id);
            completed().insert(before);
        });
    (void)co_await std::move(running);
}

QCoro::Task<> TaskMutations::commitUncomplete(Task server)
{
    if (!alive())
        co_return;
    active().remove(server.id);
    active().append(server);
}

QCoro::Task<> TaskMutations::unAdvanceTask(QString seriesId)
{
    const QList<Task> done = tasksOf(completed().state());
    std::optional<Task> latest;
    for (const Task &t : done)
        if (t.recurringParentId == seriesId && t.completedAt
            && (!latest
                || t.completedAt->microsecondsSinceEpoch()
                       > latest->completedAt->microsecondsSinceEpoch()))
            latest = t;
    QList<Task> removed;
    if (latest)
        removed.append(*latest);
    for (const Task &t : done)
        if (t.id == seriesId)
            removed.append(t);
    for (const Task &t : removed)
        completed().remove(t.id);

    auto repo = repository();
    std::exception_ptr failure;
    std::optional<Task> server;
    try {
        QCoro::Task<Task> calling = repo->unAdvanceTask(seriesId);
        server = co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (api::isOfflineQueuedError(failure))
            co_return;
        if (alive())
            for (const Task &t : removed)
                completed().insert(t);
        std::rethrow_exception(failure);
    }
    if (alive())
        active().upsert(*server);
}

// ---- delete --------------------------------------------------------------------------------

QCoro::Task<> TaskMutations::deleteTask(QString id)
{
    QCoro::Task<std::optional<TaskLookup>> finding = findTask(id);
    const std::optional<TaskLookup> found = co_await std::move(finding);
    if (!found || !alive())
        co_return;
    const Task task = found->task;
    QList<Task> children;
    for (const Task &t : active().current())
        if (t.parentId == id)
            children.append(t);
    for (Task child : children) {
        child.parentId.reset();
        active().replaceTask(child);
    }
    if (found->completed)
        completed().remove(id);
    else
        active().remove(id);
    QCoro::Task<> cancelling = cancelReminders(id);
    co_await std::move(cancelling);
    if (!alive())
        co_return;

    auto repo = repository();
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = repo->deleteTask(id);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (settledOffline(failure, id))
            co_return;
        if (alive()) {
            if (found->completed)
                completed().insert(task);
            else
                active().append(task);
            for (const Task &child : children)
                active().replaceTask(child);
            QCoro::Task<> reminding = remind(task, false);
            co_await std::move(reminding);
        }
        std::rethrow_exception(failure);
    }
    if (alive() && !children.isEmpty()) {
        QCoro::Task<> refreshing = refreshAfterDelete();
        toolkit::async::runDetached(std::move(refreshing),
                                    QStringLiteral("[TaskMutations] Refresh after delete"));
    }
}

QCoro::Task<> TaskMutations::refreshAfterDelete()
{
    QCoro::Task<bool> refreshing = active().refreshSilently();
    (void)co_await std::move(refreshing);
}

QCoro::Task<> TaskMutations::completeWithSubtasks(QString id)
{
    QStringList subtasks;
    for (const Task &t : active().current())
        if (t.parentId == id && !t.completedAt)
            subtasks << t.id;
    for (const QString &subtask : subtasks) {
        QCoro::Task<> completing = completeTask(subtask);
        co_await std::move(completing);
        if (!alive())
            co_return;
    }
    QCoro::Task<> completingParent = completeTask(id);
    co_await std::move(completingParent);
}

QCoro::Task<std::optional<Task>> TaskMutations::restoreDeletedTask(
    std::optional<QList<QString>> tagNames, Task deleted, std::optional<QString> newParentId)
{
    std::optional<Task> restored;
    try {
        QCoro::Task<Task> creating =
            createTask(duplicateOf(deleted, false, std::move(tagNames), std::move(newParentId)));
        restored = co_await std::move(creating);
    } catch (...) {
        appLog(QStringLiteral("[TaskDetailDialogs] restore failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    if (!restored || !alive())
        co_return restored;
    QCoro::Task<> placing = restoreTaskPosition(*restored, deleted.sortOrder);
    co_await std::move(placing);
    co_return restored;
}

QCoro::Task<> TaskMutations::restoreTaskPosition(Task restored, qint64 oldSortOrder)
{
    if (restored.sortOrder == oldSortOrder)
        co_return;
    UpdateTaskRequest request;
    request.sortOrder = oldSortOrder;
    try {
        QCoro::Task<std::optional<Task>> updating = updateTask(restored.id, request);
        (void)co_await std::move(updating);
    } catch (...) {
        appLog(QStringLiteral("[TaskDetailDialogs] restore position failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

// ---- reminders -----------------------------------------------------------------------------

QCoro::Task<> TaskMutations::remind(Task task, bool checkOnly)
{
    if (!alive())
        co_return;
    const QList<qint64> defaults = ref().read(defaultReminderOffsetsProvider);
    const bool on = ref().read(taskReminderNotificationsProvider);
    QCoro::Task<> scheduling = scheduleReminders(std::move(task), checkOnly, defaults, on);
    co_await std::move(scheduling);
}

QCoro::Task<> TaskMutations::scheduleReminders(Task task, bool checkOnly,
                                               QList<qint64> defaultOffsets, bool remindersOn)
{
    if (!remindersOn || !task.hasDueTime || !task.dueDate)
        co_return;
    const QList<qint64> offsets = task.reminderOffsets.isEmpty() ? defaultOffsets
                                                                 : task.reminderOffsets;
    if (offsets.isEmpty())
        co_return;
    QCoro::Task<bool> asking = ensureReminderPermission(checkOnly);
    const bool allowed = co_await std::move(asking);
    if (!allowed || !alive())
        co_return;
    auto service = ref().read(taskReminderServiceProvider);
    if (!service)
        co_return;
    const QString title = services::mentionPlainText(task.title);
    for (const qint64 offset : offsets) {
        const Timestamp fireAt = task.dueDate->addSeconds(-offset * 60);
        if (fireAt.microsecondsSinceEpoch() < now().microsecondsSinceEpoch())
            continue;
        TaskReminder reminder{reminderNotificationId(task.id, offset), task.id, title,
                              reminderOffsetLabel(offset), fireAt};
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
    try {
        QCoro::Task<> cancelling = service->cancelReminder(id);
        co_await std::move(cancelling);
    } catch (...) {
        appLog(QStringLiteral("TaskMutations: cancel reminder failed (") + id
               + QStringLiteral("): ") + toolkit::async::describeException(std::current_exception()));
    }
}

const toolkit::state::NotifierUnit<TaskMutations> taskMutationsProvider{
    QStringLiteral("taskMutationsProvider"), Life::Kept};

} // namespace tasks
