#pragma once
// The choices of a list's view menu: its layouts, the nine sorts with their names and glyphs,
// the four priority filters, and when the view-options button carries its dot (the list is not
// in its default state). The values are the list preferences "task_view_", "task_sort_",
// "task_priority_filter_" and "show_completed_" followed by the list key.

#include "app/models/enums/task_priority_filter.h"
#include "app/models/enums/task_sort_option.h"
#include "app/models/enums/task_view_mode.h"

#include <QList>
#include <QString>

#include <optional>

namespace task_lists {

using models::TaskPriorityFilter;
using models::TaskSortOption;
using models::TaskViewMode;

[[nodiscard]] QString viewModeLabel(TaskViewMode mode);
[[nodiscard]] char32_t viewModeGlyph(TaskViewMode mode);

// "Manual", or the label, " · " and the direction ("Due Date · Earliest first").
[[nodiscard]] QString sortOptionLabel(TaskSortOption option);
[[nodiscard]] char32_t sortOptionGlyph(TaskSortOption option);
// The nine in their order (manual; due date; priority; name; created).
[[nodiscard]] const QList<TaskSortOption> &sortOptions();

[[nodiscard]] QString priorityFilterLabel(TaskPriorityFilter filter);
[[nodiscard]] const QList<TaskPriorityFilter> &priorityFilters();

// The layouts a list offers: the day views offer list and board until the calendar's time grid
// exists; Inbox and Someday offer none (always the list).
[[nodiscard]] QList<TaskViewMode> offeredLayouts(const QString &listKey);
// The stored mode where the list offers it, else the list.
[[nodiscard]] TaskViewMode shownMode(std::optional<TaskViewMode> stored, const QList<TaskViewMode> &offered);

struct ViewState {
    TaskViewMode mode = TaskViewMode::list; // list when the view offers no layouts
    TaskSortOption sort = TaskSortOption::priority;
    TaskSortOption defaultSort = TaskSortOption::priority;
    TaskPriorityFilter filter = TaskPriorityFilter::all;
    bool showCompleted = false;
};

// The dot: any layout but the list, or, outside the calendar, a filter, a sort other than the
// list's default, or completed tasks shown.
[[nodiscard]] bool viewOptionsActive(const ViewState &state);

inline const QString kViewModeKey = QStringLiteral("task_view_");
inline const QString kSortKey = QStringLiteral("task_sort_");
inline const QString kFilterKey = QStringLiteral("task_priority_filter_");
inline const QString kShowCompletedKey = QStringLiteral("show_completed_");

} // namespace task_lists
