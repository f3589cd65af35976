#include "app/features/task_views/state/derived_lists.h"

#include <algorithm>
#include <vector>

namespace task_views {

namespace {

void sortTasks(QList<Task> &tasks, const TaskOrder &order)
{
    if (order)
        std::stable_sort(tasks.begin(), tasks.end(), order);
}

bool inProject(const Task &task, const QString &projectId)
{
    return task.projectId && *task.projectId == projectId;
}

bool isChildOf(const Task &task, const QString &taskId)
{
    return task.parentId && *task.parentId == taskId;
}

std::int64_t completionMicros(const Task &task)
{
    static const std::int64_t epoch = Timestamp::local(1970, 1, 1).microsecondsSinceEpoch();
    return task.completedAt ? task.completedAt->microsecondsSinceEpoch() : epoch;
}

void addToDay(TasksByDay &byDay, const LocalDate &day, const Task &task)
{
    byDay[day].push_back(task);
}

void sortEachDay(TasksByDay &byDay)
{
    for (auto &[day, tasks] : byDay)
        sortTasks(tasks, bySortOrder);
}

QList<Task> datedOpenTasks(const QList<Task> &tasks, const TaskFilter &filter,
                           const QSet<QString> &archivedProjects)
{
    OpenTaskOptions options;
    options.excludedProjects = &archivedProjects;
    return selectOpenTasks(tasks, filter, options);
}

QList<Task> completedInOrder(const QList<Task> &completed, const TaskFilter &filter)
{
    return selectTasks(completed, filter, byCompletionNewestFirst);
}

} // namespace

bool bySortOrder(const Task &a, const Task &b)
{
    return a.sortOrder < b.sortOrder;
}

bool byCompletionNewestFirst(const Task &a, const Task &b)
{
    return completionMicros(a) > completionMicros(b);
}

bool isIdSelected(const std::optional<QString> &id, const QSet<QString> &ids)
{
    return id && ids.contains(*id);
}

QList<Task> selectTasks(const QList<Task> &tasks, const TaskFilter &filter, const TaskOrder &order)
{
    QList<Task> selected;
    for (const Task &task : tasks)
        if (!filter || filter(task))
            selected.push_back(task);
    sortTasks(selected, order);
    return selected;
}

QList<Task> selectOpenTasks(const QList<Task> &tasks, const TaskFilter &filter,
                            const OpenTaskOptions &options)
{
    return selectTasks(
        tasks,
        [&](const Task &task) {
            if (task.completedAt)
                return false;
            if (options.excludeSubtasks && task.parentId)
                return false;
            if (options.excludedProjects && isIdSelected(task.projectId, *options.excludedProjects))
                return false;
            return !filter || filter(task);
        },
        options.order);
}

// ---- active list ------------------------------------------------------------------------

QList<Task> inboxTasks(const QList<Task> &tasks)
{
    OpenTaskOptions options;
    options.excludeSubtasks = true;
    return selectOpenTasks(
        tasks, [](const Task &task) { return !task.areaId && !task.projectId; }, options);
}

// The day views compute each task's attention day once and sort on it, rather than asking the
// day rules again inside every comparison.
namespace {

struct DatedTask {
    LocalDate day;
    const Task *task;
};

std::vector<DatedTask> openTasksWithDays(const QList<Task> &tasks,
                                         const QSet<QString> &archivedProjects,
                                         const std::function<bool(const LocalDate &)> &keep)
{
    std::vector<DatedTask> dated;
    for (const Task &task : tasks) {
        if (task.completedAt || isIdSelected(task.projectId, archivedProjects))
            continue;
        if (const std::optional<LocalDate> day = taskAttentionDay(task); day && keep(*day))
            dated.push_back({*day, &task});
    }
    return dated;
}

QList<Task> tasksOf(const std::vector<DatedTask> &dated)
{
    QList<Task> out;
    out.reserve(qsizetype(dated.size()));
    for (const DatedTask &d : dated)
        out.push_back(*d.task);
    return out;
}

} // namespace

QList<Task> todayTasks(const QList<Task> &tasks, const LocalDate &today,
                       const QSet<QString> &archivedProjects)
{
    std::vector<DatedTask> dated = openTasksWithDays(
        tasks, archivedProjects, [&](const LocalDate &day) { return day <= today; });
    // compareOverdueFirst, with the overdue test read from the day computed above.
    std::stable_sort(dated.begin(), dated.end(), [&](const DatedTask &a, const DatedTask &b) {
        const bool aOverdue = a.day < today;
        const bool bOverdue = b.day < today;
        if (aOverdue != bOverdue)
            return aOverdue;
        return a.task->sortOrder < b.task->sortOrder;
    });
    return tasksOf(dated);
}

QList<Task> overdueTasks(const QList<Task> &tasks, const LocalDate &today,
                         const QSet<QString> &archivedProjects)
{
    std::vector<DatedTask> dated = openTasksWithDays(
        tasks, archivedProjects, [&](const LocalDate &day) { return day < today; });
    std::stable_sort(dated.begin(), dated.end(), [](const DatedTask &a, const DatedTask &b) {
        if (a.day != b.day)
            return a.day < b.day;
        return a.task->sortOrder < b.task->sortOrder;
    });
    return tasksOf(dated);
}

QList<Task> tomorrowTasks(const QList<Task> &tasks, const LocalDate &today,
                          const QSet<QString> &archivedProjects)
{
    return datedOpenTasks(
        tasks, [today](const Task &task) { return isDueTomorrow(task, today); },
        archivedProjects);
}

QList<Task> somedayTasks(const QList<Task> &tasks, const QSet<QString> &archivedProjects)
{
    OpenTaskOptions options;
    options.excludedProjects = &archivedProjects;
    options.excludeSubtasks = true;
    return selectOpenTasks(
        tasks, [](const Task &task) { return !task.dueDate && !task.deadline; }, options);
}

TasksByDay next7DaysTasksByDate(const QList<Task> &tasks, const LocalDate &today,
                                const QSet<QString> &archivedProjects)
{
    const LocalDate last = today.addDays(7);
    TasksByDay byDay;
    for (const DatedTask &d : openTasksWithDays(tasks, archivedProjects, [&](const LocalDate &day) {
             return day >= today && day <= last;
         }))
        addToDay(byDay, d.day, *d.task);
    sortEachDay(byDay);
    return byDay;
}

QList<Task> projectTasks(const QList<Task> &tasks, const QString &projectId)
{
    OpenTaskOptions options;
    options.excludeSubtasks = true;
    return selectOpenTasks(
        tasks, [&](const Task &task) { return inProject(task, projectId); }, options);
}

QList<Task> sectionTasks(const QList<Task> &tasks, const QString &projectId,
                         const QString &sectionId)
{
    OpenTaskOptions options;
    options.excludeSubtasks = true;
    return selectOpenTasks(
        tasks,
        [&](const Task &task) {
            return inProject(task, projectId) && task.sectionId && *task.sectionId == sectionId;
        },
        options);
}

QList<Task> unsectionedProjectTasks(const QList<Task> &tasks, const QString &projectId,
                                    const QSet<QString> &projectSectionIds)
{
    OpenTaskOptions options;
    options.excludeSubtasks = true;
    return selectOpenTasks(
        tasks,
        [&](const Task &task) {
            return inProject(task, projectId) && !isIdSelected(task.sectionId, projectSectionIds);
        },
        options);
}

QList<Task> areaTasks(const QList<Task> &tasks, const QString &areaId)
{
    OpenTaskOptions options;
    options.excludeSubtasks = true;
    return selectOpenTasks(
        tasks, [&](const Task &task) { return task.areaId && *task.areaId == areaId; }, options);
}

QList<Task> subtasksFor(const QList<Task> &tasks, const QString &taskId)
{
    return selectOpenTasks(tasks, [&](const Task &task) { return isChildOf(task, taskId); });
}

QList<Task> tasksForDate(const QList<Task> &tasks, const LocalDate &day)
{
    return selectOpenTasks(tasks, [&](const Task &task) { return taskDueDay(task) == day; });
}

LocalDate monthGridStart(const LocalDate &date)
{
    const LocalDate first(date.year(), date.month(), 1);
    return first.addDays(-(first.weekday() - 1));
}

TasksByDay calendarTasksByMonth(const QList<Task> &tasks, const LocalDate &date)
{
    const LocalDate gridStart = monthGridStart(date);
    const LocalDate gridEnd = gridStart.addDays(41);
    TasksByDay byDay;
    for (const Task &task : tasks) {
        if (task.completedAt)
            continue;
        const std::optional<LocalDate> due = taskDueDay(task);
        if (due && *due >= gridStart && *due <= gridEnd)
            addToDay(byDay, *due, task);
    }
    sortEachDay(byDay);
    return byDay;
}

TasksByDay tasksForDateRange(const QList<Task> &tasks, const LocalDate &start, int numberOfDays,
                             const ToUserLocal &toUserLocal)
{
    const LocalDate rangeEnd = start.addDays(numberOfDays - 1);
    TasksByDay byDay;
    for (const Task &task : tasks) {
        if (task.completedAt)
            continue;
        const std::optional<LocalDate> due = taskDueDay(task);
        if (!due)
            continue;
        // The end as a wall-clock value, compared with the wall-clock midnights of the days.
        const bool spans = task.hasDueTime && task.durationMinutes && *task.durationMinutes >= 1;
        const Timestamp end = spans ? toUserLocal(*task.dueDate).toLocal().addSeconds(
                                          *task.durationMinutes * 60)
                                    : due->toLocalMidnight();
        for (LocalDate day = *due; day <= rangeEnd;) {
            if (day >= start)
                addToDay(byDay, day, task);
            day = day.addDays(1);
            if (!day.toLocalMidnight().isBefore(end))
                break;
        }
    }
    sortEachDay(byDay);
    return byDay;
}

// ---- completed list ---------------------------------------------------------------------

QList<Task> completedTodayTasks(const QList<Task> &completed, const LocalDate &day,
                                const QSet<QString> &archivedProjects,
                                const ToUserLocal &toUserLocal)
{
    return completedInOrder(completed, [&](const Task &task) {
        return task.completedAt && !isIdSelected(task.projectId, archivedProjects)
               && LocalDate::of(toUserLocal(*task.completedAt)) == day;
    });
}

QList<Task> completedInboxTasks(const QList<Task> &completed)
{
    return completedInOrder(completed,
                            [](const Task &task) { return !task.areaId && !task.projectId; });
}

QList<Task> completedTomorrowTasks(const QList<Task> &completed, const LocalDate &today,
                                   const QSet<QString> &archivedProjects)
{
    return completedInOrder(completed, [&](const Task &task) {
        return !isIdSelected(task.projectId, archivedProjects) && isDueTomorrow(task, today);
    });
}

QList<Task> completedNext7DaysTasks(const QList<Task> &completed, const LocalDate &today,
                                    const QSet<QString> &archivedProjects)
{
    return completedInOrder(completed, [&](const Task &task) {
        return !isIdSelected(task.projectId, archivedProjects) && isWithinNext7Days(task, today);
    });
}

QList<Task> completedProjectTasks(const QList<Task> &completed, const QString &projectId)
{
    return completedInOrder(completed,
                            [&](const Task &task) { return inProject(task, projectId); });
}

QList<Task> completedAreaTasks(const QList<Task> &completed, const QString &areaId)
{
    return completedInOrder(
        completed, [&](const Task &task) { return task.areaId && *task.areaId == areaId; });
}

QList<Task> completedSubtasksFor(const QList<Task> &completed, const QString &taskId)
{
    return completedInOrder(completed, [&](const Task &task) { return isChildOf(task, taskId); });
}

QList<Task> boardColumnCompletedTasks(const QList<Task> &completedProjectTasks, bool showCompleted,
                                      const std::optional<QString> &sectionId,
                                      const QSet<QString> &projectSectionIds)
{
    if (!showCompleted)
        return {};
    return selectTasks(completedProjectTasks, [&](const Task &task) {
        if (sectionId)
            return task.sectionId && *task.sectionId == *sectionId;
        return !isIdSelected(task.sectionId, projectSectionIds);
    });
}

QList<Task> filteredCompletedTasks(const QList<Task> &completed,
                                   const QSet<QString> &archivedProjects)
{
    return selectTasks(completed, [&](const Task &task) {
        return !isIdSelected(task.projectId, archivedProjects);
    });
}

} // namespace task_views
