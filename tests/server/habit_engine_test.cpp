// The habit day engine on its own: instants to local dates across clock changes and odd offsets,
// interval schedules counted in calendar dates, weeks from either start, months through leap
// days, completion, expectation and the streaks of each habit shape.
#include "server/habits/habit_engine.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::habit_engine {
namespace {

using namespace server::habits;

// EXPECT is used because ASSERT can't return from a function with a result. A key that won't parse
// marks the test failed, prints the key and carries on with a default Day.
Day day(const char *key)
{
    const std::optional<Day> parsed = parseDay(key);
    EXPECT_TRUE(parsed) << key;
    return parsed.value_or(Day{});
}

// The trailing Z in the text makes Qt read it as UTC. Without it Qt::ISODate gives the machine's
// local time, and the expected dates would depend on where the tests run.
std::int64_t instant(const char *isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toMSecsSinceEpoch();
}

std::string localKey(const char *isoUtc, const char *zone)
{
    // Runs the whole path under test: text to milliseconds, milliseconds and zone to a Day, Day to
    // its key. The zone names are looked up in the time zone data Qt finds, so the expected dates
    // need data that knows these zones.
    return dayKey(localDateAt(instant(isoUtc), QTimeZone(QByteArray(zone))));
}

// One instant in UTC and the date a calendar on the wall of that zone shows then. Many rows come
// in pairs one second apart, so that both the last moment of a day and the first of the next are
// pinned.
struct ZoneCase {
    const char *zone;
    const char *instantUtc;
    const char *localDate;
};

// Instants just either side of each zone's odd transition or offset.
const ZoneCase zoneCases[] = {
    // 23-hour days.
    {"Europe/Berlin", "2024-03-30T23:30:00Z", "2024-03-31"},
    {"Europe/Berlin", "2024-03-31T21:59:59Z", "2024-03-31"},
    {"Europe/Berlin", "2024-03-31T22:00:00Z", "2024-04-01"},
    {"America/New_York", "2024-03-10T04:59:59Z", "2024-03-09"},
    {"America/New_York", "2024-03-10T05:00:00Z", "2024-03-10"},
    {"America/New_York", "2024-03-11T03:59:59Z", "2024-03-10"},
    // 02:30 and 01:30 twice: both instants are on one date.
    {"Europe/Berlin", "2024-10-27T00:30:00Z", "2024-10-27"},
    {"Europe/Berlin", "2024-10-27T01:30:00Z", "2024-10-27"},
    {"America/New_York", "2024-11-03T05:30:00Z", "2024-11-03"},
    {"America/New_York", "2024-11-03T06:30:00Z", "2024-11-03"},
    // No local midnight: the day begins at 01:00.
    {"America/Santiago", "2024-09-08T03:59:59Z", "2024-09-07"},
    {"America/Santiago", "2024-09-08T04:00:00Z", "2024-09-08"},
    {"America/Havana", "2024-03-10T04:59:59Z", "2024-03-09"},
    {"America/Havana", "2024-03-10T05:00:00Z", "2024-03-10"},
    // A day ahead of and behind UTC at the same instant.
    {"Pacific/Kiritimati", "2024-06-01T10:00:00Z", "2024-06-02"},
    {"Pacific/Pago_Pago", "2024-06-01T10:00:00Z", "2024-05-31"},
    // Quarter-hour offset, half-hour clock change.
    {"Asia/Kathmandu", "2024-06-01T18:14:59Z", "2024-06-01"},
    {"Asia/Kathmandu", "2024-06-01T18:15:00Z", "2024-06-02"},
    {"Australia/Lord_Howe", "2024-10-05T13:29:59Z", "2024-10-05"},
    {"Australia/Lord_Howe", "2024-10-05T13:30:00Z", "2024-10-06"},
    {"Australia/Lord_Howe", "2024-10-06T12:59:59Z", "2024-10-06"},
    {"Australia/Lord_Howe", "2024-10-06T13:00:00Z", "2024-10-07"},
};

TEST(HabitEngineZones, InstantsFallOnTheirLocalDate)
{
    for (const ZoneCase &c : zoneCases)
        EXPECT_EQ(localKey(c.instantUtc, c.zone), c.localDate) << c.zone << " " << c.instantUtc;
}

TEST(HabitEngineDays, DayKeysAreStrictCalendarDates)
{
    // Covers dates the calendar lacks, an unpadded month, trailing text, missing dashes, an empty
    // key and letters. Each must give no value instead of being rolled over to a nearby date, as
    // 02-30 to 03-01.
    for (const char *bad : {"2024-02-30", "2023-02-29", "2024-13-01", "2024-1-01", "2024-01-01T00",
                            "20240101", "", "abcd-ef-gh"})
        EXPECT_FALSE(parseDay(bad)) << bad;
    // Parsing and writing back must give the same text, since keys are compared as strings
    // throughout these tests.
    for (const char *good : {"2024-02-29", "2028-02-29", "2026-12-31"})
        EXPECT_EQ(dayKey(day(good)), good);
}

// The type is a parameter because both interval schedules use the same two inputs: the step n and
// the creation date.
HabitRule everyNDays(const char *type, int n, const char *created)
{
    HabitRule rule;
    rule.scheduleType = type;
    rule.interval = n;
    rule.created = day(created);
    return rule;
}

// A habit made late on the day before a 23-hour day is due two calendar dates later, though
// fewer than 48 hours have passed between the two local midnights' instants.
TEST(HabitEngineSchedule, FixedIntervalsCountCalendarDatesAcrossShortDays)
{
    struct Case {
        const char *zone;
        const char *createdUtc;
        const char *todayUtc;
        bool due;
    } cases[] = {
        {"Europe/Berlin", "2024-03-29T23:30:00Z", "2024-03-31T22:10:00Z", true},   // 03-30 → 04-01
        {"Europe/Berlin", "2024-03-29T23:30:00Z", "2024-03-31T10:00:00Z", false},  // 03-31
        {"America/New_York", "2024-03-09T05:30:00Z", "2024-03-11T04:10:00Z", true}, // 03-09 → 03-11
        {"America/New_York", "2024-03-09T05:30:00Z", "2024-03-10T15:00:00Z", false},
    };
    for (const Case &c : cases) {
        const QTimeZone zone(QByteArray(c.zone));
        // The creation date passed here is a filler. The next line replaces it with the date of
        // the creation instant in the row's zone.
        HabitRule rule = everyNDays("interval_fixed", 2, "2000-01-01");
        // For Berlin 23:30Z on 03-29 is 00:30 on 03-30, and 22:10Z on 03-31 is 00:10 on 04-01.
        // That is 46 hours 40 minutes, which whole 24-hour steps would count as one day, while the
        // dates are two apart and the habit is due.
        rule.created = localDateAt(instant(c.createdUtc), zone);
        EXPECT_EQ(isScheduledOn(rule, localDateAt(instant(c.todayUtc), zone), std::nullopt), c.due)
            << c.zone << " " << c.todayUtc;
    }
}

TEST(HabitEngineSchedule, ScheduledDaysByType)
{
    // Due days are the creation date plus multiples of 3: 05-10 and 05-13, not 05-11. 05-07 is
    // exactly 3 days before creation, so a test of the remainder alone would accept it; dates
    // before the first day need their own check.
    HabitRule fixed = everyNDays("interval_fixed", 3, "2024-05-10");
    EXPECT_TRUE(isScheduledOn(fixed, day("2024-05-10"), std::nullopt));
    EXPECT_FALSE(isScheduledOn(fixed, day("2024-05-11"), std::nullopt));
    EXPECT_TRUE(isScheduledOn(fixed, day("2024-05-13"), std::nullopt));
    EXPECT_FALSE(isScheduledOn(fixed, day("2024-05-07"), std::nullopt)); // before creation

    // The third argument is the last completion, and without one the habit is due. 05-10 is 9 days
    // after creation, not a multiple of 2, so this answer can't come from counting from the
    // creation date. Once completed on 05-10 it rests on 05-11 and is due on 05-12.
    HabitRule after = everyNDays("interval_after_completion", 2, "2024-05-01");
    EXPECT_TRUE(isScheduledOn(after, day("2024-05-10"), std::nullopt));
    EXPECT_FALSE(isScheduledOn(after, day("2024-05-11"), day("2024-05-10")));
    EXPECT_TRUE(isScheduledOn(after, day("2024-05-12"), day("2024-05-10")));

    HabitRule weekdays;
    weekdays.scheduleType = "weekdays";
    // Weekdays are numbered from 1 for Monday to 7 for Sunday.
    weekdays.weekdays = {1, 3, 5};
    EXPECT_TRUE(isScheduledOn(weekdays, day("2024-05-13"), std::nullopt));  // Monday
    EXPECT_FALSE(isScheduledOn(weekdays, day("2024-05-14"), std::nullopt)); // Tuesday
    EXPECT_FALSE(isScheduledOn(weekdays, day("2024-05-19"), std::nullopt)); // Sunday
    // Sunday must match as 7. Numbering that starts the week with Sunday as 0 would fail here.
    weekdays.weekdays = {7};
    EXPECT_TRUE(isScheduledOn(weekdays, day("2024-05-19"), std::nullopt));
}

TEST(HabitEnginePeriods, WeeksFromEitherStartAcrossTheYearsEnd)
{
    // The Monday rule sets no week start and so also pins the default. The Sunday rule is a copy
    // that differs in that one flag.
    HabitRule monday;
    monday.period = "week";
    HabitRule sunday = monday;
    sunday.weekStartsSunday = true;
    // Each row gives the first day of the week holding `on`, once for each start. The two answers
    // agree on no row: on Sunday 12-27 the Monday week is in its last day while the Sunday week
    // has just begun.
    struct Case {
        const char *on;
        const char *mondayFirst;
        const char *sundayFirst;
    } cases[] = {
        {"2026-12-27", "2026-12-21", "2026-12-27"}, // a Sunday
        {"2026-12-28", "2026-12-28", "2026-12-27"},
        {"2026-12-31", "2026-12-28", "2026-12-27"},
        {"2027-01-02", "2026-12-28", "2026-12-27"}, // a Saturday
        {"2027-01-03", "2026-12-28", "2027-01-03"}, // a Sunday
        {"2027-01-04", "2027-01-04", "2027-01-03"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dayKey(periodOf(monday, day(c.on)).first), c.mondayFirst) << c.on;
        EXPECT_EQ(dayKey(periodOf(sunday, day(c.on)).first), c.sundayFirst) << c.on;
        // A difference of 6 means that `last` is the seventh day itself and not the day after the
        // week, so ranges built from a period include both ends.
        EXPECT_EQ(daysBetween(periodOf(monday, day(c.on)).first, periodOf(monday, day(c.on)).last), 6);
    }
}

TEST(HabitEnginePeriods, MonthsEndOnTheirLastDayLeapYearsIncluded)
{
    HabitRule month;
    month.period = "month";
    // `last` is the month's final date, inclusive like a week's. 2100 is divisible by 4 and by 100
    // but not by 400, so its February has 28 days; a plain divide-by-four rule would give 29.
    struct Case {
        const char *on;
        const char *last;
    } cases[] = {{"2024-02-10", "2024-02-29"}, {"2024-02-29", "2024-02-29"},
                 {"2025-02-01", "2025-02-28"}, {"2028-02-29", "2028-02-29"},
                 {"2100-02-15", "2100-02-28"}, {"2024-12-31", "2024-12-31"}};
    for (const Case &c : cases)
        EXPECT_EQ(dayKey(periodOf(month, day(c.on)).last), c.last) << c.on;
}

// One date: a check-in of `total` (none when 0), or a skip.
struct Entry {
    Day on;
    // The default lets a test write just a date for a plain yes/no check-in.
    double total = 1;
    bool skipped = false;
};

std::vector<DayTotals> checkins(std::initializer_list<Entry> entries)
{
    std::vector<DayTotals> days;
    // A skip wins over the total: {day, 1, true} becomes a day with total 0 and no check-in,
    // marked as skipped. The order of the entries is kept, and the tests here list them by
    // ascending date.
    for (const Entry &e : entries)
        days.push_back(DayTotals{e.on, e.skipped ? 0 : e.total, !e.skipped && e.total > 0, e.skipped});
    return days;
}

// A week habit of 3 yes/no days: the period counts days, not taps, and completes at 3.
TEST(HabitEngineState, PeriodValueOfAYesNoWeekCountsDaysWithACheckIn)
{
    // With today on Tuesday 05-14 the week runs from Monday 05-13 to 05-19. Two of the listed days
    // fall in it, short of the target of 3.
    HabitRule rule;
    rule.scheduleType = "times_per_period";
    rule.period = "week";
    rule.periodTarget = 3;
    rule.created = day("2024-01-01");
    const std::vector<DayTotals> days =
        checkins({{day("2024-05-12")}, {day("2024-05-13")}, {day("2024-05-14")}});
    HabitState state = evaluate(rule, days, day("2024-05-14"));
    EXPECT_DOUBLE_EQ(state.periodValue, 2); // Sunday 05-12 lies in the week before
    EXPECT_FALSE(state.periodComplete);
    EXPECT_FALSE(state.expectedToday); // checked in today already
    // On the next day the period still stands at 2 of 3 and that date has no check-in yet, so the
    // habit asks again.
    EXPECT_TRUE(evaluate(rule, days, day("2024-05-15")).expectedToday);

    // The same rule made measurable adds amounts instead of counting days: 2 + 1.5 = 3.5 reaches
    // 3, while a count of days would stop at 2.
    rule.measurable = true;
    const std::vector<DayTotals> amounts = checkins({{day("2024-05-13"), 2}, {day("2024-05-14"), 1.5}});
    state = evaluate(rule, amounts, day("2024-05-14"));
    EXPECT_DOUBLE_EQ(state.periodValue, 3.5);
    EXPECT_TRUE(state.periodComplete);
}

TEST(HabitEngineState, ExpectationAndQuitLimits)
{
    // Everything but the creation date is left at the defaults, which act as a daily yes/no habit.
    HabitRule daily;
    daily.created = day("2024-05-01");
    EXPECT_TRUE(evaluate(daily, {}, day("2024-05-10")).expectedToday);
    EXPECT_FALSE(evaluate(daily, checkins({{day("2024-05-10")}}), day("2024-05-10")).expectedToday);
    // A skip settles the day as a check-in does, although it adds no value.
    EXPECT_FALSE(evaluate(daily, checkins({{day("2024-05-10"), 1, true}}), day("2024-05-10")).expectedToday);
    // With no check-in on the day, the archived flag alone turns the expectation off; the same
    // call without it was true above.
    daily.archived = true;
    EXPECT_FALSE(evaluate(daily, {}, day("2024-05-10")).expectedToday);

    HabitRule quit;
    quit.quit = true;
    quit.measurable = true;
    // For a quit habit the target is a ceiling, and reaching it exactly is still within the limit.
    quit.periodTarget = 5;
    quit.created = day("2024-05-01");
    HabitState state = evaluate(quit, checkins({{day("2024-05-10"), 5}}), day("2024-05-10"));
    EXPECT_TRUE(state.periodComplete); // 5 is not above 5
    // Unlike the daily habit above, a quit habit stays expected after an entry, even with its
    // period complete.
    EXPECT_TRUE(state.expectedToday);
    state = evaluate(quit, checkins({{day("2024-05-10"), 5.5}}), day("2024-05-10"));
    EXPECT_FALSE(state.periodComplete);
    // Going over the limit ends the streak at once, although the days before it were clean. An
    // unfinished today in other habits is passed over instead.
    EXPECT_EQ(state.currentStreak, 0);
}

TEST(HabitEngineState, HistoryDayCompletion)
{
    HabitRule measurable;
    measurable.measurable = true;
    measurable.periodTarget = 8;
    measurable.created = day("2024-05-01");
    // The flag says there was a check-in, but 3 of 8 does not complete the day. For a measurable
    // habit the amount decides.
    EXPECT_FALSE(dayComplete(measurable, DayTotals{day("2024-05-03"), 3, true}, day("2024-05-10")));
    EXPECT_TRUE(dayComplete(measurable, DayTotals{day("2024-05-03"), 8, true}, day("2024-05-10")));

    // The copy keeps the target of 8 and turns it from a floor into a ceiling, so the answers
    // flip: 3 passes and 9 fails.
    HabitRule quit = measurable;
    quit.quit = true;
    EXPECT_TRUE(dayComplete(quit, DayTotals{day("2024-05-03"), 3, true}, day("2024-05-10")));
    EXPECT_FALSE(dayComplete(quit, DayTotals{day("2024-05-03"), 9, true}, day("2024-05-10")));
    // A day with nothing recorded is a success for a quit habit, so the date limits have to be
    // checked as well. Otherwise days before creation and days still to come would count as clean.
    EXPECT_FALSE(dayComplete(quit, DayTotals{day("2024-04-30")}, day("2024-05-10"))); // before creation
    EXPECT_FALSE(dayComplete(quit, DayTotals{day("2024-05-11")}, day("2024-05-10"))); // not yet
}

TEST(HabitEngineStreaks, DailyStreaksPassOverSkipsAndAnUnfinishedToday)
{
    HabitRule daily;
    daily.created = day("2024-05-01");
    // 05-05 is left out on purpose: it is the missed day that separates the run of three from the
    // later one.
    const std::vector<DayTotals> days = checkins({{day("2024-05-02")},
                                                  {day("2024-05-03")},
                                                  {day("2024-05-04")},
                                                  {day("2024-05-06")},
                                                  {day("2024-05-07"), 0, true},
                                                  {day("2024-05-08")}});
    HabitState state = evaluate(daily, days, day("2024-05-09"));
    EXPECT_EQ(state.currentStreak, 2); // 05-06, skip, 05-08; today open
    EXPECT_EQ(state.longestStreak, 3);
    // A day later 05-09 has passed with no check-in, so it no longer counts as open and breaks the
    // run.
    EXPECT_EQ(evaluate(daily, days, day("2024-05-10")).currentStreak, 0); // 05-09 missed

    // Days that are not scheduled are passed over: 05-07 lies between the two check-ins and 05-09
    // is today, and neither one breaks the streak.
    HabitRule weekdays = daily;
    weekdays.scheduleType = "weekdays";
    weekdays.weekdays = {1, 3, 5}; // 05-06 Mon, 05-08 Wed, 05-10 Fri
    const std::vector<DayTotals> mwf = checkins({{day("2024-05-06")}, {day("2024-05-08")}});
    EXPECT_EQ(evaluate(weekdays, mwf, day("2024-05-09")).currentStreak, 2);
}

TEST(HabitEngineStreaks, PeriodIntervalAndQuitStreaks)
{
    HabitRule weekly;
    weekly.period = "week";
    weekly.periodTarget = 2;
    weekly.scheduleType = "times_per_period";
    weekly.created = day("2024-04-29");
    // The weeks begin on 04-29, 05-06 and 05-13. The first two reach 2 days and the third has 1,
    // so the streak is counted in weeks, not in days.
    const std::vector<DayTotals> weeks = checkins({{day("2024-04-29")}, {day("2024-04-30")},
                                                   {day("2024-05-06")}, {day("2024-05-08")},
                                                   {day("2024-05-13")}});
    HabitState state = evaluate(weekly, weeks, day("2024-05-14"));
    EXPECT_EQ(state.currentStreak, 2); // this week is not done yet and breaks nothing
    EXPECT_EQ(state.longestStreak, 2);
    // By 05-21 the week of 05-13 has closed with 1 of 2, which ends the streak.
    EXPECT_EQ(evaluate(weekly, weeks, day("2024-05-21")).currentStreak, 0);

    HabitRule after;
    after.scheduleType = "interval_after_completion";
    after.interval = 3;
    after.created = day("2024-05-01");
    // The gaps are 3, 2, 6 and 2 days. A gap up to the interval of 3 keeps the chain, so the first
    // three check-ins make the longest run, and the gap of 6 starts a new one of two.
    const std::vector<DayTotals> chain = checkins({{day("2024-05-01")}, {day("2024-05-04")},
                                                   {day("2024-05-06")}, {day("2024-05-12")},
                                                   {day("2024-05-14")}});
    state = evaluate(after, chain, day("2024-05-17"));
    EXPECT_EQ(state.currentStreak, 2);
    EXPECT_EQ(state.longestStreak, 3);
    // The last completion was 05-14, so 05-17 is the due day and still open. On 05-18 that day has
    // gone by and the streak is lost.
    EXPECT_EQ(evaluate(after, chain, day("2024-05-18")).currentStreak, 0);

    HabitRule quit;
    quit.quit = true;
    quit.measurable = true;
    quit.periodTarget = 2;
    quit.created = day("2024-05-01");
    // 3 is over the limit of 2 and breaks the run after two clean days. 1 on 05-06 is within it,
    // and days with no record count as clean, today included.
    const std::vector<DayTotals> slips = checkins({{day("2024-05-03"), 3}, {day("2024-05-06"), 1}});
    state = evaluate(quit, slips, day("2024-05-10"));
    EXPECT_EQ(state.currentStreak, 7); // 05-04 .. 05-10
    EXPECT_EQ(state.longestStreak, 7);
}

// Moving zones changes which date is today, never the date a check-in was made for.
TEST(HabitEngineStreaks, MovingZonesKeepsEachCheckInOnItsDate)
{
    const QTimeZone newYork("America/New_York");
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone honolulu("Pacific/Honolulu");
    HabitRule daily;
    daily.created = day("2024-06-01");

    // Checked in on 06-10 and 06-11 in New York; then in Tokyo it is already 06-12.
    const std::int64_t afterMove = instant("2024-06-11T16:00:00Z");
    // 16:00Z is noon in New York and 01:00 on the next day in Tokyo, so one instant has two
    // todays.
    EXPECT_EQ(dayKey(localDateAt(afterMove, newYork)), "2024-06-11");
    const Day tokyoToday = localDateAt(afterMove, tokyo);
    EXPECT_EQ(dayKey(tokyoToday), "2024-06-12");
    // The check-ins are passed in as dates and stay the same after the move; just the today
    // argument differs. The two days before 06-12 give the streak, with today open.
    const std::vector<DayTotals> ny = checkins({{day("2024-06-10")}, {day("2024-06-11")}});
    HabitState state = evaluate(daily, ny, tokyoToday);
    EXPECT_EQ(state.currentStreak, 2);
    EXPECT_TRUE(state.expectedToday);

    // Checked in on 06-11 and 06-12 in Tokyo; in Honolulu today is 06-11 again, already done.
    const Day honoluluToday = localDateAt(instant("2024-06-12T01:00:00Z"), honolulu);
    // 01:00Z is 15:00 on the day before in Honolulu, ten hours behind UTC.
    EXPECT_EQ(dayKey(honoluluToday), "2024-06-11");
    const std::vector<DayTotals> tk = checkins({{day("2024-06-11")}, {day("2024-06-12")}});
    state = evaluate(daily, tk, honoluluToday);
    EXPECT_DOUBLE_EQ(state.todayValue, 1);
    EXPECT_FALSE(state.expectedToday);
    // The entry for 06-12 now lies after today. It is neither added to today's value nor counted
    // in the streak, which leaves 06-11 alone.
    EXPECT_EQ(state.currentStreak, 1);
}

} // namespace
} // namespace server_tests::habit_engine
