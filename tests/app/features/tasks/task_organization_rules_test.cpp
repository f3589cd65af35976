/*
 * Exercises the rules behind moving, reordering and rescheduling tasks with plain values, without
 * a server or a window. Small builders make the tasks, most tests walk a table of cases in one
 * loop, and idsOf reduces result lists to ids so that a mismatch prints readably. Together the
 * tests cover sort values, the order in a target list, placement fields, drop positions, due dates
 * and the deadline text. Mind what nullopt means in each rule: no change for a move or a
 * placement, no message for a notice, but the inbox when it is the target of targetListOrder.
 */
#include "app/features/tasks/state/task_organization.h"

#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

namespace {

using models::Task;
using toolkit::json::Json;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;
using namespace tasks;

// Other fields keep their defaults, so a task made without a project has no area either and counts
// as an open inbox task.
Task task(const QString &id, qint64 sortOrder, std::optional<QString> projectId = {})
{
    Task t;
    t.id = id;
    t.sortOrder = sortOrder;
    t.projectId = std::move(projectId);
    return t;
}

// Keeps the order of the list, because that order is what the callers compare.
QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &t : tasks)
        ids.push_back(t.id);
    return ids;
}

// Without spread the given values are sorted and handed out again, and a value that is not above
// its predecessor is raised to one more: 5, 3, 3 sorts to 3, 3, 5 and becomes 3, 4, 5. Raising can
// ripple, as 1, 1, 2 ends as 1, 2, 3. With spread the old values are ignored and their count alone
// decides: four entries give 0, 1000, 2000, 3000.
TEST(SortOrders, ReorderKeepsTheListsValuesAndAMoveSpreadsThem)
{
    struct Case {
        QList<qint64> orders;
        bool spread;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {{5, 3, 3}, false, {3, 4, 5}},
        {{7, 7, 7}, false, {7, 8, 9}},
        {{30, 10, 20}, false, {10, 20, 30}},
        {{1, 1, 2}, false, {1, 2, 3}},
        {{}, false, {}},
        {{10, 20, 5, 1}, true, {0, 1000, 2000, 3000}},
        {{}, true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(spreadSortOrders(c.orders, c.spread), c.expected)
            << ::testing::PrintToString(c.orders) << " spread " << c.spread;
}

// Open tasks of the target come first by sort order, a 10, child 15, b 20, then the moved ones by
// their own order, m1 2, m2 9. For the inbox, m2 is already there among the active tasks, yet it
// must appear once, and after the task that stays.
TEST(TargetListOrder, MovedTasksLandAfterTheTargetsOpenTasks)
{
    // Sort order 0 would put this task first if completed tasks were counted.
    Task done = task("done", 0, QStringLiteral("p"));
    done.completedAt = Timestamp::utc(2024, 1, 1);
    Task inArea = task("area", 1);
    inArea.areaId = QStringLiteral("a");
    // Its parent is b, yet it sorts by its own 15 and so lands ahead of b, not below it.
    Task child = task("child", 15, QStringLiteral("p"));
    child.parentId = QStringLiteral("b");
    const QList<Task> active{task("b", 20, QStringLiteral("p")), done, task("a", 10, QStringLiteral("p")),
                             child, task("other", 5, QStringLiteral("q")), inArea, task("inbox", 3),
                             task("m2", 9), task("m1", 2, QStringLiteral("q"))};
    // Listed against their sort orders, so the result shows that the moved tasks are sorted and
    // not taken as given.
    const QList<Task> moved{task("m2", 9), task("m1", 2, QStringLiteral("q"))};

    EXPECT_EQ(idsOf(targetListOrder(moved, QStringLiteral("p"), active)),
              QStringList({"a", "child", "b", "m1", "m2"}));
    // The inbox holds tasks with neither an area nor a project.
    EXPECT_EQ(idsOf(targetListOrder(moved, std::nullopt, active)),
              QStringList({"inbox", "m1", "m2"}));
}

// A placement has three states: nullopt leaves the record's location alone, a null string means
// the inbox, and an id names a project. Whenever a placement is given the area is cleared, even if
// the project stays the same, while the section survives just in that case, since a section
// belongs to one project.
TEST(ApplyPlacementToJson, ClearsTheSectionOnlyWhenTheProjectChanges)
{
    struct Case {
        const char *name;
        bool clearSection;
        tasks::Placement placement;
        Json expected;
    };
    const Json record = Json::parse(R"({"id": "t", "project_id": "p", "section_id": "s", "area_id": "a"})");
    const Case cases[] = {
        {"same project", false, QStringLiteral("p"),
         Json::parse(R"({"id": "t", "project_id": "p", "section_id": "s", "area_id": null})")},
        {"other project", false, QStringLiteral("q"),
         Json::parse(R"({"id": "t", "project_id": "q", "section_id": null, "area_id": null})")},
        {"inbox", false, QString(),
         Json::parse(R"({"id": "t", "project_id": null, "section_id": null, "area_id": null})")},
        {"no placement", false, std::nullopt, record},
        {"clear section only", true, std::nullopt,
         Json::parse(R"({"id": "t", "project_id": "p", "section_id": null, "area_id": "a"})")},
    };
    for (const Case &c : cases) {
        // applyPlacementToJson edits its argument in place, so each case needs a fresh copy of the
        // record.
        Json changed = record;
        applyPlacementToJson(changed, c.clearSection, c.placement);
        EXPECT_EQ(changed, c.expected) << c.name;
    }
}

// The index is a gap in the list as it stands before the task is taken out. Moving a to 3 means
// the gap above d; once a has left, that gap is at 2, which gives b, c, a, d. Indexes beyond
// either end are clamped, so 99 means last and -5 means first.
TEST(MoveTaskToIndex, AccountsForTheTaskLeavingItsPlace)
{
    const QList<Task> list{task("a", 0), task("b", 1), task("c", 2), task("d", 3)};
    struct Case {
        const char *id;
        qsizetype index;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"b", 1, std::nullopt},          // its own place
        {"b", 2, std::nullopt},          // just below itself: the same place
        {"a", 3, QStringList({"b", "c", "a", "d"})},
        {"d", 0, QStringList({"d", "a", "b", "c"})},
        {"a", 99, QStringList({"b", "c", "d", "a"})},
        {"c", -5, QStringList({"c", "a", "b", "d"})},
        {"missing", 0, std::nullopt},
    };
    for (const Case &c : cases) {
        // The task is found by its id; the sort order 0 given here differs from that of most list
        // entries.
        const std::optional<QList<Task>> moved = moveTaskToIndex(task(c.id, 0), c.index, list);
        ASSERT_EQ(moved.has_value(), c.expected.has_value()) << c.id << " to " << c.index;
        if (moved) {
            EXPECT_EQ(idsOf(*moved), *c.expected) << c.id << " to " << c.index;
        }
    }
}

// A drop on a day keeps the time of a timed task and the calendar day of a date-only one, also
// east of UTC where local midnight is the previous UTC day.
TEST(DueDateOnDay, KeepsTimeOfDayAndCalendarDay)
{
    // Has to precede the local timestamps below, which are read in this zone. Midnight of 20 March
    // in Tokyo is 15:00 UTC on 19 March, so taking the day from UTC would be one day off.
    ZoneGuard zone("Asia/Tokyo");
    const LocalDate day(2024, 3, 20);
    Task timed = task("t", 0);
    // The 30 seconds are there to be dropped: the moved time is 18:45 sharp.
    timed.dueDate = Timestamp::local(2024, 3, 14, 18, 45, 30);
    timed.hasDueTime = true;
    const Timestamp movedTimed = dueDateOnDay(timed, day);
    EXPECT_EQ(movedTimed, Timestamp::local(2024, 3, 20, 18, 45));

    Task dateOnly = task("d", 0);
    // A date-only due date starts here as UTC midnight but comes back from dueDateOnDay as local
    // midnight; taskDueDay must still read the intended day from it.
    dateOnly.dueDate = LocalDate(2024, 3, 14).toUtcMidnight();
    Task moved = dateOnly;
    moved.dueDate = dueDateOnDay(dateOnly, day);
    EXPECT_EQ(*moved.dueDate, Timestamp::local(2024, 3, 20));
    EXPECT_EQ(models::taskDueDay(moved, [](const Timestamp &t) { return LocalDate::of(t.toLocal()); }),
              day);
    // Without a date a timed flag alone gives midnight.
    Task flagOnly = task("f", 0);
    flagOnly.hasDueTime = true;
    EXPECT_EQ(dueDateOnDay(flagOnly, day), Timestamp::local(2024, 3, 20));
}

// A notice appears when the deadline falls before the new day, or when there is no new day at all.
// Its wording depends on the distance from today: 7 March is three days ahead and is named by its
// weekday, 1 April is four weeks ahead and gets a date.
TEST(DeadlineNotice, SaysWhyTheTaskStaysWhereItShows)
{
    const LocalDate today(2024, 3, 4); // a Monday
    struct Case {
        const char *name;
        std::optional<LocalDate> deadline;
        std::optional<LocalDate> newDay;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"no deadline", std::nullopt, LocalDate(2024, 3, 9), std::nullopt},
        {"new day before the deadline", LocalDate(2024, 3, 9), LocalDate(2024, 3, 8), std::nullopt},
        {"new day on the deadline", LocalDate(2024, 3, 9), LocalDate(2024, 3, 9), std::nullopt},
        {"deadline passed", LocalDate(2024, 3, 1), LocalDate(2024, 3, 9),
         QStringLiteral("Its deadline has passed, so it stays in Overdue.")},
        {"deadline today", today, LocalDate(2024, 3, 9),
         QStringLiteral("Still due by its deadline today.")},
        {"deadline tomorrow", LocalDate(2024, 3, 5), LocalDate(2024, 3, 9),
         QStringLiteral("Still due by its deadline tomorrow.")},
        {"deadline this week", LocalDate(2024, 3, 7), LocalDate(2024, 3, 9),
         QStringLiteral("Still due by its deadline on Thursday.")},
        {"no new day", LocalDate(2024, 3, 7), std::nullopt,
         QStringLiteral("Still due by its deadline on Thursday.")},
        {"deadline far ahead", LocalDate(2024, 4, 1), LocalDate(2024, 4, 9),
         QStringLiteral("Still due by its deadline on Apr 1.")},
    };
    for (const Case &c : cases) {
        Task t = task("t", 0);
        if (c.deadline)
            t.deadline = c.deadline->toUtcMidnight();
        EXPECT_EQ(deadlineNotice(t, c.newDay, today), c.expected) << c.name;
    }
}

} // namespace
