// The habit rules on their own: schedule texts, scheduled days counted in calendar dates under
// zones with short days, the local values after a check-in or a reset, the due list, and the
// milestones a streak crosses.
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

namespace {

using habits::Habit;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Fills only the id and the schedule fields, so whatever a test leaves unset keeps the defaults of
// Habit. An omitted weekday list stays nullopt, which is not the same value as an empty list; the
// schedule text cases pass both.
Habit habitOf(const char *schedule, std::optional<qint64> interval = {},
              std::optional<QList<qint64>> weekdays = {})
{
    Habit habit;
    habit.id = QStringLiteral("h");
    habit.scheduleType = QString::fromLatin1(schedule);
    habit.scheduleInterval = interval;
    habit.scheduledWeekdays = std::move(weekdays);
    return habit;
}

TEST(HabitScheduleText, EachScheduleReadsAsItsRule)
{
    Habit perWeek = habitOf("times_per_period");
    perWeek.periodTarget = 3;
    perWeek.period = QStringLiteral("week");
    Habit perMonth = perWeek;
    // A fractional target keeps its fraction in the text, while the whole target 3 reads "3×"
    // without decimals.
    perMonth.periodTarget = 2.5;
    perMonth.period = QStringLiteral("month");
    Habit perDay = perWeek;
    perDay.period = QStringLiteral("day");
    // Weekdays run from 1 for Monday to 7 for Sunday. The list 5, 1, 3 comes out in week order,
    // and the out-of-range 0 and 9 read as the nearest ends, Mon and Sun, not wrapped round the
    // week.
    struct Case {
        Habit habit;
        const char *text;
    } cases[] = {
        {perWeek, "3× / week"},
        {perMonth, "2.5× / month"},
        {perDay, "3× / day"},
        {habitOf("weekdays", {}, QList<qint64>{1, 2, 3, 4, 5, 6, 7}), "Daily"},
        {habitOf("weekdays", {}, QList<qint64>{}), "Weekdays"},
        {habitOf("weekdays"), "Weekdays"},
        {habitOf("weekdays", {}, QList<qint64>{5, 1, 3}), "Mon · Wed · Fri"},
        {habitOf("weekdays", {}, QList<qint64>{0, 9}), "Mon · Sun"},
        {habitOf("interval_fixed", 1), "Daily"},
        {habitOf("interval_fixed", 2), "Every 2 days"},
        {habitOf("interval_after_completion", 1), "Every day after the last check-in"},
        {habitOf("interval_after_completion", 3), "Every 3 days after the last check-in"},
        {habitOf("daily"), "Daily"},
    };
    // The std::string on the left makes this a comparison of characters; two plain char pointers
    // would be compared by address.
    for (const Case &c : cases)
        EXPECT_EQ(habits::habitScheduleText(c.habit).toStdString(), c.text);
}

// Made late on the day before a 23-hour day: due two calendar dates later, though fewer than 48
// hours lie between the creation and that day's midnight.
TEST(HabitScheduledOn, FixedIntervalsCountCalendarDatesAcrossShortDays)
{
    // Both creations are 00:30 local time: 23:30 UTC on 29 March is already 30 March in Berlin,
    // and 05:30 UTC on 9 March is 9 March in New York. With interval 2 the due dates are 1 April
    // and 11 March. Only 23.5 + 23 = 46.5 hours lie between, so dividing hours by 24 would give
    // one day and miss them.
    struct Case {
        const char *zone;
        Timestamp created;
        LocalDate due;
        LocalDate notDue;
    } cases[] = {
        {"Europe/Berlin", Timestamp::utc(2024, 3, 29, 23, 30), LocalDate(2024, 4, 1), LocalDate(2024, 3, 31)},
        {"America/New_York", Timestamp::utc(2024, 3, 9, 5, 30), LocalDate(2024, 3, 11), LocalDate(2024, 3, 10)},
    };
    for (const Case &c : cases) {
        // The zone has to be in place before the checks, because the local date of the creation
        // depends on it.
        const ZoneGuard zone(c.zone);
        Habit habit = habitOf("interval_fixed", 2);
        habit.createdAt = c.created;
        EXPECT_TRUE(habits::isScheduledOn(habit, c.due)) << c.zone;
        EXPECT_FALSE(habits::isScheduledOn(habit, c.notDue)) << c.zone;
        // Two days before the creation is also a whole multiple of the interval, so a remainder
        // test alone would accept it; the creation date must be a lower bound.
        EXPECT_FALSE(habits::isScheduledOn(habit, LocalDate::of(c.created.toLocal()).addDays(-2)))
            << "before its creation";
    }
    Habit every3 = habitOf("interval_fixed", 3);
    every3.createdAt = Timestamp::local(2024, 5, 10, 9);
    EXPECT_TRUE(habits::isScheduledOn(every3, LocalDate(2024, 5, 10))) << "created today";
    EXPECT_FALSE(habits::isScheduledOn(every3, LocalDate(2024, 5, 11)));
    EXPECT_TRUE(habits::isScheduledOn(every3, LocalDate(2024, 5, 13)));
    // This date is a Monday, yet a weekdays habit without its list is not scheduled on it.
    EXPECT_FALSE(habits::isScheduledOn(habitOf("weekdays"), LocalDate(2024, 5, 13)));
}

TEST(HabitLocalValues, ACheckInAndAResetMoveTodayAndThePeriod)
{
    Habit simple;
    simple.todayValue = 0;
    simple.periodValue = 0;
    simple.isExpectedToday = true;
    simple.todaySkipped = true;
    // A check-in without an amount adds 1. Over the two calls todayValue goes 0, 1, 2, while
    // periodValue goes 0, 1, 1.
    const Habit once = habits::withCheckin(simple, std::nullopt);
    const Habit twice = habits::withCheckin(once, std::nullopt);
    EXPECT_EQ(twice.todayValue, 2.0);
    EXPECT_EQ(twice.periodValue, 1.0) << "a yes/no day counts once";
    EXPECT_EQ(twice.isExpectedToday, false);
    EXPECT_EQ(once.todaySkipped, false) << "a check-in after a skip lifts the skip";

    Habit measured;
    measured.habitKind = QStringLiteral("measurable");
    // Taking today's 3 out of the period's 2 would leave -1, so the result is held at 0.
    measured.todayValue = 3;
    measured.periodValue = 2;
    measured.periodTarget = 8;
    const Habit reset = habits::withTodayReset(measured, LocalDate(2024, 5, 10));
    EXPECT_EQ(reset.periodValue, 0.0) << "never below 0";
    EXPECT_EQ(reset.todayValue, 0.0);
    EXPECT_EQ(reset.isExpectedToday, true);

    Habit quit;
    // For an at_most habit the period counts as complete while its value does not exceed the
    // target: 4.5 + 0.5 = 5 still passes, and the next 0.5 makes 5.5 and fails.
    quit.goalDirection = QStringLiteral("at_most");
    quit.habitKind = QStringLiteral("measurable");
    quit.periodTarget = 5;
    quit.periodValue = 4.5;
    quit.todayValue = 4.5;
    const Habit atLimit = habits::withCheckin(quit, 0.5);
    EXPECT_EQ(atLimit.periodComplete, true) << "5 is not above 5";
    EXPECT_EQ(habits::withCheckin(atLimit, 0.5).periodComplete, false);
}

TEST(HabitDueToday, ExpectedOrKeptActiveHabitsAndTheTodayGate)
{
    Habit walk;
    walk.id = QStringLiteral("walk");
    walk.isExpectedToday = true;
    Habit read = walk;
    read.id = QStringLiteral("read");
    read.isExpectedToday = false;
    Habit archived = walk;
    archived.id = QStringLiteral("old");
    archived.archivedAt = Timestamp::utc(2026, 1, 1);
    Habit unknown = walk;
    unknown.id = QStringLiteral("unknown");
    // An expectation without a value does not count as due.
    unknown.isExpectedToday.reset();

    const QList<Habit> due = habits::habitsDueToday({walk, read, archived, unknown});
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due.first().id, QStringLiteral("walk"));
    // The second argument names habits to keep by id, so "read" is returned although it is not
    // expected today.
    EXPECT_EQ(habits::habitsDueToday({walk, read}, {QStringLiteral("read")}).size(), 2)
        << "a habit just completed stays while its row leaves";
    EXPECT_TRUE(habits::showHabitsInToday(true, due));
    EXPECT_FALSE(habits::showHabitsInToday(false, due)) << "tracking off";
    EXPECT_FALSE(habits::showHabitsInToday(true, {})) << "nothing due";
}

TEST(HabitStreakMilestones, TheLowestMilestoneCrossedIsAnnounced)
{
    // A milestone is crossed when the streak was below it before and has reached it after. From 6
    // to 7 gives 7, from 7 to 8 gives nothing because 7 was reached earlier, and a falling streak
    // such as 5 to 2 gives nothing.
    struct Case {
        qint64 before;
        qint64 after;
        std::optional<int> milestone;
    } cases[] = {{6, 7, 7}, {6, 15, 7}, {7, 8, std::nullopt}, {0, 3, 3}, {364, 400, 365}, {5, 2, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(habits::streakMilestoneCrossed(c.before, c.after), c.milestone) << c.before << "→" << c.after;
}

} // namespace
