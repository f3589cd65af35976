// What a habit's page derives before drawing: the week strip's seven days across month and year
// ends, before the habit, skipped and partly logged, with their spoken labels and what a tap on
// each does; the streak units and the 30-date window; check-in lines; reminder times in both
// clock forms; the heatmap's columns and shades; the "More" menu; the milestone texts.
#include "app/core/services/timezone_service.h"
#include "app/features/habits/state/habit_page_rules.h"
#include "app/features/habits/state/habit_rules.h"
#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using habits::Habit;
using habits::HabitWeekStripDay;
using habits::WeekStripTap;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Makes a daily habit created at 09:00 local time on the given date. That date depends on the zone
// in force, so tests that read it back set their ZoneGuard before calling this.
Habit habitMade(const LocalDate &created, bool measurable = false, double target = 1)
{
    Habit habit;
    habit.id = QStringLiteral("h");
    habit.title = QStringLiteral("Water");
    habit.scheduleType = QStringLiteral("daily");
    habit.habitKind = measurable ? QStringLiteral("measurable") : QStringLiteral("boolean");
    habit.periodTarget = target;
    habit.createdAt = Timestamp::local(created.year(), created.month(), created.day(), 9);
    return habit;
}

models::HabitDaySummary dayOf(const LocalDate &day, double total, bool complete)
{
    return {day, total, complete};
}

TEST(HabitWeekStrip, SevenDatesOldestFirstAcrossMonthAndYearEnds)
{
    const ZoneGuard zone("UTC");
    // The first cell is today less six days, counted by calendar: from 1 March that is 23 February
    // in a year of 28 days, but 24 February in 2024, which has a 29th.
    struct Case {
        LocalDate today;
        LocalDate first;
    } cases[] = {
        {LocalDate(2026, 3, 1), LocalDate(2026, 2, 23)},
        {LocalDate(2024, 3, 1), LocalDate(2024, 2, 24)}, // a leap February
        {LocalDate(2026, 1, 1), LocalDate(2025, 12, 26)},
    };
    for (const Case &c : cases) {
        const QList<HabitWeekStripDay> days =
            habits::weekStripDays(habitMade(LocalDate(2020, 1, 1)), {}, {}, c.today);
        ASSERT_EQ(days.size(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(days.at(i).date, c.first.addDays(i)) << c.today.toKey().toStdString() << " cell " << i;
            EXPECT_EQ(days.at(i).isToday, i == 6);
        }
    }
    // The strip gives this key as a day's accessible description, and the page's tests look days
    // up by it, so its form must stay as it is.
    EXPECT_EQ(habits::weekStripKey(LocalDate(2026, 1, 5)), "week-strip-2026-1-5") << "no leading zeros";
}

TEST(HabitWeekStrip, AHabitMadeTodayHasSixDaysBeforeItWithoutTaps)
{
    const ZoneGuard zone("UTC");
    const LocalDate today(2026, 1, 15);
    const Habit habit = habitMade(today);
    // Cells 0 to 5 are 9 to 14 January and cell 6 is the 15th, the day of creation itself, which
    // already counts as part of the habit and takes a tap.
    const QList<HabitWeekStripDay> days = habits::weekStripDays(habit, {}, {}, today);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(days.at(i).beforeHabit);
        EXPECT_TRUE(habits::weekStripDayLabel(days.at(i)).endsWith(", before this habit existed"));
        EXPECT_EQ(habits::weekStripTap(habit, days.at(i)).kind, WeekStripTap::Kind::none);
    }
    EXPECT_FALSE(days.at(6).beforeHabit);
    EXPECT_EQ(habits::weekStripDayLabel(days.at(6)), "Thu, Jan 15: not done, tap to check in");
}

// Made on the 15th in Berlin, read on a device now in New York, where that moment was the 14th:
// the habit began on the server's day, for the strip and for a schedule counted from it.
TEST(HabitWeekStrip, TheHabitBeginsOnTheServersDayNotTheDevicesReading)
{
    const ZoneGuard zone("America/New_York");
    Habit habit = habitMade(LocalDate(2026, 1, 15));
    // 00:30 UTC on the 15th is 01:30 in Berlin but 19:30 on the 14th in New York. createdLocalDate
    // carries the server's day and must win over the date read from this moment.
    habit.createdAt = Timestamp::utc(2026, 1, 15, 0, 30);
    habit.createdLocalDate = LocalDate(2026, 1, 15);
    // With the 17th as today in cell 6, cell 4 is the 15th and cell 3 the 14th. Reading createdAt
    // in the device's zone would open cell 3 to taps.
    const QList<HabitWeekStripDay> days = habits::weekStripDays(habit, {}, {}, LocalDate(2026, 1, 17));
    EXPECT_TRUE(days.at(3).beforeHabit) << "the 14th";
    EXPECT_EQ(habits::weekStripTap(habit, days.at(3)).kind, WeekStripTap::Kind::none);
    EXPECT_FALSE(days.at(4).beforeHabit) << "the 15th";

    habit.scheduleType = QStringLiteral("interval_fixed");
    // Every second day counted from the 15th gives the 15th and the 17th. Counted from the 14th,
    // the same schedule would fall on the 16th and all three answers would turn round.
    habit.scheduleInterval = 2;
    EXPECT_TRUE(habits::isScheduledOn(habit, LocalDate(2026, 1, 15)));
    EXPECT_FALSE(habits::isScheduledOn(habit, LocalDate(2026, 1, 16)));
    EXPECT_TRUE(habits::isScheduledOn(habit, LocalDate(2026, 1, 17)));
}

TEST(HabitWeekStrip, EachDayIsReadFromTheHistoryTheSkipsAndTodaysFields)
{
    const ZoneGuard zone("UTC");
    const LocalDate today(2024, 3, 31);
    Habit habit = habitMade(LocalDate(2024, 1, 1), true, 8);
    // The history passed below has no entry for today, so the last cell can get its 3 only from
    // this field.
    habit.todayValue = 3;
    models::HabitCheckin skip;
    skip.skipped = true;
    skip.localDate = today.addDays(-2);
    // A check-in that is not a skip goes in along with the skip, to show that skippedDaysOf leaves
    // it out: the 28th must read "2 logged", not "skipped".
    models::HabitCheckin logged;
    logged.localDate = today.addDays(-3);
    const QList<HabitWeekStripDay> days = habits::weekStripDays(
        habit, {dayOf(today.addDays(-1), 8, true), dayOf(today.addDays(-3), 2, false)},
        habits::skippedDaysOf({skip, logged}), today);
    // The labels show all states in one row: three days without data, then 2 of 8 on the 28th, the
    // skip on the 29th, the full 8 on the 30th and today's 3.
    const QStringList labels = [&] {
        QStringList out;
        for (const HabitWeekStripDay &day : days)
            out << habits::weekStripDayLabel(day);
        return out;
    }();
    EXPECT_EQ(labels, (QStringList{"Mon, Mar 25: not done, tap to check in", "Tue, Mar 26: not done, tap to check in",
                                   "Wed, Mar 27: not done, tap to check in", "Thu, Mar 28: 2 logged, tap to complete",
                                   "Fri, Mar 29: skipped, tap to clear", "Sat, Mar 30: done, tap to clear",
                                   "Sun, Mar 31: 3 logged, tap to complete"}));
}

TEST(HabitWeekStrip, ATapClearsDoneAndSkippedDaysAndFillsAPartDayUpToItsTarget)
{
    const LocalDate today(2026, 1, 15);
    Habit yesNo = habitMade(LocalDate(2025, 1, 1));
    Habit yesNoDone = yesNo;
    yesNoDone.todayValue = 1;
    Habit water = habitMade(LocalDate(2025, 1, 1), true, 8);
    water.todayValue = 3;
    Habit quit = yesNo;
    quit.goalDirection = QStringLiteral("at_most");
    // Builds a cell by hand, so the tap rules are tested apart from history and zone. The flags
    // are set freely, which allows a day with 9 logged that is not marked done.
    const auto day = [&](int back, double value = 0, bool done = false, bool skipped = false) {
        HabitWeekStripDay d;
        d.date = today.addDays(-back);
        d.isToday = back == 0;
        d.value = value;
        d.done = done;
        d.skipped = skipped;
        return d;
    };
    // A past measurable day is filled in one go: 8 less 3 gives an amount of 5 and completes it.
    // Today's tap is one more step and carries no amount. At 9 of 8 nothing is lacking, so the
    // amount stays empty rather than -1. A quit habit's tap logs, but completes nothing.
    struct Case {
        const char *what;
        Habit habit;
        HabitWeekStripDay day;
        WeekStripTap::Kind kind;
        std::optional<double> amount;
        bool completes;
    } cases[] = {
        {"today, yes/no done", yesNoDone, day(0, 1, true), WeekStripTap::Kind::clear, {}, false},
        {"today, yes/no open", yesNo, day(0), WeekStripTap::Kind::checkIn, {}, true},
        {"today, measurable 3 of 8: one more", water, day(0, 3), WeekStripTap::Kind::checkIn, {}, false},
        {"a done day", yesNo, day(2, 1, true), WeekStripTap::Kind::clear, {}, false},
        {"a skipped day", yesNo, day(2, 0, false, true), WeekStripTap::Kind::clear, {}, false},
        {"a measurable day at 3 of 8", water, day(2, 3), WeekStripTap::Kind::checkIn, 5.0, true},
        {"a measurable day past its target, not done", water, day(2, 9), WeekStripTap::Kind::checkIn, {}, true},
        {"a quit habit's day", quit, day(2), WeekStripTap::Kind::checkIn, {}, false},
    };
    for (const Case &c : cases) {
        const WeekStripTap tap = habits::weekStripTap(c.habit, c.day);
        EXPECT_EQ(tap.kind, c.kind) << c.what;
        EXPECT_EQ(tap.amount, c.amount) << c.what;
        EXPECT_EQ(tap.completes, c.completes) << c.what;
    }
}

TEST(HabitWeekStrip, AnUnscheduledWeekdayIsOnlyFainter)
{
    const ZoneGuard zone("UTC");
    Habit weekdays = habitMade(LocalDate(2025, 1, 1));
    weekdays.scheduleType = QStringLiteral("weekdays");
    weekdays.scheduledWeekdays = QList<qint64>{1, 2, 3, 4, 5};
    // Sunday as today puts Saturday in cell 5 and Friday in cell 4, one on each side of the
    // schedule. The Saturday keeps its tap and the usual label; only notScheduled differs.
    const LocalDate sunday(2026, 1, 18);
    const QList<HabitWeekStripDay> days = habits::weekStripDays(weekdays, {}, {}, sunday);
    EXPECT_TRUE(days.at(5).notScheduled) << "Saturday";
    EXPECT_FALSE(days.at(4).notScheduled) << "Friday";
    EXPECT_EQ(habits::weekStripTap(weekdays, days.at(5)).kind, WeekStripTap::Kind::checkIn);
    EXPECT_EQ(habits::weekStripDayLabel(days.at(5)), "Sat, Jan 17: not done, tap to check in");
}

TEST(HabitStreakTiles, UnitsAndTheThirtyDatesOfTheLastThirtyDays)
{
    // Only 1 takes the singular; 0 goes with the plural.
    EXPECT_EQ(habits::streakUnit(QStringLiteral("day"), 1), "day");
    EXPECT_EQ(habits::streakUnit(QStringLiteral("day"), 0), "days");
    EXPECT_EQ(habits::streakUnit(QStringLiteral("week"), 2), "weeks");

    const LocalDate today(2026, 3, 10);
    // Today counts as the first of the thirty dates, so 29 days back is the last one in and 30 is
    // out. Tomorrow, at -1, is out as well, and an incomplete day does not count at any distance.
    struct Case {
        int back;
        bool complete;
        int counted;
    } cases[] = {{0, true, 1}, {29, true, 1}, {30, true, 0}, {31, true, 0}, {3, false, 0}, {-1, true, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(habits::completedInLastThirtyDays({dayOf(today.addDays(-c.back), 1, c.complete)}, today), c.counted)
            << c.back << " days back";
}

TEST(HabitMilestoneText, AYearOfDaysAHundredAndTheRest)
{
    const QString title = QStringLiteral("Read");
    // The wording for a year belongs to 365 days only; 365 weeks fall through to the general line,
    // so both the number and the unit must be looked at.
    EXPECT_EQ(habits::streakMilestoneText(365, QStringLiteral("day"), title), "A full year of Read, 365 days");
    EXPECT_EQ(habits::streakMilestoneText(365, QStringLiteral("week"), title), "365-week streak on Read, keep it going");
    EXPECT_EQ(habits::streakMilestoneText(100, QStringLiteral("day"), title), "100-day streak on Read, quite the run");
    EXPECT_EQ(habits::streakMilestoneText(7, QStringLiteral("day"), title), "7-day streak on Read, keep it going");
}

TEST(HabitCheckinLines, SkippedAmountsAndDone)
{
    Habit water = habitMade(LocalDate(2025, 1, 1), true, 8);
    // The spaces around the unit must go, otherwise the line would read "+2  glasses " with gaps.
    water.unit = QStringLiteral(" glasses ");
    Habit bare = water;
    bare.unit = std::nullopt;
    const Habit yesNo = habitMade(LocalDate(2025, 1, 1));
    models::HabitCheckin two;
    two.value = 2;
    // The skip is a copy that still has the value 2, so the last check shows that being skipped is
    // looked at before the amount.
    models::HabitCheckin skipped = two;
    skipped.skipped = true;
    EXPECT_EQ(habits::checkinLineText(water, two), "+2 glasses");
    EXPECT_EQ(habits::checkinLineText(bare, two), "+2");
    // A yes/no habit says "Done" whatever its value is, even 2 as here.
    EXPECT_EQ(habits::checkinLineText(yesNo, two), "Done");
    EXPECT_EQ(habits::checkinLineText(water, skipped), "Skipped");
}

TEST(HabitReminderTimes, PartsThatCannotBeReadCountAsZeroInBothClockForms)
{
    // Each part is read alone: seconds are dropped, "9" has no minutes and gives 9:00, and in
    // "xx:15:00" the unreadable hour becomes 0 while the 15 is kept.
    struct Case {
        const char *stored;
        habits::ReminderClock clock;
    } cases[] = {{"07:05:00", {7, 5}}, {"21:30", {21, 30}}, {"9", {9, 0}}, {"xx:15:00", {0, 15}}, {"", {0, 0}}};
    for (const Case &c : cases)
        EXPECT_EQ(habits::parseReminderTime(QString::fromLatin1(c.stored)), c.clock) << c.stored;
    // The clock form is set for the whole process, not for this test. The nullopt at the end takes
    // the choice back; without it, later tests would run with the 12-hour form.
    services::setUse24HourClock(true);
    EXPECT_EQ(habits::reminderTimeLabel(QStringLiteral("07:05:00")), "07:05");
    services::setUse24HourClock(false);
    EXPECT_EQ(habits::reminderTimeLabel(QStringLiteral("07:05:00")), "7:05 AM");
    services::setUse24HourClock(std::nullopt);
}

TEST(HabitHistoryGrid, ColumnsByWidthStartOnAMondayAndShadeByTheRatio)
{
    // The width decides between two limits: 40 is too narrow yet still gets 6 columns, and 2000
    // stops at 26. Between them, 176 fits exactly 10, since ten times 18 needs one gap of 4 less.
    EXPECT_EQ(habits::historyGridColumns(40), 6);
    EXPECT_EQ(habits::historyGridColumns(10 * 18 - 4), 10);
    EXPECT_EQ(habits::historyGridColumns(2000), 26);
    const LocalDate wednesday(2026, 1, 14);
    // Six columns hold 42 days. They begin on Monday 8 December 2025 and end on Sunday 18 January,
    // so the last column includes days after the Wednesday given.
    const LocalDate start = habits::historyGridStart(wednesday, 6);
    EXPECT_EQ(start.weekday(), 1);
    EXPECT_EQ(start.addDays(6 * 7 - 1), LocalDate(2026, 1, 18)) << "the last column ends on this week's Sunday";

    // The shade follows total against target and stops rising: 20 of 8 looks like 7 of 8. A target
    // of 0 gives shade 1 instead of a division, and a total that is not a number gives 0.
    struct Case {
        double total;
        double target;
        int shade;
    } cases[] = {{2, 8, 0}, {3, 8, 1}, {7, 8, 2}, {20, 8, 2}, {1, 0, 1}, {std::nan(""), 8, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(habits::historyGridShade(c.total, c.target, 4), c.shade) << c.total << " of " << c.target;
    models::HabitDaySummary complete{wednesday, 8, true};
    // The summary is passed as a pointer because a date may have none; null gives "no data", which
    // is not the same as a total of 0.
    EXPECT_EQ(habits::historyGridDayLabel(wednesday, nullptr), "Wed, Jan 14 · no data");
    EXPECT_TRUE(habits::historyGridDayLabel(wednesday, &complete).endsWith(" · 8 ✓"));
}

TEST(HabitMenu, ResetOnlyWithAValueTodayAndArchiveOrUnarchive)
{
    // Reduces the menu to its keys in order, so each comparison checks both which entries are
    // there and how they follow each other.
    const auto keys = [](const Habit &habit) {
        QStringList out;
        for (const habits::HabitMenuEntry &entry : habits::habitMenuEntries(habit))
            out << entry.key;
        return out;
    };
    Habit open = habitMade(LocalDate(2025, 1, 1));
    Habit skipped = open;
    skipped.todaySkipped = true;
    // The value is present but 0. Whether "reset" appears depends on an amount above zero, not on
    // the field being set.
    skipped.todayValue = 0;
    Habit logged = open;
    logged.todayValue = 2;
    Habit archived = open;
    // Any archivedAt swaps "archive" for "unarchive" in the same place; the two are not offered
    // together.
    archived.archivedAt = Timestamp::utc(2026, 1, 1);
    EXPECT_EQ(keys(open), (QStringList{"archive", "delete"}));
    EXPECT_EQ(keys(skipped), (QStringList{"archive", "delete"})) << "a skip is nothing logged";
    EXPECT_EQ(keys(logged), (QStringList{"reset", "archive", "delete"}));
    EXPECT_EQ(keys(archived), (QStringList{"unarchive", "delete"}));
    EXPECT_TRUE(habits::habitMenuEntries(open).last().destructive);
}

} // namespace
