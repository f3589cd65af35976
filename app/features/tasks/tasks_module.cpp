/*
 * Plugs the task lists into sync, the user-data reset and the watchers of other features.
 * Registration ties the "tasks" change key to both collections, gives each a silent refresh, and
 * hooks removals of areas and projects to an edit of the loaded active list. The watch functions
 * pass unit state on to plain callbacks, and the overdue one drops repeated counts. Refreshes and
 * hooks work on the container they are handed when they run, so registration needs none.
 */
#include "app/features/tasks/tasks_module.h"

#include "app/core/session/user_data_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/local_changes.h"
#include "app/features/tasks/state/list_selection.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/components/dates/state/day_labels.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/state/watch.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/local_date_time.h"

#include <memory>

namespace tasks {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

// The change key and the refresh registrations must name the same collections, which is why both
// use these constants.
const RefreshCollection kTasks{QStringLiteral("tasks")};
const RefreshCollection kCompletedTasks{QStringLiteral("completedTasks")};

// Reading the notifier creates the unit when it is not alive yet.
template<typename Unit>
QCoro::Task<bool> refreshSilentlyIn(ContainerAccess access, const Unit &unit)
{
    // A missing access or container ends the refresh with false, before a notifier is read.
    toolkit::state::Container *container = access ? access() : nullptr;
    if (!container)
        co_return false;
    QCoro::Task<bool> refreshing = container->notifier(unit).refreshSilently();
    const bool refreshed = co_await std::move(refreshing);
    co_return refreshed;
}

// As the server does: the open tasks of a removed area lose it, those of removed projects lose
// project and section; completed tasks keep them until their list is next fetched.
void detachRemoved(toolkit::state::Container &container, const core::sync::LocalChange &change)
{
    // Asked first because reading the notifier would create the unit just to edit a list nobody
    // has loaded.
    if (!container.exists(tasksProvider))
        return;
    auto &active = container.notifier(tasksProvider);
    if (!active.state().hasValue())
        return;
    // The edits go to a copy, and the notifier gets the finished list in one step, so no watcher
    // sees a half-detached one.
    QList<models::Task> list = active.current();
    bool changed = false;
    for (models::Task &task : list) {
        // The hook is registered for two kinds only, so the other branch means removed projects.
        // Registering it for a third kind would treat those ids as project ids.
        if (change.kind == core::sync::LocalChange::Kind::areaRemoved) {
            if (task.areaId && change.ids.contains(*task.areaId)) {
                task.areaId.reset();
                changed = true;
            }
        } else if (task.projectId && change.ids.contains(*task.projectId)) {
            // The section goes with its project; the task's area is left alone.
            task.projectId.reset();
            task.sectionId.reset();
            changed = true;
        }
    }
    // A removal that touches no loaded task leaves the state alone.
    if (changed)
        active.replaceAll(std::move(list));
}

} // namespace

void registerModule()
{
    // A "tasks" change of the change feed or of the event stream reloads both lists silently.
    core::sync::addChangeKind(QStringLiteral("tasks"), {kTasks, kCompletedTasks});
    core::sync::addCollectionRefresh(
        {kTasks,
         [](ContainerAccess access) { return refreshSilentlyIn(std::move(access), tasksProvider); }},
        QStringLiteral("tasks.active"));
    core::sync::addCollectionRefresh(
        {kCompletedTasks,
         [](ContainerAccess access) {
             return refreshSilentlyIn(std::move(access), completedTasksProvider);
         }},
        QStringLiteral("tasks.completed"));

    // One function serves both kinds and tells them apart by the change itself; each registration
    // has its own name.
    core::sync::addLocalChangeHook(core::sync::LocalChange::Kind::areaRemoved, detachRemoved,
                                   QStringLiteral("tasks.areaRemoved"));
    core::sync::addLocalChangeHook(core::sync::LocalChange::Kind::projectsRemoved, detachRemoved,
                                   QStringLiteral("tasks.projectsRemoved"));

    // Reset at every sign-in and sign-out; what only this client holds goes with the lists.
    session::registerUserDataUnit(1, tasksProvider);
    session::registerUserDataUnit(2, completedTasksProvider);
    session::registerUserDataUnit(2, writtenTaskBodiesProvider);
    session::registerUserDataUnit(2, recentlyCompletedIdsProvider);
}

void onAnySelectionActive(toolkit::state::Watch &watch, std::function<void(bool selecting)> changed)
{
    // The callback moves into the watch, so whatever it refers to must stay alive as long as the
    // watch can report.
    watch.on(anySelectionActiveProvider, [changed = std::move(changed)](const bool &selecting) {
        changed(selecting);
    });
}

void onOverdueCount(toolkit::state::Watch &watch, std::function<void(int count)> changed)
{
    // Starts empty, which differs from 0, so the first count is reported even when it is zero.
    // Counts of 0, 2, 2, 1 reach the callback as 0, 2, 1. The shared pointer lets the lambda
    // change the value without being mutable, and copies of the lambda share it.
    auto last = std::make_shared<std::optional<int>>();
    watch.on(tasksProvider, [changed = std::move(changed), last](const toolkit::state::AsyncValue<QList<Task>> &tasks) {
        int count = 0;
        if (tasks.hasValue()) {
            // Taken anew for each report and in the time zone service's local time, so a report
            // after midnight counts by the new day.
            const toolkit::time::LocalDate today =
                toolkit::time::LocalDateTime::of(services::toLocalTime(toolkit::time::clock().now())).date;
            // Completed tasks still in the active list are left out of the count.
            for (const Task &task : tasks.value())
                if (!task.completedAt && dates::isOverdue(task.dueDate, task.hasDueTime, today))
                    ++count;
        }
        if (*last == count)
            return;
        *last = count;
        // The count is stored before this call, so a callback that leads to another report with
        // the same count stops at the check above.
        changed(count);
    });
}

} // namespace tasks
