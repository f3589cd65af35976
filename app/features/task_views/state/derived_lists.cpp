/*
 * Turns the flat lists of active and completed tasks into the lists, day maps and counts for the
 * inbox, projects, sections, areas and dates. Undated lists go through selectTasks, where
 * selectOpenTasks puts its own tests ahead of the caller's filter. Lists that count a deadline as
 * well as a due date come from DatedTaskIndex, which holds places in its task list in two sorted
 * orders and finds days by binary search. A new index can borrow days and order from the previous
 * one, so its constructor fixes places first, then days, then entries. The calendar functions
 * bypass the index and go by due day alone.
 */
#include "app/features/task_views/state/derived_lists.h"

#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace task_views {

namespace {

// An empty order leaves the list as it came. The stable sort keeps tasks that compare equal in
// their incoming order.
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

// A task without a completion time counts as completed at local midnight on 1 January 1970, so
// under byCompletionNewestFirst it follows every task completed after that.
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

// A missing id is never selected, so a task without a project passes every archived-project test.
bool isIdSelected(const std::optional<QString> &id, const QSet<QString> &ids)
{
    return id && ids.contains(*id);
}

QList<Task> selectTasks(const QList<Task> &tasks, const TaskFilter &filter, const TaskOrder &order)
{
    // Sorted as pointers and copied once: a task is a large record, moving it is not cheap.
    std::vector<const Task *> picked;
    // Reserves for the case that every task passes. The pointers refer into the caller's list,
    // which must stay unchanged until the copies are made.
    picked.reserve(size_t(tasks.size()));
    for (const Task &task : tasks)
        if (!filter || filter(task))
            picked.push_back(&task);
    if (order)
        std::stable_sort(picked.begin(), picked.end(),
                         [&order](const Task *a, const Task *b) { return order(*a, *b); });
    QList<Task> selected;
    selected.reserve(qsizetype(picked.size()));
    for (const Task *task : picked)
        selected.push_back(*task);
    return selected;
}

// The filter sees only tasks that passed the tests for completion, subtasks and excluded projects.
// The set behind excludedProjects is held by pointer and must outlive the call.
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
            // No filter means every task that got this far is taken.
            return !filter || filter(task);
        },
        options.order);
}

// ---- active list ------------------------------------------------------------------------

bool isInboxTask(const Task &task)
{
    return !task.completedAt && !task.parentId && !task.areaId && !task.projectId;
}

QList<Task> inboxTasks(const QList<Task> &tasks)
{
    return selectTasks(tasks, isInboxTask, bySortOrder);
}

// Counts with the same predicate that inboxTasks selects with, so the number and the list's length
// agree.
int inboxTaskCount(const QList<Task> &tasks)
{
    return int(std::count_if(tasks.cbegin(), tasks.cend(), isInboxTask));
}

// ---- the dated index ---------------------------------------------------------------------

namespace {

// One bit per fact, so a single comparison covers them all. The two "has" bits also tell a missing
// date from one whose microseconds are 0.
enum PlacementFlag : quint8 {
    hasDue = 1,
    dueIsUtc = 2,
    dueHasTime = 4,
    hasDeadline = 8,
    deadlineIsUtc = 16,
};

} // namespace

// Gathers what decides a task's position in the index. Other edits, such as to its title, leave
// the placement equal; they still show up because queries read the tasks from m_tasks.
DatedTaskIndex::Placement DatedTaskIndex::placementOf(const Task &task)
{
    Placement p;
    quint8 flags = task.hasDueTime ? dueHasTime : 0;
    if (task.dueDate) {
        p.due = task.dueDate->microsecondsSinceEpoch();
        flags |= hasDue | (task.dueDate->isUtc() ? dueIsUtc : 0);
    }
    if (task.deadline) {
        p.deadline = task.deadline->microsecondsSinceEpoch();
        flags |= hasDeadline | (task.deadline->isUtc() ? deadlineIsUtc : 0);
    }
    p.flags = flags;
    p.sortOrder = task.sortOrder;
    // The address of the id's text, not a copy. It stays valid while the index holds its tasks,
    // and equal addresses mean shared text. The same id in another buffer only counts as a change,
    // which costs a new placement but not a wrong one.
    p.project = task.projectId ? task.projectId->constData() : nullptr;
    p.completed = task.completedAt.has_value();
    return p;
}

// The flags matter beside the instants: the same microseconds can give another day when the value
// is UTC or when the due date gains a time, because a date-only value keeps its stored date.
bool DatedTaskIndex::sameDates(const Placement &a, const Placement &b)
{
    return a.due == b.due && a.deadline == b.deadline && a.flags == b.flags;
}

// Builds the index from scratch or by patching the previous one. The previous index is only read
// here and must be alive during the call; both ways must give the same entries in the same order.
DatedTaskIndex::DatedTaskIndex(QList<Task> tasks, const QSet<QString> &archivedProjects,
                               const DatedTaskIndex *previous)
    : m_tasks(std::move(tasks)), m_archived(archivedProjects),
      m_zone(QTimeZone::systemTimeZoneId())
{
    const int count = int(m_tasks.size());
    // The day of a timed due date depends on the zone, so after a zone change nothing is borrowed,
    // neither days nor order.
    const bool lend = previous && previous->m_zone == m_zone;
    const int lent = lend ? int(previous->m_placed.size()) : 0;
    m_placed.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_placed.push_back(placementOf(m_tasks.at(i))); // never detach: the list is shared with its unit
    const auto samePlace = [&](const Placement &before, const Placement &p) {
        return sameDates(before, p) && before.completed == p.completed
            && before.project == p.project && before.sortOrder == p.sortOrder;
    };
    // Which place of the previous list each place stands for. The same length: the same place.
    // A task added or removed: the places before the first difference and after the last one
    // line up, shifted by the difference, and the few between are removed and added.
    int head = std::min(count, lent);
    int tail = 0;
    // Say the previous list is A B C D E and the new one A B X C D E. Then head is 2, tail is 3
    // and shift is 1: X alone is placed anew, and C, D and E are matched with their old places.
    if (lend && lent != count) {
        const int common = std::min(count, lent);
        head = 0;
        while (head < common && samePlace(previous->m_placed[size_t(head)], m_placed[size_t(head)]))
            ++head;
        // Stopping at common - head keeps the two runs from overlapping, which could otherwise
        // happen among tasks with equal placements.
        while (tail < common - head
               && samePlace(previous->m_placed[size_t(lent - 1 - tail)],
                            m_placed[size_t(count - 1 - tail)]))
            ++tail;
    }
    const int shift = count - lent;
    // Gives the previous placement matched with new place i, or null for a place in the differing
    // middle or when nothing is borrowed.
    const auto before = [&](int i) -> const Placement * {
        if (!lend)
            return nullptr;
        if (i < head)
            return &previous->m_placed[size_t(i)];
        if (i >= count - tail)
            return &previous->m_placed[size_t(i - shift)];
        return nullptr;
    };
    // The previous order stands and only the entries of the places that differ move.
    const bool patch = lend && previous->m_archived == m_archived;
    std::vector<int> changed; // new places whose entry is placed again
    std::vector<int> dropped; // previous places whose entry goes
    for (int i = 0; i < count; ++i) {
        Placement &p = m_placed[size_t(i)];
        const Placement *was = before(i);
        // Equal dates in the same zone give the same day, so the conversion is skipped. This holds
        // even if the archived projects changed, when the entries themselves are rebuilt.
        p.day = was && sameDates(*was, p) ? was->day : taskAttentionDay(m_tasks.at(i));
        if (patch && !(was && samePlace(*was, p)))
            changed.push_back(i);
    }
    if (patch) {
        // With equal lengths a changed place loses its old entry and gets a new one at the same
        // number. Otherwise the old middle goes, from head up to the matched tail.
        if (lent == count)
            dropped = changed;
        else
            for (int i = head; i < lent - tail; ++i)
                dropped.push_back(i);
    }
    // An entry needs a day, an open task and a project that is not archived. Subtasks are not left
    // out here, unlike in somedayTasks.
    const auto listed = [&](int i) {
        const Placement &p = m_placed[size_t(i)];
        return p.day && !p.completed && !isIdSelected(m_tasks.at(i).projectId, m_archived);
    };
    // Reads the day unchecked, so call it only for a place that listed accepts.
    const auto entryOf = [&](int i) {
        const Placement &p = m_placed[size_t(i)];
        return Entry{*p.day, p.sortOrder, i};
    };
    // Each single insertion shifts the rest of a vector, so patching is kept for small
    // differences. An edit in a list of the same length counts twice: 64 edits make 128 and are
    // patched, 65 are not.
    if (patch && changed.size() + dropped.size() <= 128) {
        std::vector<bool> gone(size_t(lent), false);
        for (int i : dropped)
            gone[size_t(i)] = true;
        // The places after the removed or added ones move by the difference, all alike, so
        // the kept entries keep their order.
        const int shiftFrom = lent - tail;
        const auto keep = [&](const std::vector<Entry> &from, std::vector<Entry> &to) {
            to.reserve(from.size() + changed.size());
            for (Entry e : from) {
                // The lookup uses the previous numbering, so it has to come before the shift
                // below.
                if (gone[size_t(e.at)])
                    continue;
                // In the example above shiftFrom is 5 - 3 = 2, so the places 2, 3 and 4 of C, D
                // and E become 3, 4 and 5.
                if (e.at >= shiftFrom)
                    e.at += shift;
                to.push_back(e);
            }
        };
        keep(previous->m_entries, m_entries);
        keep(previous->m_bySortOrder, m_bySortOrder);
        // The kept entries already carry new numbers and are still sorted, which both binary
        // searches rely on. A changed task that is now completed or has lost its dates simply gets
        // no new entry.
        for (int i : changed)
            if (listed(i)) {
                const Entry e = entryOf(i);
                m_entries.insert(std::lower_bound(m_entries.begin(), m_entries.end(), e), e);
                m_bySortOrder.insert(std::lower_bound(m_bySortOrder.begin(), m_bySortOrder.end(),
                                                      e, &Entry::bySortOrderThenPlace),
                                     e);
            }
        return;
    }
    for (int i = 0; i < count; ++i)
        if (listed(i))
            m_entries.push_back(entryOf(i));
    // Both vectors hold the same entries and differ only in order; the patch above has to keep
    // that true as well.
    m_bySortOrder = m_entries;
    std::sort(m_entries.begin(), m_entries.end());
    std::sort(m_bySortOrder.begin(), m_bySortOrder.end(), &Entry::bySortOrderThenPlace);
}

// First entry on the day or later, or the end if there is none. It relies on m_entries being
// ordered by day before anything else.
std::vector<DatedTaskIndex::Entry>::const_iterator DatedTaskIndex::firstOn(const LocalDate &day) const
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), day,
                            [](const Entry &e, const LocalDate &d) { return e.day < d; });
}

QList<Task> DatedTaskIndex::tasksOf(std::vector<Entry>::const_iterator from,
                                    std::vector<Entry>::const_iterator to) const
{
    QList<Task> out;
    out.reserve(qsizetype(to - from));
    for (auto it = from; it != to; ++it)
        out.push_back(m_tasks.at(it->at));
    return out;
}

// Overdue tasks come first as one run in sort order, whatever their days, followed by today's.
QList<Task> DatedTaskIndex::today(const LocalDate &today) const
{
    const auto todayStart = firstOn(today);
    const auto todayEnd = firstOn(today.addDays(1));
    QList<Task> out;
    // The entries before todayEnd are exactly the overdue ones and today's, so the space fits
    // without growing.
    out.reserve(qsizetype(todayEnd - m_entries.cbegin()));
    // The overdue part in sort order: a pass over the entries already in it, not a sort.
    for (const Entry &e : m_bySortOrder)
        if (e.day < today)
            out.push_back(m_tasks.at(e.at));
    for (auto it = todayStart; it != todayEnd; ++it)
        out.push_back(m_tasks.at(it->at));
    return out;
}

// Unlike the overdue part of today(), this follows m_entries, so the oldest day comes first.
QList<Task> DatedTaskIndex::overdue(const LocalDate &today) const
{
    return tasksOf(m_entries.cbegin(), firstOn(today));
}

QList<Task> DatedTaskIndex::on(const LocalDate &day) const
{
    return tasksOf(firstOn(day), firstOn(day.addDays(1)));
}

// Covers today and the seven days after it: from the 10th that is the 10th to the 17th, with the
// 18th as the excluded end. Days without tasks get no key.
TasksByDay DatedTaskIndex::next7Days(const LocalDate &today) const
{
    TasksByDay byDay;
    const auto end = firstOn(today.addDays(8));
    for (auto it = firstOn(today); it != end;) {
        // Jumps straight to the next day that has entries. It cannot pass end, since the current
        // day is before today plus 8.
        auto next = firstOn(it->day.addDays(1));
        byDay.emplace(it->day, tasksOf(it, next));
        it = next;
    }
    return byDay;
}

int DatedTaskIndex::todayCount(const LocalDate &today) const
{
    return int(firstOn(today.addDays(1)) - m_entries.cbegin());
}

int DatedTaskIndex::overdueCount(const LocalDate &today) const
{
    return int(firstOn(today) - m_entries.cbegin());
}

int DatedTaskIndex::countOn(const LocalDate &day) const
{
    return int(firstOn(day.addDays(1)) - firstOn(day));
}

int DatedTaskIndex::next7DaysCount(const LocalDate &today) const
{
    return int(firstOn(today.addDays(8)) - firstOn(today));
}

// Builds a whole index for a single answer, as the three other wrappers like it do. A caller with
// several questions about one list does better to keep an index.
QList<Task> todayTasks(const QList<Task> &tasks, const LocalDate &today,
                       const QSet<QString> &archivedProjects)
{
    return DatedTaskIndex(tasks, archivedProjects).today(today);
}

QList<Task> overdueTasks(const QList<Task> &tasks, const LocalDate &today,
                         const QSet<QString> &archivedProjects)
{
    return DatedTaskIndex(tasks, archivedProjects).overdue(today);
}

QList<Task> tomorrowTasks(const QList<Task> &tasks, const LocalDate &today,
                          const QSet<QString> &archivedProjects)
{
    return DatedTaskIndex(tasks, archivedProjects).on(today.addDays(1));
}

QList<Task> somedayTasks(const QList<Task> &tasks, const QSet<QString> &archivedProjects)
{
    OpenTaskOptions options;
    options.excludedProjects = &archivedProjects;
    options.excludeSubtasks = true;
    // A task with only a deadline is not "someday", as it has an attention day and appears in the
    // dated lists.
    return selectOpenTasks(
        tasks, [](const Task &task) { return !task.dueDate && !task.deadline; }, options);
}

TasksByDay next7DaysTasksByDate(const QList<Task> &tasks, const LocalDate &today,
                                const QSet<QString> &archivedProjects)
{
    return DatedTaskIndex(tasks, archivedProjects).next7Days(today);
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

// A task whose section id is not among the project's sections counts as unsectioned, so it still
// shows up when its section is gone.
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

// Goes by the due day and ignores the deadline. A task without a due date matches no day.
QList<Task> tasksForDate(const QList<Task> &tasks, const LocalDate &day)
{
    return selectOpenTasks(tasks, [&](const Task &task) { return taskDueDay(task) == day; });
}

// Steps back to weekday 1 of the week holding the first of the month: if the first has weekday 3,
// the grid starts 2 days earlier.
LocalDate monthGridStart(const LocalDate &date)
{
    const LocalDate first(date.year(), date.month(), 1);
    return first.addDays(-(first.weekday() - 1));
}

TasksByDay calendarTasksByMonth(const QList<Task> &tasks, const LocalDate &date)
{
    const LocalDate gridStart = monthGridStart(date);
    // Both ends are included, making 42 days or six weeks. At most 6 leading days and 31 of the
    // month need 37, so every month fits.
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

// Puts a timed task on each day its duration touches within the range, so one task can appear
// under several days. With numberOfDays 0 the range is empty and so is the result.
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
        // Without a duration the end is the due day's own midnight, so the loop below stops after
        // one day.
        const Timestamp end = spans ? toUserLocal(*task.dueDate).toLocal().addSeconds(
                                          *task.durationMinutes * 60)
                                    : due->toLocalMidnight();
        // Starts at the due day even if that lies before the range, so a task already running at
        // the start still lands on the days it reaches.
        for (LocalDate day = *due; day <= rangeEnd;) {
            if (day >= start)
                addToDay(byDay, day, task);
            day = day.addDays(1);
            // A task at 23:00 for 120 minutes ends at 01:00, after the next midnight, and takes
            // both days. With 60 minutes it ends exactly at midnight and stays on the first.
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
    // The day is that of completion in the user's local time, not the due day. The completedAt
    // test must come before the value is read.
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
    // isDueTomorrow does not look at completion, so it works for completed tasks too, where
    // isOverdue and isDueByToday would reject each one.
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
    // With a section id the column takes that section's tasks. Without one it takes those whose
    // section is missing or not in the project, the same rule as unsectionedProjectTasks.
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
