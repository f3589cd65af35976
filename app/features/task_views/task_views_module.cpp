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

} // namespace task_views
