/*
 * Defines the state units behind the task lists: a build watches its sources through the Ref it is
 * given and hands the loaded data to a plain list function, which holds the rule for what belongs
 * in the list. The sources are the active and the completed task list, joined where needed by the
 * archived project ids and the day anchor. Today, overdue, tomorrow, the next seven days and their
 * counts do not scan the tasks; they ask one shared dated index for a range. Lists that depend on
 * an id, a date or a pair of values are families keyed by that argument.
 */
#include "app/features/task_views/state/derived_task_units.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/time/today.h"

namespace task_views {

using toolkit::state::Life;
using toolkit::state::Ref;

namespace {

// A source that holds no value reads as an empty list, so the units show an empty list or a zero
// count instead of an error. The list is returned by value because the argument may be a temporary
// of the caller.
QList<Task> listOf(const toolkit::state::AsyncValue<QList<Task>> &value)
{
    const QList<Task> *list = value.valueOrNull();
    return list ? *list : QList<Task>();
}

// Watching, not just reading, ties the calling unit to the list, so it is built again when the
// tasks change.
QList<Task> activeTasks(const Ref &ref)
{
    return listOf(ref.watch(tasks::tasksProvider));
}

QList<Task> completedTasks(const Ref &ref)
{
    return listOf(ref.watch(tasks::completedTasksProvider));
}

// Recomputes when the day anchor renews (midnight, resume). Today is read afresh: the
// half-second cache may still hold the day before if a row asked just before midnight.
LocalDate watchToday(const Ref &ref)
{
    (void)ref.watch(services::todayAnchorProvider);
    return toolkit::time::todayLocalDate();
}

QSet<QString> archived(const Ref &ref)
{
    return ref.watch(archivedProjectIdsProvider);
}

// Gives the time zone service the shape of ToUserLocal, so the list functions can take the
// conversion as an argument.
Timestamp toUserLocal(const Timestamp &t)
{
    return services::toLocalTime(t);
}

// The argument type comes first here and the result second, the reverse of ComputedFamily. Both
// must be spelled out at the call, since a lambda cannot be deduced into a std::function.
template<typename A, typename T>
ComputedFamily<T, A> family(const char *name, std::function<T(Ref, const A &)> build)
{
    return ComputedFamily<T, A>(QString::fromLatin1(name), std::move(build));
}

ComputedUnit<QList<Task>> listUnit(const char *name, std::function<QList<Task>(Ref)> build)
{
    return ComputedUnit<QList<Task>>(QString::fromLatin1(name), Life::Dropped, std::move(build));
}

} // namespace

// Reduces the projects to the ids the filters need, so an edit that leaves the set equal, such as
// a new project name, does not reach the units that watch it.
const ComputedUnit<QSet<QString>> archivedProjectIdsProvider(
    QStringLiteral("archivedProjectIdsProvider"), Life::Dropped, [](Ref ref) {
        QSet<QString> ids;
        // The local keeps the projects alive while the pointer from valueOrNull is in use.
        const auto projects = ref.watch(repositories::projectsProvider);
        if (const QList<models::Project> *list = projects.valueOrNull())
            for (const models::Project &project : *list)
                if (project.archivedAt)
                    ids.insert(project.id);
        return ids;
    });

// While the sections have no value the set is empty, and unsectionedProjectTasks then lists the
// project's sectioned tasks as unsectioned too.
const ComputedFamily<ProjectSectionIds, QString> projectSectionIdsProvider =
    family<QString, ProjectSectionIds>("projectSectionIdsProvider",
                                       [](Ref ref, const QString &projectId) {
                                           ProjectSectionIds out;
                                           const auto sections =
                                               ref.watch(storage::sectionsProvider);
                                           if (const auto *list = sections.valueOrNull())
                                               for (const models::Section &s : *list)
                                                   if (s.projectId == projectId)
                                                       out.ids.insert(s.id);
                                           return out;
                                       });

// ---- active list ------------------------------------------------------------------------

const ComputedUnit<QList<Task>> inboxTasksProvider =
    listUnit("inboxTasksProvider", [](Ref ref) { return inboxTasks(activeTasks(ref)); });

namespace {

// The dated index of the active tasks. Each build lends from the one before while that one is
// still held (by whichever container: what is lent is checked task by task), so an edit converts
// one due date, not all of them; a dropped index keeps nothing alive.
const ComputedUnit<std::shared_ptr<const DatedTaskIndex>> datedTaskIndexProvider(
    QStringLiteral("datedTaskIndexProvider"), Life::Dropped, [](Ref ref) {
        // One slot for the whole process. It has no lock, so two builds of this unit must not run
        // at the same time on different threads.
        static std::weak_ptr<const DatedTaskIndex> last;
        // The constructor takes a raw pointer, so this owning copy has to hold the earlier index
        // until the new one is finished. It is null on the first build.
        const std::shared_ptr<const DatedTaskIndex> previous = last.lock();
        // The current day is not an input: the index is sorted by day and a range is picked when
        // asked, so midnight does not rebuild it.
        auto index = std::make_shared<const DatedTaskIndex>(activeTasks(ref), archived(ref),
                                                            previous.get());
        last = index;
        return index;
    });

// Returns an owning pointer, so in datedIndex(ref)->today(today) the temporary keeps the index
// alive until the list has been made.
std::shared_ptr<const DatedTaskIndex> datedIndex(const Ref &ref)
{
    return ref.watch(datedTaskIndexProvider);
}

} // namespace

// Built again for a renewed day anchor or a new index; the anchor alone only picks another range
// of the same index.
const ComputedUnit<QList<Task>> todayTasksProvider = listUnit("todayTasksProvider", [](Ref ref) {
    const LocalDate today = watchToday(ref);
    return datedIndex(ref)->today(today);
});

// The counts come from one index and one day, so they agree with each other. With two tasks
// overdue, three for today and one for tomorrow they are 5, 2, 1 and 4: today includes the overdue
// ones, the next seven days do not.
const ComputedUnit<DayListCounts> dayListCountsProvider(
    QStringLiteral("dayListCountsProvider"), Life::Dropped, [](Ref ref) {
        const LocalDate today = watchToday(ref);
        const std::shared_ptr<const DatedTaskIndex> index = datedIndex(ref);
        // The braces fill the fields in declared order; as they are all ints, two swapped counts
        // would still compile.
        return DayListCounts{index->todayCount(today), index->overdueCount(today),
                             index->countOn(today.addDays(1)), index->next7DaysCount(today)};
    });

// Narrowed to one number, so a watcher is not disturbed when only another count changes, as when a
// task moves from tomorrow to next month.
const ComputedUnit<int> todayCountProvider(QStringLiteral("todayCountProvider"), Life::Dropped,
                                           [](Ref ref) {
                                               return ref.watch(dayListCountsProvider).today;
                                           });

// Counts over the task list, because the dated index lacks tasks without a day.
const ComputedUnit<int> inboxTaskCountProvider(
    QStringLiteral("inboxTaskCountProvider"), Life::Dropped,
    [](Ref ref) { return inboxTaskCount(activeTasks(ref)); });

const ComputedUnit<QList<Task>> overdueTasksProvider =
    listUnit("overdueTasksProvider", [](Ref ref) {
        const LocalDate today = watchToday(ref);
        return datedIndex(ref)->overdue(today);
    });

const ComputedUnit<QList<Task>> tomorrowTasksProvider =
    listUnit("tomorrowTasksProvider", [](Ref ref) {
        const LocalDate today = watchToday(ref);
        return datedIndex(ref)->on(today.addDays(1));
    });

const ComputedUnit<QList<Task>> somedayTasksProvider = listUnit(
    "somedayTasksProvider", [](Ref ref) { return somedayTasks(activeTasks(ref), archived(ref)); });

// Today counts as well, so the range spans eight dates: on 10 March it runs through 17 March.
const ComputedUnit<TasksByDay> next7DaysTasksByDateProvider(
    QStringLiteral("next7DaysTasksByDateProvider"), Life::Dropped, [](Ref ref) {
        const LocalDate today = watchToday(ref);
        return datedIndex(ref)->next7Days(today);
    });

const ComputedFamily<QList<Task>, QString> projectTasksProvider = family<QString, QList<Task>>(
    "projectTasksProvider",
    [](Ref ref, const QString &projectId) { return projectTasks(activeTasks(ref), projectId); });

// Both ids are strings, so a swapped pair compiles and looks for a project with the section's id.
const ComputedFamily<QList<Task>, std::tuple<QString, QString>> sectionTasksProvider =
    family<std::tuple<QString, QString>, QList<Task>>(
        "sectionTasksProvider", [](Ref ref, const std::tuple<QString, QString> &ids) {
            return sectionTasks(activeTasks(ref), std::get<0>(ids), std::get<1>(ids));
        });

// Depends on the set of section ids rather than the sections, so renaming a section does not
// filter the tasks again.
const ComputedFamily<QList<Task>, QString> unsectionedProjectTasksProvider =
    family<QString, QList<Task>>("unsectionedProjectTasksProvider",
                                 [](Ref ref, const QString &projectId) {
                                     const ProjectSectionIds sections =
                                         ref.watch(projectSectionIdsProvider(projectId));
                                     return unsectionedProjectTasks(activeTasks(ref), projectId,
                                                                    sections.ids);
                                 });

const ComputedFamily<QList<Task>, QString> areaTasksProvider = family<QString, QList<Task>>(
    "areaTasksProvider",
    [](Ref ref, const QString &areaId) { return areaTasks(activeTasks(ref), areaId); });

const ComputedFamily<QList<Task>, QString> subtasksForProvider = family<QString, QList<Task>>(
    "subtasksForProvider",
    [](Ref ref, const QString &taskId) { return subtasksFor(activeTasks(ref), taskId); });

// The day is the key and no anchor is watched, so an instance keeps its date past midnight.
const ComputedFamily<QList<Task>, LocalDate> tasksForDateProvider = family<LocalDate, QList<Task>>(
    "tasksForDateProvider",
    [](Ref ref, const LocalDate &day) { return tasksForDate(activeTasks(ref), day); });

// The key is the exact date although the grid depends only on its month: 3 May and 20 May make two
// instances with equal content.
const ComputedFamily<TasksByDay, LocalDate> calendarTasksByMonthProvider =
    family<LocalDate, TasksByDay>("calendarTasksByMonthProvider",
                                  [](Ref ref, const LocalDate &date) {
                                      return calendarTasksByMonth(activeTasks(ref), date);
                                  });

// Needs the user's wall clock to tell which days a timed task covers: two hours from 23:00 local
// time belong to both dates.
const ComputedFamily<TasksByDay, std::tuple<LocalDate, int>> tasksForDateRangeProvider =
    family<std::tuple<LocalDate, int>, TasksByDay>(
        "tasksForDateRangeProvider", [](Ref ref, const std::tuple<LocalDate, int> &range) {
            return tasksForDateRange(activeTasks(ref), std::get<0>(range), std::get<1>(range),
                                     toUserLocal);
        });

// ---- completed list ---------------------------------------------------------------------

const ComputedUnit<QList<Task>> completedTodayTasksProvider =
    listUnit("completedTodayTasksProvider", [](Ref ref) {
        const LocalDate anchor = ref.watch(services::todayAnchorProvider);
        // A completion is an instant, and its day depends on the zone: 23:30 UTC is already the
        // next day for a user two hours ahead.
        return completedTodayTasks(completedTasks(ref), anchor, archived(ref), toUserLocal);
    });

const ComputedUnit<QList<Task>> completedInboxTasksProvider = listUnit(
    "completedInboxTasksProvider", [](Ref ref) { return completedInboxTasks(completedTasks(ref)); });

// Hands over today, not tomorrow, since the list function takes today as its argument; the active
// list above passes the shifted day instead.
const ComputedUnit<QList<Task>> completedTomorrowTasksProvider =
    listUnit("completedTomorrowTasksProvider", [](Ref ref) {
        const LocalDate today = watchToday(ref);
        return completedTomorrowTasks(completedTasks(ref), today, archived(ref));
    });

const ComputedUnit<QList<Task>> completedNext7DaysTasksProvider =
    listUnit("completedNext7DaysTasksProvider", [](Ref ref) {
        const LocalDate today = watchToday(ref);
        return completedNext7DaysTasks(completedTasks(ref), today, archived(ref));
    });

const ComputedFamily<QList<Task>, QString> completedProjectTasksProvider =
    family<QString, QList<Task>>("completedProjectTasksProvider",
                                 [](Ref ref, const QString &projectId) {
                                     return completedProjectTasks(completedTasks(ref), projectId);
                                 });

const ComputedFamily<QList<Task>, QString> completedAreaTasksProvider =
    family<QString, QList<Task>>("completedAreaTasksProvider", [](Ref ref, const QString &areaId) {
        return completedAreaTasks(completedTasks(ref), areaId);
    });

const ComputedFamily<QList<Task>, QString> completedSubtasksForProvider =
    family<QString, QList<Task>>("completedSubtasksForProvider",
                                 [](Ref ref, const QString &taskId) {
                                     return completedSubtasksFor(completedTasks(ref), taskId);
                                 });

// Watches the archived ids as well, so archiving or restoring a project updates this list without
// a change to the tasks.
const ComputedUnit<QList<Task>> filteredCompletedTasksProvider =
    listUnit("filteredCompletedTasksProvider", [](Ref ref) {
        return filteredCompletedTasks(completedTasks(ref), archived(ref));
    });

} // namespace task_views
