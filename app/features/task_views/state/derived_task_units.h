#pragma once
// The state units the task views watch: each filters and orders the active or completed task
// list and publishes only when its result changes.

#include "app/features/task_views/state/derived_lists.h"
#include "toolkit/state/state.h"

#include <QSet>
#include <QString>

#include <tuple>

namespace toolkit::time {
// Prints a day argument of a unit as "YYYY-MM-DD".
[[nodiscard]] inline QString toString(const LocalDate &day)
{
    return day.toKey();
}
} // namespace toolkit::time

namespace task_views {

using toolkit::state::ComputedFamily;
using toolkit::state::ComputedUnit;

struct ProjectSectionIds {
    QSet<QString> ids;
    friend bool operator==(const ProjectSectionIds &, const ProjectSectionIds &) = default;
};

// The lengths of the day lists, read from their index without building the lists.
struct DayListCounts {
    int today = 0;
    int overdue = 0;
    int tomorrow = 0;
    int next7Days = 0;
    friend bool operator==(const DayListCounts &, const DayListCounts &) = default;
};

// Ids of the archived projects of the project list; none while it has no list.
extern const ComputedUnit<QSet<QString>> archivedProjectIdsProvider;
extern const ComputedFamily<ProjectSectionIds, QString> projectSectionIdsProvider;

// Active list.
extern const ComputedUnit<QList<Task>> inboxTasksProvider;
extern const ComputedUnit<QList<Task>> todayTasksProvider;
// The number of open tasks of the Today view: the taskbar badge and the tray tooltip show it.
extern const ComputedUnit<int> todayCountProvider;
extern const ComputedUnit<DayListCounts> dayListCountsProvider;
extern const ComputedUnit<int> inboxTaskCountProvider;
extern const ComputedUnit<QList<Task>> overdueTasksProvider;
extern const ComputedUnit<QList<Task>> tomorrowTasksProvider;
extern const ComputedUnit<QList<Task>> somedayTasksProvider;
extern const ComputedUnit<TasksByDay> next7DaysTasksByDateProvider;
extern const ComputedFamily<QList<Task>, QString> projectTasksProvider;
// (project id, section id)
extern const ComputedFamily<QList<Task>, std::tuple<QString, QString>> sectionTasksProvider;
extern const ComputedFamily<QList<Task>, QString> unsectionedProjectTasksProvider;
extern const ComputedFamily<QList<Task>, QString> areaTasksProvider;
extern const ComputedFamily<QList<Task>, QString> subtasksForProvider;
extern const ComputedFamily<QList<Task>, LocalDate> tasksForDateProvider;
extern const ComputedFamily<TasksByDay, LocalDate> calendarTasksByMonthProvider;
// (start date, number of days)
extern const ComputedFamily<TasksByDay, std::tuple<LocalDate, int>> tasksForDateRangeProvider;

// Completed list.
extern const ComputedUnit<QList<Task>> completedTodayTasksProvider;
extern const ComputedUnit<QList<Task>> completedInboxTasksProvider;
extern const ComputedUnit<QList<Task>> completedTomorrowTasksProvider;
extern const ComputedUnit<QList<Task>> completedNext7DaysTasksProvider;
extern const ComputedFamily<QList<Task>, QString> completedProjectTasksProvider;
extern const ComputedFamily<QList<Task>, QString> completedAreaTasksProvider;
extern const ComputedFamily<QList<Task>, QString> completedSubtasksForProvider;
extern const ComputedUnit<QList<Task>> filteredCompletedTasksProvider;

} // namespace task_views
