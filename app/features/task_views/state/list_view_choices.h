#pragma once
// Each list's view choices (order, priority filter, completed tasks shown), by list key
// ("area_" + id, "project_" + id or a view's name), from the stored list preferences.

#include "app/models/enums/note_sort_option.h"
#include "app/models/enums/task_priority_filter.h"
#include "app/models/enums/task_sort_option.h"
#include "toolkit/state/state.h"

#include <QString>

namespace task_views {

using toolkit::state::ComputedFamily;

extern const ComputedFamily<models::TaskSortOption, QString> taskSortProvider;
extern const ComputedFamily<models::TaskPriorityFilter, QString> taskPriorityFilterProvider;
// The view's stored note order; newest modification first when it has none.
extern const ComputedFamily<models::NoteSortOption, QString> noteSortForViewProvider;
// The list's own entry only, so that another list's switch rebuilds nothing here.
extern const ComputedFamily<bool, QString> showCompletedForListProvider;

} // namespace task_views
