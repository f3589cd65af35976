/*
 * These tests pin down which tasks each list function returns, and in what order, for a fixed day.
 * Each builds a small task list, calls the pure list functions and compares ids as ordered string
 * lists, so a wrong order fails just like a missing task. The last test covers DatedTaskIndex
 * instead: it builds one index with the help of an earlier one and another from scratch, and
 * requires equal answers from both. Tests that depend on an instant's local day set the system
 * zone before building or reading timestamps.
 */
#include "app/features/task_views/state/derived_lists.h"

#include "tests/app/features/task_views/task_views_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace task_views;
using namespace task_views_testing;

namespace {

// Passed in as an argument, so the results don't depend on the clock. At namespace scope,
// captureless lambdas further down can use it too.
const LocalDate kToday(2024, 3, 5);

// Takes the task by value and returns the changed copy, so calls can be nested around dueOn and
// childOf. Leaving the section out gives a task that sits directly in the project.
Task inProject(Task t, const QString &project, std::optional<QString> section = std::nullopt)
{
    t.projectId = project;
    t.sectionId = std::move(section);
    return t;
}

Task childOf(Task t, const QString &parent)
{
    t.parentId = parent;
    return t;
}

// The overdue task leads despite its sort order of 5, so sort order only decides within the
// overdue group and within today's group.
TEST(DerivedLists, TodayPutsOverdueFirstAndCountsDeadlines)
{
    // deadlineToday is due in a week, but its deadline is the earlier of the two dates and puts it
    // in today's list.
    const QList<Task> tasks{
        dueOn(task("today", 1), kToday),
        dueOn(task("yesterday", 5), kToday.addDays(-1)),
        withDeadline(dueOn(task("deadlineToday", 2), kToday.addDays(7)), kToday),
        dueOn(task("tomorrow", 0), kToday.addDays(1)),
    };
    EXPECT_EQ(idsOf(todayTasks(tasks, kToday, {})),
              (QStringList{"yesterday", "today", "deadlineToday"}));
    EXPECT_EQ(idsOf(overdueTasks(tasks, kToday, {})), QStringList{"yesterday"});
    EXPECT_EQ(idsOf(tomorrowTasks(tasks, kToday, {})), QStringList{"tomorrow"});
}

// The day outranks the sort order: "a" is three days late and comes first with order 9. "c" and
// "b" share a day, so orders 1 and 2 decide between them.
TEST(DerivedLists, OverdueByAttentionDayThenSortOrder)
{
    const QList<Task> tasks{dueOn(task("b", 2), kToday.addDays(-1)),
                            dueOn(task("a", 9), kToday.addDays(-3)),
                            dueOn(task("c", 1), kToday.addDays(-1))};
    EXPECT_EQ(idsOf(overdueTasks(tasks, kToday, {})), (QStringList{"a", "c", "b"}));
}

// One task for each kind of day view, all in the archived project, so a view that forgets the
// filter shows exactly one unwanted task.
TEST(DerivedLists, ArchivedProjectsAreHiddenFromDayViewsOnly)
{
    const QSet<QString> archived{"old"};
    const QList<Task> tasks{inProject(dueOn(task("due"), kToday), "old"),
                            inProject(dueOn(task("late"), kToday.addDays(-2)), "old"),
                            inProject(dueOn(task("soon"), kToday.addDays(1)), "old"),
                            inProject(task("undated"), "old")};
    EXPECT_TRUE(todayTasks(tasks, kToday, archived).isEmpty());
    EXPECT_TRUE(overdueTasks(tasks, kToday, archived).isEmpty());
    EXPECT_TRUE(tomorrowTasks(tasks, kToday, archived).isEmpty());
    EXPECT_TRUE(somedayTasks(tasks, archived).isEmpty());
    EXPECT_TRUE(next7DaysTasksByDate(tasks, kToday, archived).empty());
    // The project's own list takes no archived set and still returns all four, dated or not.
    EXPECT_EQ(projectTasks(tasks, "old").size(), 4);
}

// A subtask is left out of the inbox, someday, project and section lists, yet one with a due date
// must still show up on its day.
TEST(DerivedLists, SubtasksStayOutOfContainerListsButNotToday)
{
    const Task sub = inProject(childOf(dueOn(task("sub"), kToday), "parent"), "p", "s");
    // With no project or area this would qualify for the inbox; the parent alone keeps it out.
    Task inboxSub = childOf(task("inboxSub"), "parent");
    const QList<Task> tasks{sub, inboxSub};
    EXPECT_TRUE(inboxTasks(tasks).isEmpty());
    EXPECT_TRUE(somedayTasks(tasks, {}).isEmpty());
    EXPECT_TRUE(projectTasks(tasks, "p").isEmpty());
    EXPECT_TRUE(sectionTasks(tasks, "p", "s").isEmpty());
    EXPECT_TRUE(unsectionedProjectTasks(tasks, "p", {}).isEmpty());
    EXPECT_EQ(idsOf(todayTasks(tasks, kToday, {})), QStringList{"sub"});
    // Neither subtask is given a sort order, and they come back in input order.
    EXPECT_EQ(idsOf(subtasksFor(tasks, "parent")), (QStringList{"sub", "inboxSub"}));
}

TEST(DerivedLists, ContainerListsAndCompletedTasks)
{
    Task done = task("done");
    done.completedAt = Timestamp::utc(2024, 3, 1);
    Task areaTask = task("area", 2);
    areaTask.areaId = "A";
    // "area" and "foreign" both have order 2, and the someday list below keeps them in input
    // order.
    const QList<Task> tasks{task("inbox", 3), done, areaTask,
                            inProject(task("own", 1), "p", "s1"),
                            inProject(task("foreign", 2), "p", "elsewhere"),
                            inProject(task("none", 0), "p")};
    // Having an area is enough to leave the inbox, even without a project.
    EXPECT_EQ(idsOf(inboxTasks(tasks)), QStringList{"inbox"});
    EXPECT_EQ(idsOf(areaTasks(tasks, "A")), QStringList{"area"});
    EXPECT_EQ(idsOf(somedayTasks(tasks, {})), (QStringList{"none", "own", "area", "foreign",
                                                            "inbox"}));
    EXPECT_EQ(idsOf(sectionTasks(tasks, "p", "s1")), QStringList{"own"});
    // A section that no longer belongs to the project counts as none.
    EXPECT_EQ(idsOf(unsectionedProjectTasks(tasks, "p", {"s1"})),
              (QStringList{"none", "foreign"}));
}

// The input starts with the undated task and has the older one before the newer, so input order
// can't pass by accident. A task without a completion time is kept, not dropped.
TEST(DerivedLists, CompletedListsNewestFirstWithUndatedLast)
{
    Task older = task("older");
    older.completedAt = Timestamp::utc(2024, 3, 1);
    Task newer = task("newer");
    newer.completedAt = Timestamp::utc(2024, 3, 4);
    const Task undated = task("undated");
    EXPECT_EQ(idsOf(completedInboxTasks({undated, older, newer})),
              (QStringList{"newer", "older", "undated"}));
}

// The tasks have no completion time: the function takes the list as already completed and only
// picks the column. The flag set to false empties the column whatever it holds.
TEST(DerivedLists, BoardColumnCompletedTasks)
{
    const QList<Task> done{inProject(task("s1"), "p", "s1"), inProject(task("gone"), "p", "x"),
                           inProject(task("loose"), "p")};
    EXPECT_TRUE(boardColumnCompletedTasks(done, false, QString("s1"), {"s1"}).isEmpty());
    EXPECT_EQ(idsOf(boardColumnCompletedTasks(done, true, QString("s1"), {"s1"})),
              QStringList{"s1"});
    // No section id means the column for loose tasks. "gone" lands there because its section "x"
    // is not among the known ones.
    EXPECT_EQ(idsOf(boardColumnCompletedTasks(done, true, std::nullopt, {"s1"})),
              (QStringList{"gone", "loose"}));
}

// The window includes both ends, today and today plus 7, so d7 is in while d8 and the overdue task
// are out.
TEST(DerivedLists, Next7DaysGroupsByAttentionDay)
{
    const QList<Task> tasks{dueOn(task("d2b", 5), kToday.addDays(2)),
                            dueOn(task("d0", 1), kToday),
                            dueOn(task("d2a", 1), kToday.addDays(2)),
                            dueOn(task("d7", 1), kToday.addDays(7)),
                            dueOn(task("d8", 1), kToday.addDays(8)),
                            dueOn(task("late", 1), kToday.addDays(-1))};
    const TasksByDay byDay = next7DaysTasksByDate(tasks, kToday, {});
    // Days without tasks get no entry, hence three keys and not eight. The size is asserted first
    // because at() throws on a missing day.
    ASSERT_EQ(byDay.size(), 3u);
    EXPECT_EQ(idsOf(byDay.at(kToday)), QStringList{"d0"});
    EXPECT_EQ(idsOf(byDay.at(kToday.addDays(2))), (QStringList{"d2a", "d2b"}));
    EXPECT_EQ(idsOf(byDay.at(kToday.addDays(7))), QStringList{"d7"});
}

TEST(DerivedLists, MonthGridStartsOnTheMondayOnOrBeforeTheFirst)
{
    struct Case {
        LocalDate date, start;
    };
    // The day within the month doesn't matter: 30 September goes back to the 1st, a Sunday, and
    // then six more days to Monday 26 August.
    const Case cases[] = {{{2024, 4, 17}, {2024, 4, 1}},   // 1 April 2024 is a Monday
                          {{2024, 9, 30}, {2024, 8, 26}},  // 1 September 2024 is a Sunday
                          {{2024, 3, 5}, {2024, 2, 26}}};  // a Friday
    for (const Case &c : cases)
        EXPECT_EQ(monthGridStart(c.date), c.start) << c.date.toKey().toStdString();

    // The grid covers 42 days, six full weeks. From 26 August, offset 41 is 6 October, the last
    // day shown, and offset 42 is already outside.
    const LocalDate start = monthGridStart({2024, 9, 1});
    const QList<Task> tasks{dueOn(task("first"), start), dueOn(task("last"), start.addDays(41)),
                            dueOn(task("after"), start.addDays(42))};
    const TasksByDay grid = calendarTasksByMonth(tasks, {2024, 9, 1});
    EXPECT_EQ(grid.size(), 2u);
    EXPECT_FALSE(grid.contains(start.addDays(42)));
}

TEST(DerivedLists, DateRangeListsATimedTaskOnEveryDayItCovers)
{
    // Must come before the local timestamps below, which are meant as Berlin wall-clock times.
    SystemZone system("Europe/Berlin");
    const ToUserLocal sameZone = [](const Timestamp &t) { return t.toLocal(); };
    Task late = dueAt(task("late"), Timestamp::local(2024, 3, 5, 22, 0));
    // 22:00 plus 180 minutes ends at 01:00 on the 6th, so the task covers two days. The 60-minute
    // one ends at 23:00 and stays on the 5th.
    late.durationMinutes = 180;
    Task short_ = dueAt(task("short"), Timestamp::local(2024, 3, 5, 22, 0));
    short_.durationMinutes = 60;
    const Task allDay = dueOn(task("allDay"), {2024, 3, 5});
    // The range runs from the 4th to the 7th, but only the 5th and 6th have tasks and get an
    // entry.
    const TasksByDay range = tasksForDateRange({late, short_, allDay}, {2024, 3, 4}, 4, sameZone);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(idsOf(range.at({2024, 3, 5})), (QStringList{"late", "short", "allDay"}));
    EXPECT_EQ(idsOf(range.at({2024, 3, 6})), QStringList{"late"});
    // A range that begins on the second day still lists the spanning task there.
    const TasksByDay later = tasksForDateRange({late}, {2024, 3, 6}, 1, sameZone);
    EXPECT_EQ(idsOf(later.at({2024, 3, 6})), QStringList{"late"});
}

// An index built from the one before must list exactly what a fresh one lists, whatever the edit.
TEST(DerivedLists, AnIndexLentFromThePreviousListsWhatAFreshOneLists)
{
    SystemZone system("Europe/Berlin");
    const QSet<QString> archived{"old"};
    QList<Task> base;
    // The days run from 3 before today to 5 after, and tasks 9 to 11 fall on the same days as 0 to
    // 2. The factor 7 gives twelve different sort orders that don't follow list order, so sorting
    // within a day is tested as well.
    for (int i = 0; i < 12; ++i)
        base << dueOn(task(QStringLiteral("t%1").arg(i), (i * 7) % 12), kToday.addDays(i % 9 - 3));
    base << dueAt(task("evening", 4), Timestamp::utc(2024, 3, 5, 22, 30)) << task("undated", 3);
    Task shelved = dueOn(task("shelved", 6), kToday);
    shelved.projectId = "old";
    Task lateDeadline = task("late deadline", 8);
    lateDeadline.deadline = Timestamp::utc(2024, 3, 5, 23, 30); // the 5th as stored, the 6th here
    base << shelved << lateDeadline;
    // The edits address tasks by position: 0 to 11 are the generated ones, 12 is the evening task,
    // 13 the undated one. Adding to the base list anywhere but at its end shifts these and changes
    // what the cases test.
    const int shelvedAt = 14;
    const int lateDeadlineAt = 15;

    // The edit changes a copy of the base list in place. A null zoneAfter leaves Berlin in force.
    struct Case {
        const char *what;
        std::function<void(QList<Task> &)> edit;
        const char *zoneAfter = nullptr;
    };
    const QList<Case> cases{
        {"nothing", [](QList<Task> &) {}},
        {"rescheduled into today", [](QList<Task> &l) { l[0].dueDate = kToday.toUtcMidnight(); }},
        {"rescheduled out of the lists",
         [](QList<Task> &l) { l[1].dueDate = kToday.addDays(30).toUtcMidnight(); }},
        {"undated gets a date", [](QList<Task> &l) { l[13] = dueOn(l[13], kToday.addDays(1)); }},
        {"date removed", [](QList<Task> &l) { l[2].dueDate.reset(); }},
        {"completed", [](QList<Task> &l) { l[3].completedAt = Timestamp::utc(2024, 3, 5, 9, 0); }},
        {"moved into an archived project", [](QList<Task> &l) { l[4].projectId = "old"; }},
        {"moved out of an archived project", [&](QList<Task> &l) { l[shelvedAt].projectId = "p"; }},
        // Equal text held apart: the index cannot tell it is the same project without reading it.
        {"the same project id made again",
         [&](QList<Task> &l) { l[shelvedAt].projectId = QString::fromUtf8("old"); }},
        {"the deadline's instant read as local time",
         [&](QList<Task> &l) { l[lateDeadlineAt].deadline = l[lateDeadlineAt].deadline->toLocal(); }},
        {"reordered", [](QList<Task> &l) { l[5].sortOrder = -1; }},
        {"deadline earlier than due", [](QList<Task> &l) { l[6] = withDeadline(l[6], kToday.addDays(-5)); }},
        {"a date-only due becomes timed", [](QList<Task> &l) { l[7].hasDueTime = true; }},
        {"two tasks swap places", [](QList<Task> &l) { std::swap(l[0], l[8]); }},
        {"a task replaced by another at its place",
         [](QList<Task> &l) { l[9] = dueOn(task("new", 2), kToday); }},
        {"one added", [](QList<Task> &l) { l << dueOn(task("added", 1), kToday.addDays(-1)); }},
        {"one removed", [](QList<Task> &l) { l.removeAt(10); }},
        {"the first removed", [](QList<Task> &l) { l.removeFirst(); }},
        {"the last removed", [](QList<Task> &l) { l.removeLast(); }},
        {"one inserted at the front", [](QList<Task> &l) { l.prepend(dueOn(task("first", 4), kToday)); }},
        {"one inserted among the dated",
         [](QList<Task> &l) { l.insert(5, dueOn(task("between", 5), kToday.addDays(2))); }},
        // It has the same dates and order as the task after it: either may be the one added.
        {"an alike task added before another",
         [](QList<Task> &l) {
             // The copy goes in at the original's own position, so the twin comes just before it
             // and differs only in id.
             Task twin = l[3];
             twin.id = "twin";
             l.insert(3, twin);
         }},
        {"two removed apart", [](QList<Task> &l) { l.removeAt(12); l.removeAt(1); }},
        {"one removed and one rescheduled",
         [](QList<Task> &l) {
             // Removing position 2 shifts the rest down, so l[8] is then t9, which moves from
             // three days before today to two.
             l.removeAt(2);
             l[8].dueDate = kToday.addDays(-2).toUtcMidnight();
         }},
        {"an archived project's task removed", [&](QList<Task> &l) { l.removeAt(shelvedAt); }},
        // 23:30 on the 5th in Berlin as stored, and 00:30 on the 6th as a date of its own.
        {"a late evening task added",
         [](QList<Task> &l) { l << dueAt(task("late", 2), Timestamp::utc(2024, 3, 5, 22, 30)); }},
        {"a task added at local midnight",
         [](QList<Task> &l) { l.insert(1, dueAt(task("midnight", 2), Timestamp::utc(2024, 3, 5, 23, 0))); }},
        {"every task rescheduled",
         [](QList<Task> &l) {
             // The undated and deadline-only tasks have no due date to move and stay as they are.
             for (Task &t : l)
                 if (t.dueDate)
                     t.dueDate = t.dueDate->addSeconds(24 * 3600);
         }},
        // The evening task is 23:30 on the 5th in Berlin and 11:30 on the 6th in Auckland.
        {"the zone changed", [](QList<Task> &) {}, "Pacific/Auckland"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, while Berlin is still the zone, so that the last case really
        // changes zone between the two indexes.
        const DatedTaskIndex previous(base, archived);
        (void)previous.today(kToday); // the previous index is in use
        // The base list must stay unchanged, since the previous index and the following cases are
        // built from it.
        QList<Task> edited = base;
        c.edit(edited);
        // Declared outside the if so the new zone lasts through both builds and all the
        // comparisons of this round.
        std::optional<SystemZone> zone;
        if (c.zoneAfter)
            zone.emplace(c.zoneAfter);
        const DatedTaskIndex lent(edited, archived, &previous);
        // Gets the same list and archived set but no earlier index, so it serves as the expected
        // result.
        const DatedTaskIndex fresh(edited, archived);
        EXPECT_EQ(idsOf(lent.today(kToday)), idsOf(fresh.today(kToday)));
        EXPECT_EQ(idsOf(lent.overdue(kToday)), idsOf(fresh.overdue(kToday)));
        EXPECT_EQ(idsOf(lent.on(kToday.addDays(1))), idsOf(fresh.on(kToday.addDays(1))));
        const TasksByDay lentWeek = lent.next7Days(kToday);
        const TasksByDay freshWeek = fresh.next7Days(kToday);
        // The loop below visits only the fresh index's days; comparing sizes is what catches an
        // extra day in the lent one.
        EXPECT_EQ(lentWeek.size(), freshWeek.size());
        // A day missing from the lent week is compared as an empty list, so it shows up as a
        // failed expectation with its date and not as an exception from at().
        for (const auto &[day, tasks] : freshWeek)
            EXPECT_EQ(lentWeek.count(day) ? idsOf(lentWeek.at(day)) : QStringList(), idsOf(tasks))
                << day.toKey().toStdString();
    }
    // The lists carry the edited task itself, not the one the previous index held.
    QList<Task> renamed = base;
    // A title affects neither day nor order, so this is the change that would go unnoticed if the
    // lent index handed out the earlier index's tasks.
    renamed[0].title = "renamed";
    const DatedTaskIndex previous(base, archived);
    const DatedTaskIndex lent(renamed, archived, &previous);
    // Holds a single day, that of the renamed task: three days before today.
    const QList<Task> week = lent.on(LocalDate::of(*base[0].dueDate));
    ASSERT_FALSE(week.isEmpty());
    EXPECT_TRUE(std::any_of(week.begin(), week.end(),
                            [](const Task &t) { return t.title == "renamed"; }));
}

} // namespace
