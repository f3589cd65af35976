#include "app/features/task_views/state/day_rules.h"
#include "app/features/task_views/state/derived_lists.h"

#include "app/core/services/timezone_service.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "tests/support/event_loop.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/today.h"

#include <gtest/gtest.h>

using namespace task_views;
using namespace task_views_testing;
using namespace std::chrono_literals;

namespace {

const char *const kZones[] = {"UTC",           "Asia/Tokyo",        "Pacific/Kiritimati",
                              "America/New_York", "America/Los_Angeles", "Pacific/Pago_Pago",
                              "Australia/Adelaide"};

// A date-only task keeps its day in every zone, whether it came from the server (UTC midnight)
// or was made on this device as a local wall-clock date.
TEST(DayRules, DateOnlyTasksNeverChangeDay)
{
    const LocalDate day(2024, 3, 5);
    for (const char *zone : kZones) {
        SCOPED_TRACE(zone);
        SystemZone system(zone);
        const Task fromServer = dueOn(task("a"), day);
        Task madeHere = task("b");
        madeHere.dueDate = Timestamp::local(2024, 3, 5);
        Task deadlineOnly = task("c");
        deadlineOnly.deadline = day.toUtcMidnight();
        Task localDeadline = task("d");
        localDeadline.deadline = Timestamp::local(2024, 3, 5);

        EXPECT_EQ(taskDueDay(fromServer), day);
        EXPECT_EQ(taskDueDay(madeHere), day);
        EXPECT_EQ(taskAttentionDay(deadlineOnly), day);
        EXPECT_EQ(taskAttentionDay(localDeadline), day);
        EXPECT_EQ(idsOf(tasksForDate({fromServer, madeHere}, day)), (QStringList{"a", "b"}));
    }
}

TEST(DayRules, TimedTasksFallOnTheLocalDayOfTheirInstant)
{
    // 23:30 in New York on 5 March is 04:30 UTC on the 6th.
    const Timestamp instant = Timestamp::utc(2024, 3, 6, 4, 30);
    struct Case {
        const char *zone;
        LocalDate day;
    };
    const Case cases[] = {{"America/New_York", {2024, 3, 5}},
                          {"UTC", {2024, 3, 6}},
                          {"Asia/Tokyo", {2024, 3, 6}},
                          {"Pacific/Pago_Pago", {2024, 3, 5}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        SystemZone system(c.zone);
        EXPECT_EQ(taskDueDay(dueAt(task("t"), instant)), c.day);
    }
}

TEST(DayRules, AttentionDayIsTheEarlierOfDueDayAndDeadline)
{
    SystemZone system("Asia/Tokyo");
    const LocalDate due(2024, 3, 10);
    EXPECT_EQ(taskAttentionDay(task("none")), std::nullopt);
    EXPECT_EQ(taskAttentionDay(dueOn(task("due"), due)), due);
    EXPECT_EQ(taskAttentionDay(withDeadline(dueOn(task("earlier"), due), {2024, 3, 8})),
              LocalDate(2024, 3, 8));
    EXPECT_EQ(taskAttentionDay(withDeadline(dueOn(task("later"), due), {2024, 3, 12})), due);
}

TEST(DayRules, WindowsAroundToday)
{
    SystemZone system("Europe/Berlin");
    const LocalDate today(2024, 3, 5);
    struct Case {
        int offset;
        bool overdue, byToday, tomorrow, within7;
    };
    const Case cases[] = {{-1, true, true, false, false}, {0, false, true, false, true},
                          {1, false, false, true, true},  {7, false, false, false, true},
                          {8, false, false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        const Task t = dueOn(task("t"), today.addDays(c.offset));
        EXPECT_EQ(isOverdue(t, today), c.overdue);
        EXPECT_EQ(isDueByToday(t, today), c.byToday);
        EXPECT_EQ(isDueTomorrow(t, today), c.tomorrow);
        EXPECT_EQ(isWithinNext7Days(t, today), c.within7);
    }
    Task done = dueOn(task("done"), today.addDays(-3));
    done.completedAt = Timestamp::utc(2024, 3, 4);
    EXPECT_FALSE(isOverdue(done, today));
    EXPECT_FALSE(isDueByToday(done, today));
}

// The lists follow the clock: a task due today turns overdue just after local midnight.
TEST(DayRules, AcrossMidnightTodayBecomesOverdue)
{
    SystemZone system("Asia/Tokyo");
    // 23:59:30 on 5 March in Tokyo.
    toolkit::time::FakeTime time(Timestamp::utc(2024, 3, 5, 14, 59, 30));
    const QList<Task> tasks{dueOn(task("due5", 1), {2024, 3, 5}),
                            dueOn(task("due6", 2), {2024, 3, 6})};
    const LocalDate before = toolkit::time::todayLocalDate();
    EXPECT_EQ(before, LocalDate(2024, 3, 5));
    EXPECT_EQ(idsOf(todayTasks(tasks, before, {})), QStringList{"due5"});
    EXPECT_TRUE(overdueTasks(tasks, before, {}).isEmpty());
    EXPECT_EQ(idsOf(tomorrowTasks(tasks, before, {})), QStringList{"due6"});

    time.advance(60s);
    const LocalDate after = toolkit::time::cachedToday();
    EXPECT_EQ(after, LocalDate(2024, 3, 6));
    EXPECT_EQ(idsOf(todayTasks(tasks, after, {})), (QStringList{"due5", "due6"}));
    EXPECT_EQ(idsOf(overdueTasks(tasks, after, {})), QStringList{"due5"});
    EXPECT_TRUE(tomorrowTasks(tasks, after, {}).isEmpty());
}

// On the 23-hour day of the spring change a timed task late in the evening stays on its day,
// and the day after begins at the shifted midnight.
TEST(DayRules, AcrossTheSpringDaylightChange)
{
    SystemZone system("America/New_York");
    // 00:30 EST on 8 March 2026; at 02:00 the clocks go forward to 03:00.
    toolkit::time::FakeTime time(Timestamp::utc(2026, 3, 8, 5, 30));
    const Timestamp lateEvening = Timestamp::local(2026, 3, 8, 23, 30);
    const QList<Task> tasks{dueAt(task("timed", 1), lateEvening),
                            dueOn(task("allDay", 2), {2026, 3, 8}),
                            dueOn(task("next", 3), {2026, 3, 9})};
    EXPECT_EQ(taskDueDay(tasks[0]), LocalDate(2026, 3, 8));
    EXPECT_EQ(idsOf(todayTasks(tasks, toolkit::time::todayLocalDate(), {})),
              (QStringList{"timed", "allDay"}));

    // Midnight of the 9th is 22.5 hours away on this day, not 23.5.
    time.advance(22h + 29min);
    EXPECT_EQ(toolkit::time::todayLocalDate(), LocalDate(2026, 3, 8));
    time.advance(1min + 1s);
    const LocalDate nextDay = toolkit::time::todayLocalDate();
    EXPECT_EQ(nextDay, LocalDate(2026, 3, 9));
    EXPECT_EQ(idsOf(overdueTasks(tasks, nextDay, {})), (QStringList{"timed", "allDay"}));
    EXPECT_EQ(idsOf(todayTasks(tasks, nextDay, {})), (QStringList{"timed", "allDay", "next"}));
}

// The user's zone (the time-zone service) differs from the system's: date-only tasks still
// keep their day; a completion counts as today by the user's zone.
TEST(DayRules, UserZoneDifferentFromSystemZone)
{
    SystemZone system("America/Los_Angeles");
    services::TimezoneService &service = services::TimezoneService::instance();
    service.resetForTesting();
    service.setDetector([] { return std::optional<QString>(QStringLiteral("Asia/Tokyo")); });
    testing_support::runTask(service.init());

    const LocalDate day(2024, 3, 5);
    const ToUserLocal toUser = [](const Timestamp &t) { return services::toLocalTime(t); };
    const QList<Task> tasks{dueOn(task("a"), day), withDeadline(task("b"), day)};
    EXPECT_EQ(taskDueDay(tasks[0]), day);
    EXPECT_EQ(idsOf(tasksForDate(tasks, day)), QStringList{"a"});
    const TasksByDay range = tasksForDateRange(tasks, day.addDays(-1), 3, toUser);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range.begin()->first, day);
    EXPECT_EQ(idsOf(next7DaysTasksByDate(tasks, day, {}).at(day)), (QStringList{"a", "b"}));

    // 20:00 UTC on the 4th is already 05:00 on the 5th in Tokyo.
    Task done = task("done");
    done.completedAt = Timestamp::utc(2024, 3, 4, 20);
    EXPECT_EQ(idsOf(completedTodayTasks({done}, day, {}, toUser)), QStringList{"done"});
    EXPECT_TRUE(completedTodayTasks({done}, day.addDays(-1), {}, toUser).isEmpty());
    service.resetForTesting();
}

} // namespace
