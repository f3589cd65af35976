#pragma once
// The task views' one entry: their units in the user-data reset, and today's count.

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
