#pragma once
// The task views' lists as plain functions of the loaded task lists, so that the state units
// stay thin and the rules can be checked without a container.

#include "app/features/task_views/state/day_rules.h"
#include "toolkit/time/timestamp.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace task_views {

using toolkit::time::Timestamp;

using TaskFilter = std::function<bool(const Task &)>;
// Strict weak order: true when the first task goes before the second.
using TaskOrder = std::function<bool(const Task &, const Task &)>;
using TasksByDay = std::map<LocalDate, QList<Task>>;
// An instant as wall-clock time in the user's time zone.
using ToUserLocal = std::function<Timestamp(const Timestamp &)>;

[[nodiscard]] bool bySortOrder(const Task &a, const Task &b);
// Newest completion first; a task without one counts as completed at the local start of 1970.
[[nodiscard]] bool byCompletionNewestFirst(const Task &a, const Task &b);

[[nodiscard]] bool isIdSelected(const std::optional<QString> &id, const QSet<QString> &ids);

struct OpenTaskOptions {
    // Projects whose tasks are left out (the archived ones, when the view hides them).
    const QSet<QString> *excludedProjects = nullptr;
    bool excludeSubtasks = false;
    TaskOrder order = bySortOrder;
};

// The open tasks that pass the filter, ordered.
[[nodiscard]] QList<Task> selectOpenTasks(const QList<Task> &tasks, const TaskFilter &filter,
                                          const OpenTaskOptions &options = {});
// Any tasks that pass the filter, ordered when an order is given.
[[nodiscard]] QList<Task> selectTasks(const QList<Task> &tasks, const TaskFilter &filter,
                                      const TaskOrder &order = {});

// ---- active list ------------------------------------------------------------------------

// The open tasks outside the archived projects that have a day needing attention, ordered by
// that day, then sort order, then place in the list. Today, overdue, tomorrow and the next 7
// days are ranges of it, so a change of the task list is one pass over it, not one per list.
class DatedTaskIndex {
public:
    DatedTaskIndex() = default;
    // `previous` lends the day of each place whose task kept its dates (the zone is the same):
    // one edit among thousands of tasks does not convert every timed due date again. The day
    // follows from the dates alone, so a different task at the place may take it too.
    DatedTaskIndex(QList<Task> tasks, const QSet<QString> &archivedProjects,
                   const DatedTaskIndex *previous = nullptr);

    // Overdue first, each part by sort order.
    [[nodiscard]] QList<Task> today(const LocalDate &today) const;
    // By day, then sort order.
    [[nodiscard]] QList<Task> overdue(const LocalDate &today) const;
    [[nodiscard]] QList<Task> on(const LocalDate &day) const;
    // Today through seven days on, each day by sort order.
    [[nodiscard]] TasksByDay next7Days(const LocalDate &today) const;

    // The lengths of those lists, without building them: the badges need only these.
    [[nodiscard]] int todayCount(const LocalDate &today) const;
    [[nodiscard]] int overdueCount(const LocalDate &today) const;
    [[nodiscard]] int countOn(const LocalDate &day) const;
    [[nodiscard]] int next7DaysCount(const LocalDate &today) const;

private:
    struct Entry {
        LocalDate day;
        qint64 sortOrder = 0;
        int at = 0; // place in m_tasks
        friend bool operator<(const Entry &a, const Entry &b)
        {
            if (a.day != b.day)
                return a.day < b.day;
            return bySortOrderThenPlace(a, b);
        }
        static bool bySortOrderThenPlace(const Entry &a, const Entry &b)
        {
            return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.at < b.at;
        }
    };
    // What placed the task at one place of the list, kept apart from the records: the next
    // index compares a task with it without reading the previous list's records again.
    struct Placement {
        std::int64_t due = 0;
        std::int64_t deadline = 0;
        qint64 sortOrder = 0;
        // The project id's text, by identity: a task that kept its project shares it.
        const void *project = nullptr;
        std::optional<LocalDate> day; // the attention day
        quint8 flags = 0;             // which dates are set, and how they read
        bool completed = false;
    };
    [[nodiscard]] static Placement placementOf(const Task &task);
    [[nodiscard]] static bool sameDates(const Placement &a, const Placement &b);
    [[nodiscard]] std::vector<Entry>::const_iterator firstOn(const LocalDate &day) const;
    [[nodiscard]] QList<Task> tasksOf(std::vector<Entry>::const_iterator from,
                                      std::vector<Entry>::const_iterator to) const;

    QList<Task> m_tasks;
    QSet<QString> m_archived;
    std::vector<Placement> m_placed; // by place in m_tasks
    std::vector<Entry> m_entries;     // by day, then sort order
    std::vector<Entry> m_bySortOrder; // the same entries by sort order alone
    QByteArray m_zone;
};

// An open top-level task in no area and no project.
[[nodiscard]] bool isInboxTask(const Task &task);
[[nodiscard]] QList<Task> inboxTasks(const QList<Task> &tasks);
[[nodiscard]] int inboxTaskCount(const QList<Task> &tasks);
[[nodiscard]] QList<Task> todayTasks(const QList<Task> &tasks, const LocalDate &today,
                                     const QSet<QString> &archivedProjects);
[[nodiscard]] QList<Task> overdueTasks(const QList<Task> &tasks, const LocalDate &today,
                                       const QSet<QString> &archivedProjects);
[[nodiscard]] QList<Task> tomorrowTasks(const QList<Task> &tasks, const LocalDate &today,
                                        const QSet<QString> &archivedProjects);
[[nodiscard]] QList<Task> somedayTasks(const QList<Task> &tasks,
                                       const QSet<QString> &archivedProjects);
[[nodiscard]] TasksByDay next7DaysTasksByDate(const QList<Task> &tasks, const LocalDate &today,
                                              const QSet<QString> &archivedProjects);
[[nodiscard]] QList<Task> projectTasks(const QList<Task> &tasks, const QString &projectId);
[[nodiscard]] QList<Task> sectionTasks(const QList<Task> &tasks, const QString &projectId,
                                       const QString &sectionId);
// Tasks of the project without a section, or in a section that is not one of the project's.
[[nodiscard]] QList<Task> unsectionedProjectTasks(const QList<Task> &tasks,
                                                  const QString &projectId,
                                                  const QSet<QString> &projectSectionIds);
[[nodiscard]] QList<Task> areaTasks(const QList<Task> &tasks, const QString &areaId);
[[nodiscard]] QList<Task> subtasksFor(const QList<Task> &tasks, const QString &taskId);
[[nodiscard]] QList<Task> tasksForDate(const QList<Task> &tasks, const LocalDate &day);
// The six-week grid from the Monday on or before the first of the date's month.
[[nodiscard]] TasksByDay calendarTasksByMonth(const QList<Task> &tasks, const LocalDate &date);
[[nodiscard]] LocalDate monthGridStart(const LocalDate &date);
// A timed task with a duration is listed on every day it covers.
[[nodiscard]] TasksByDay tasksForDateRange(const QList<Task> &tasks, const LocalDate &start,
                                           int numberOfDays, const ToUserLocal &toUserLocal);

// ---- completed list ---------------------------------------------------------------------

// Completed on `day` by the user's time zone.
[[nodiscard]] QList<Task> completedTodayTasks(const QList<Task> &completed, const LocalDate &day,
                                              const QSet<QString> &archivedProjects,
                                              const ToUserLocal &toUserLocal);
[[nodiscard]] QList<Task> completedInboxTasks(const QList<Task> &completed);
[[nodiscard]] QList<Task> completedTomorrowTasks(const QList<Task> &completed,
                                                 const LocalDate &today,
                                                 const QSet<QString> &archivedProjects);
[[nodiscard]] QList<Task> completedNext7DaysTasks(const QList<Task> &completed,
                                                  const LocalDate &today,
                                                  const QSet<QString> &archivedProjects);
[[nodiscard]] QList<Task> completedProjectTasks(const QList<Task> &completed,
                                                const QString &projectId);
[[nodiscard]] QList<Task> completedAreaTasks(const QList<Task> &completed, const QString &areaId);
[[nodiscard]] QList<Task> completedSubtasksFor(const QList<Task> &completed,
                                               const QString &taskId);
// A board column's completed tasks: empty while the project view hides completed tasks.
[[nodiscard]] QList<Task> boardColumnCompletedTasks(const QList<Task> &completedProjectTasks,
                                                    bool showCompleted,
                                                    const std::optional<QString> &sectionId,
                                                    const QSet<QString> &projectSectionIds);
[[nodiscard]] QList<Task> filteredCompletedTasks(const QList<Task> &completed,
                                                 const QSet<QString> &archivedProjects);

} // namespace task_views
