/*
 * Carries out the actions on a single task, mostly by building a request and passing it to the
 * task mutations. Skipping an occurrence goes to the repository instead and puts the answer into
 * the active list itself. Most actions let a failed write reach their caller; startCompletion
 * returns at once and shows the failure in a toast.
 */
#include "app/features/task_actions/state/task_item_actions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/features/tasks/tasks_module.h"
#include "app/models/task_changes.h"
#include "toolkit/async/detached.h"

namespace task_actions {

using tasks::taskMutationsProvider;
using toolkit::state::Life;

std::optional<models::UpdateTaskRequest> renameRequest(const Task &task, const QString &typed)
{
    const QString title = typed.trimmed();
    // Null means there is nothing to write: for the title "Milk", both "  Milk " and a blank entry
    // give null, while "milk" gives a request.
    if (title.isEmpty() || title == task.title)
        return std::nullopt;
    models::UpdateTaskRequest request;
    request.title = title;
    return request;
}

QCoro::Task<std::optional<Task>> TaskItemActions::skipNextOccurrence(QString id)
{
    const auto guard = lifetime();
    // The active list is asked first; findTask is awaited only for a task that is not in it.
    std::optional<Task> task = tasks::firstWithId(ref().notifier(tasks::tasksProvider).current(), id);
    if (!task) {
        QCoro::Task<std::optional<tasks::TaskLookup>> finding =
            ref().notifier(taskMutationsProvider).findTask(id);
        const std::optional<tasks::TaskLookup> found = co_await std::move(finding);
        if (!guard || !found)
            co_return std::nullopt;
        task = found->task;
    }
    // A task that does not repeat is returned unchanged without a write, so a result does not
    // prove that an occurrence was skipped.
    if (!task->isRecurring)
        co_return task;
    const auto repository = ref().read(repositories::taskRepositoryProvider);
    QCoro::Task<Task> skipping = repository->skipOccurrence(id);
    const Task skipped = co_await std::move(skipping);
    // The skip has already been made at this point, so its task is returned even when the list can
    // no longer be updated.
    if (guard)
        ref().notifier(tasks::tasksProvider).replaceTask(skipped);
    co_return skipped;
}

QCoro::Task<> TaskItemActions::moveToSomeday(Task task)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(feedback::currentToastProvider).shared_from_this();
    models::UpdateTaskRequest request;
    // The date gets the explicit cleared value and the reminders an empty list; both are set in
    // the request, not left out of it.
    request.dueDate = models::cleared;
    request.reminderOffsets = QList<qint64>{};
    QCoro::Task<std::optional<Task>> updating =
        ref().notifier(taskMutationsProvider).updateTask(task.id, request);
    co_await std::move(updating);
    // The notice is given the task as it was before the write, with null as its new due date.
    if (guard)
        tasks::showDeadlineNotice(*toasts, task, std::nullopt);
}

QCoro::Task<> TaskItemActions::setPriority(QString id, models::TaskPriority priority)
{
    models::UpdateTaskRequest request;
    request.priority = priority;
    QCoro::Task<std::optional<Task>> updating =
        ref().notifier(taskMutationsProvider).updateTask(id, request);
    // The result is ignored, so a task that was not found passes silently, unlike in the bulk
    // action; an exception still reaches the caller.
    co_await std::move(updating);
}

QCoro::Task<> TaskItemActions::duplicate(Task task)
{
    QCoro::Task<Task> creating = ref().notifier(taskMutationsProvider).createTask(tasks::duplicateOf(task));
    co_await std::move(creating);
}

void TaskItemActions::startCompletion(const QString &id, bool withSubtasks)
{
    auto toasts = ref().notifier(feedback::currentToastProvider).shared_from_this();
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    QCoro::Task<> writing = withSubtasks ? mutations.completeWithSubtasks(id) : mutations.completeTask(id);
    // The write and the notifier are passed as parameters, not captured: parameters move into the
    // coroutine's own frame, while captures would die with the temporary lambda at the end of this
    // statement.
    toolkit::async::runDetached(
        [](QCoro::Task<> write, std::shared_ptr<feedback::ToastNotifier> toasts) -> QCoro::Task<> {
            try {
                co_await std::move(write);
            } catch (...) {
                feedback::showFailureToast(*toasts, std::current_exception());
            }
        }(std::move(writing), std::move(toasts)),
        QStringLiteral("[TaskItemActions] completion"));
}

QCoro::Task<> TaskItemActions::undoCompletion(QString id, bool repeating)
{
    tasks::TaskMutations &mutations = ref().notifier(taskMutationsProvider);
    // The caller must say whether the task was repeating when it was completed; nothing is looked
    // up here.
    QCoro::Task<> undoing = repeating ? mutations.unAdvanceTask(id) : mutations.uncompleteTask(id);
    co_await std::move(undoing);
}

const toolkit::state::NotifierUnit<TaskItemActions> taskItemActionsProvider{
    QStringLiteral("taskItemActionsProvider"), Life::Kept};

} // namespace task_actions
