/*
 * Fetches subtask counts, finds the parents a task change affects, and tracks the ids being
 * deleted. markPendingDelete() adds its id to the kept set, awaits the action and takes the id out
 * again. isPendingDelete() reads that same set at a single moment, without following later
 * changes.
 */
#include "app/features/tasks/state/subtask_counts.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"

namespace tasks {

using toolkit::state::Life;
using toolkit::state::Ref;

const toolkit::state::AsyncFamily<repositories::ProjectProgress, QString> parentTaskCountsProvider{
    QStringLiteral("parentTaskCountsProvider"),
    [](Ref ref, const QString &parentId) -> QCoro::Task<repositories::ProjectProgress> {
        auto repository = ref.watch(repositories::taskRepositoryProvider);
        return repository->subtaskCounts(parentId);
    }};

QSet<QString> parentsTouched(const std::optional<models::Task> &before,
                             const std::optional<models::Task> &after)
{
    QSet<QString> parents;
    // Both sides count: moving a task from parent A to B gives {A, B}, while an edit under A gives
    // just {A}.
    for (const std::optional<models::Task> *task : {&before, &after})
        if (*task && (*task)->parentId)
            parents.insert(*(*task)->parentId);
    return parents;
}

void PendingDeletes::add(const QString &id)
{
    if (state().contains(id))
        return;
    QSet<QString> next = state();
    next.insert(id);
    setState(std::move(next));
}

void PendingDeletes::remove(const QString &id)
{
    QSet<QString> next = state();
    next.remove(id);
    setState(std::move(next));
}

const toolkit::state::NotifierUnit<PendingDeletes> pendingDeleteIdsProvider{
    QStringLiteral("pendingDeleteIdsProvider"), Life::Kept};

bool isPendingDelete(toolkit::state::Container &container, const QString &id)
{
    return container.read(pendingDeleteIdsProvider).contains(id);
}

// The id and the action are taken by value, so they live in the coroutine frame while the action
// is suspended.
QCoro::Task<> markPendingDelete(toolkit::state::Container &container, QString id, std::function<QCoro::Task<>()> action)
{
    PendingDeletes *pending = &container.notifier(pendingDeleteIdsProvider);
    const auto alive = pending->lifetime();
    pending->add(id);
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = action();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // The exception is held until here so that success and failure share one removal, skipped when
    // the notifier went during the wait.
    if (alive)
        pending->remove(id);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tasks
