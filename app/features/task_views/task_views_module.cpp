/*
 * Connects the task views to the rest of the app: it registers the list preferences as a user-data
 * unit, hands out today's count from its provider, and stores the two sort choices as enum names
 * among the list preferences.
 */
#include "app/features/task_views/task_views_module.h"

#include "app/core/session/user_data_units.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"

namespace task_views {

void registerModule()
{
    session::registerUserDataUnit(33, listPreferencesProvider);
}

int todayCount(toolkit::state::Container &container)
{
    return container.read(todayCountProvider);
}

toolkit::state::Subscription
listenTodayCount(toolkit::state::Container &container,
                 std::function<void(const int *previous, const int &next)> changed,
                 std::function<void(const std::exception_ptr &error)> failed)
{
    return container.listen(todayCountProvider, std::move(changed), std::move(failed), false);
}

QCoro::Task<> setOrgSort(toolkit::state::Container &container, models::OrgSortOption sort)
{
    // The task sits in a named local, so it lives in the coroutine's frame until the await is
    // over; a failure of the setter reaches whoever awaits this one.
    QCoro::Task<> setting =
        container.notifier(listPreferencesProvider).set(QStringLiteral("org_sort"), models::enumNameText(sort));
    co_await std::move(setting);
}

QCoro::Task<> setPeopleSort(toolkit::state::Container &container, models::PeopleSortOption sort)
{
    QCoro::Task<> setting =
        container.notifier(listPreferencesProvider).set(QStringLiteral("people_sort"), models::enumNameText(sort));
    co_await std::move(setting);
}

} // namespace task_views
