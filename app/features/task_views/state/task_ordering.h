#pragma once
// The order and priority filter of every task list, the note order of a view, and the small
// keys and tests the list screens share.

#include "app/models/enums/content_tab.h"
#include "app/models/enums/note_sort_option.h"
#include "app/models/enums/task_priority_filter.h"
#include "app/models/enums/task_sort_option.h"
#include "app/models/note.h"
#include "app/models/task.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace task_views {

using models::Note;
using models::Task;

using TaskComparator = std::function<bool(const Task &, const Task &)>;

// A new list in the option's order; ties by sort order ascending. Alphabetical options compare
// the displayed title (mention links as "@label"), lower-cased, code unit by code unit.
[[nodiscard]] QList<Task> sortTasksBy(const QList<Task> &tasks, models::TaskSortOption option);
// For `all` the very list it was given; otherwise the tasks of the filter's priority.
[[nodiscard]] QList<Task> filterTasksByPriority(const QList<Task> &tasks,
                                                models::TaskPriorityFilter filter);
[[nodiscard]] QList<Task> sortedFilteredTasks(const QList<Task> &tasks,
                                              models::TaskSortOption option,
                                              models::TaskPriorityFilter filter);
// Manual for project lists, priority for every other list.
[[nodiscard]] models::TaskSortOption defaultTaskSortFor(const QString &listKey);
// The less-than of a non-alphabetical option, without the sort-order tie-break; throws
// std::invalid_argument for the alphabetical ones, which need their keys computed once.
[[nodiscard]] TaskComparator taskSortComparator(models::TaskSortOption option);
// The sort key of the alphabetical options (and of the alphabetical note order).
[[nodiscard]] QString displayTitleKey(const QString &title);

[[nodiscard]] QList<Note> sortNotesBy(const QList<Note> &notes, models::NoteSortOption option);

// "project_" + id: the key of a project's list preferences, tab, selection and find state.
[[nodiscard]] QString projectViewKey(const QString &projectId);
[[nodiscard]] QString areaViewKey(const QString &areaId);

// The first grapheme of the text when it is an emoji, else none.
[[nodiscard]] std::optional<QString> emojiIconOf(const QString &text);

} // namespace task_views
