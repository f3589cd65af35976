#pragma once
// The task views' one entry: their units in the user-data reset, and today's count; and the
// orders of the organizations and people lists, which are list preferences.

#include "app/models/enums/org_sort_option.h"
#include "app/models/enums/people_sort_option.h"
#include "toolkit/state/units.h"

#include <QCoroTask>

#include <exception>
#include <functional>

namespace toolkit::state {
class Container;
class Subscription;
}

namespace task_views {

// Called once at start-up; calling it again changes nothing.
void registerModule();

// The number of tasks due today; throws when its list failed.
[[nodiscard]] int todayCount(toolkit::state::Container &container);
[[nodiscard]] toolkit::state::Subscription
listenTodayCount(toolkit::state::Container &container,
                 std::function<void(const int *previous, const int &next)> changed,
                 std::function<void(const std::exception_ptr &error)> failed);

// "org_sort" and "people_sort": a missing or unknown name reads as alphabetical and as by
// organization. A set order shows at once; a refused one goes back.
extern const toolkit::state::ComputedUnit<models::OrgSortOption> orgSortProvider;
extern const toolkit::state::ComputedUnit<models::PeopleSortOption> peopleSortProvider;
QCoro::Task<> setOrgSort(toolkit::state::Container &container, models::OrgSortOption sort);
QCoro::Task<> setPeopleSort(toolkit::state::Container &container, models::PeopleSortOption sort);

} // namespace task_views

// ---- what the features above may use of this one -------------------------------------
#include "app/features/task_views/state/day_rules.h"
#include "app/features/task_views/state/derived_lists.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/task_views/state/list_view_choices.h"
#include "app/features/task_views/state/task_ordering.h"
#include "app/features/task_views/state/today_sources.h"
#include "app/features/task_views/state/user_scoped_preferences.h"
