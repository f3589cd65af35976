/*
 * Connects the active and the completed task list to the collection refresh. Registration hands
 * over one callback for each list; when a callback runs with access to a container, the shared
 * template reloads that list and answers whether it was refreshed.
 */
#include "app/features/tasks/state/task_refresh.h"

#include "app/core/sync/collection_refresh.h"
#include "app/features/tasks/state/task_list_units.h"

namespace tasks {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

// Reading the notifier creates the unit when it is not alive yet.
template<typename Unit>
QCoro::Task<bool> refreshSilentlyIn(ContainerAccess access, const Unit &unit)
{
    // The container is looked up when a refresh runs, so registration at start-up needs none;
    // without one the answer is false and no unit is created.
    toolkit::state::Container *container = access ? access() : nullptr;
    if (!container)
        co_return false;
    // The coroutine holds the unit by reference across the wait, so only units that live as long
    // as the program may be passed.
    QCoro::Task<bool> refreshing = container->notifier(unit).refreshSilently();
    const bool refreshed = co_await std::move(refreshing);
    co_return refreshed;
}

} // namespace

void registerTaskCollectionRefresh()
{
    core::sync::addCollectionRefresh(
        {RefreshCollection::tasks,
         [](ContainerAccess access) { return refreshSilentlyIn(std::move(access), tasksProvider); }},
        QStringLiteral("tasks.active"));
    core::sync::addCollectionRefresh(
        {RefreshCollection::completedTasks,
         [](ContainerAccess access) {
             return refreshSilentlyIn(std::move(access), completedTasksProvider);
         }},
        QStringLiteral("tasks.completed"));
}

} // namespace tasks
