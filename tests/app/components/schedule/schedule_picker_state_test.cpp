// The schedule picker's values and reports without widgets: reading the inputs, one report per
// operation in order, the preset setters that do not report, the default reminders, the weekday
// and month rules of the report and the end of a rule. Fixed zone, fake clock.

#include "app/components/dates/state/day_labels.h"
#include "app/components/schedule/state/schedule_picker_state.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/time/clock.h"

#include "tests/support/event_loop.h"
#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace schedule;
using models::RecurrenceFrequency;
using models::RecurrenceScheduleType;
using models::SetRecurrenceRequest;
using toolkit::time::FakeTime;

namespace {

// Wednesday 14 January 2026, noon in New York.
const Timestamp kNow = Timestamp::utc(2026, 1, 14, 17);
// The local day of `kNow`, and the day most cases below start from.
const LocalDate kWednesday{2026, 1, 14};

// Fixes the zone and the clock. In January New York is five hours behind UTC, so mixing up a local
// and a UTC midnight changes the day and fails a test.
class PickerStateTest : public ::testing::Test {
protected:
    // The service is a shared instance, so anything an earlier test left in it is dropped here.
    // The zone and the clock are members and so are already in place by then.
    void SetUp() override { services::TimezoneService::instance().resetForTesting(); }
    ZoneGuard m_zone{"America/New_York"};
    FakeTime m_time{kNow};
};

// Collects reports in the order they arrive. The sink holds the recorder's address, so the
// recorder must outlive the state it is given to.
struct Recorder {
    std::vector<ScheduleChange> reports;
    SchedulePickerState::Report sink()
    {
        return [this](const ScheduleChange &change) { reports.push_back(change); };
    }
};

// An all-day task as the server sends it: due at midnight UTC of its day, with `hasTime` left
// unset.
ScheduleInputs allDayInputs(const LocalDate &day, QList<qint64> offsets = {})
{
    ScheduleInputs in;
    in.dueAt = day.toUtcMidnight();
    in.reminderOffsets = std::move(offsets);
    return in;
}

// A timed task is due at an exact moment, which the picker reads in local time: 22:00 UTC is 17:00
// in these tests.
ScheduleInputs timedInputs(const Timestamp &at, std::optional<qint64> duration = std::nullopt,
                           QList<qint64> offsets = {})
{
    ScheduleInputs in;
    in.dueAt = at;
    in.hasTime = true;
    in.durationMinutes = duration;
    in.reminderOffsets = std::move(offsets);
    return in;
}

// Sets the rule together with the flag, since a rule on a task not marked as repeating is ignored.
ScheduleInputs repeating(ScheduleInputs in, SetRecurrenceRequest rule)
{
    in.recurrence = std::move(rule);
    in.isRecurring = true;
    return in;
}

SetRecurrenceRequest rule(RecurrenceFrequency frequency, std::optional<QList<qint64>> weekdays = std::nullopt)
{
    SetRecurrenceRequest r;
    r.frequency = frequency;
    r.weekdays = std::move(weekdays);
    return r;
}

// The expected all-day report. Unlike the input, it is due at local midnight: 14 January in New
// York is 05:00 UTC, not 00:00.
ScheduleChange allDay(const LocalDate &day, QList<qint64> offsets = {})
{
    ScheduleChange c;
    c.day = day;
    c.dueAt = day.toLocalMidnight();
    c.reminderOffsets = std::move(offsets);
    return c;
}

// The expected timed report, with hour and minute given in local time.
ScheduleChange timed(const LocalDate &day, int hour, int minute, QList<qint64> offsets = {},
                     std::optional<qint64> duration = std::nullopt)
{
    ScheduleChange c;
    c.day = day;
    c.dueAt = Timestamp::local(day.year(), day.month(), day.day(), hour, minute);
    c.hasTime = true;
    c.durationMinutes = duration;
    c.reminderOffsets = std::move(offsets);
    return c;
}

ScheduleChange withRule(ScheduleChange c, SetRecurrenceRequest r)
{
    c.recurrence = std::move(r);
    return c;
}

// Plays the part of the time dialog: a task that finishes at once with the given time, or with
// nothing as if it had been dismissed.
QCoro::Task<std::optional<TimeOfDay>> answer(std::optional<TimeOfDay> time)
{
    co_return time;
}

// `expected` lists the reports in order, so an empty list means the act must stay silent.
// `defaults` are the reminders handed to the state when it asks for them.
struct Case {
    const char *name;
    ScheduleInputs inputs;
    QList<qint64> defaults;
    std::function<void(SchedulePickerState &)> act;
    std::vector<ScheduleChange> expected;
    std::function<void(const SchedulePickerState &)> check = {};
};

void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        Recorder recorder;
        int defaultsAsked = 0;
        SchedulePickerState state(c.inputs, recorder.sink(), [&defaultsAsked, &c] {
            ++defaultsAsked;
            return c.defaults;
        });
        c.act(state);
        // Fatal, because the loop below indexes both lists. It also ends the run, so the cases
        // after a wrong count are not tried.
        ASSERT_EQ(recorder.reports.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(recorder.reports[i], c.expected[i])
                << c.name << ", report " << i << "\n got:  " << describe(recorder.reports[i]).toStdString()
                << "\n want: " << describe(c.expected[i]).toStdString();
        // The check is optional, and calling an empty `std::function` would throw.
        if (c.check)
            c.check(state);
    }
}

} // namespace

TEST_F(PickerStateTest, TimesPresetsAndDefaultReminders)
{
    const LocalDate day = kWednesday;
    // In the timed inputs 22:00 UTC is 17:00 and 14:00 UTC is 9:00. Setters that report send the
    // whole schedule rather than the part that changed, which is why each expected entry spells
    // out day, time, duration and reminders.
    runCases({
        {"an all-day task given 17:00: evening and the defaults in the one report", allDayInputs(day), {0, 30},
         [](SchedulePickerState &s) {
             // A preset does not report, while the time after it does, so the two calls together
             // make one report.
             s.setTimePreset(TimePreset::evening);
             s.setTime({17, 0});
         },
         {timed(day, 17, 0, {0, 30})},
         [](const SchedulePickerState &s) { EXPECT_EQ(s.values().timePreset, TimePreset::evening); }},
        {"a second time never applies the defaults again, even with every reminder gone", allDayInputs(day),
         {0, 30},
         [](SchedulePickerState &s) {
             // The first time brings in the defaults {0, 30}. The toggles then leave {30} and
             // nothing, and the later 9:00 must not bring the defaults back.
             s.setTime({17, 0});
             s.toggleReminderOffset(0);
             s.toggleReminderOffset(30);
             s.setTime({9, 0});
         },
         {timed(day, 17, 0, {0, 30}), timed(day, 17, 0, {30}), timed(day, 17, 0), timed(day, 9, 0)}},
        {"a task that has reminders keeps them when it gets a time", allDayInputs(day, {15}), {0},
         [](SchedulePickerState &s) { s.setTime({12, 0}); }, {timed(day, 12, 0, {15})}},
        {"All day removes time, duration and reminders in one report",
         timedInputs(Timestamp::utc(2026, 1, 14, 22), 60, {15}), {},
         [](SchedulePickerState &s) {
             s.setTimePreset(TimePreset::none);
             // Time, duration and reminders go together: a report for each would pass through
             // states the user never chose.
             s.clearTime();
         },
         {allDay(day)},
         [](const SchedulePickerState &s) {
             EXPECT_EQ(s.values().durationPreset, DurationPreset::none);
             EXPECT_TRUE(s.values().reminderOffsets.isEmpty());
         }},
        {"No date with a time is one report without a time", timedInputs(Timestamp::utc(2026, 1, 14, 22), 30, {15}),
         {},
         [](SchedulePickerState &s) { s.clearDate(); }, {ScheduleChange{}}},
        {"a preset alone reports nothing", allDayInputs(day), {},
         [](SchedulePickerState &s) {
             // Choosing a preset changes the values without a report; a report waits for an actual
             // time or duration.
             s.setTimePreset(TimePreset::noon);
             s.setDurationPreset(DurationPreset::custom);
         },
         {}},
        {"custom duration: 45 minutes", timedInputs(Timestamp::utc(2026, 1, 14, 22)), {},
         [](SchedulePickerState &s) {
             s.setDurationPreset(DurationPreset::custom);
             s.setDuration(45);
         },
         {timed(day, 17, 0, {}, 45)}},
        {"reminders toggle into ascending order", timedInputs(Timestamp::utc(2026, 1, 14, 22)), {},
         [](SchedulePickerState &s) {
             // 30 gives {30}, adding 15 gives {15, 30} because the list is kept sorted, and 30
             // again removes it and leaves {15}.
             s.toggleReminderOffset(30);
             s.toggleReminderOffset(15);
             s.toggleReminderOffset(30);
         },
         {timed(day, 17, 0, {30}), timed(day, 17, 0, {15, 30}), timed(day, 17, 0, {15})}},
        {"an unrelated change on an all-day task keeps its reminders", allDayInputs(day, {0}), {},
         [](SchedulePickerState &s) { s.setDate({2026, 1, 20}); }, {allDay({2026, 1, 20}, {0})}},
        {"the custom dial's time: custom preset and the defaults", allDayInputs(day), {0},
         [](SchedulePickerState &s) {
             testing_support::runTask(s.pickCustomTime([](TimeOfDay initial) {
                 // With no time set yet, the dial is offered 9:00 to start from.
                 EXPECT_EQ(initial, (TimeOfDay{9, 0}));
                 return answer(TimeOfDay{12, 30});
             }));
         },
         {timed(day, 12, 30, {0})},
         [](const SchedulePickerState &s) { EXPECT_EQ(s.values().timePreset, TimePreset::custom); }},
        {"a dismissed dial changes and reports nothing", timedInputs(Timestamp::utc(2026, 1, 14, 14)), {0},
         [](SchedulePickerState &s) {
             testing_support::runTask(s.pickCustomTime([](TimeOfDay initial) {
                 // Here 9:00 is the task's own time, from 14:00 UTC.
                 EXPECT_EQ(initial, (TimeOfDay{9, 0}));
                 return answer(std::nullopt);
             }));
         },
         {},
         [](const SchedulePickerState &s) {
             // The preset must not turn to custom merely because the dial was opened.
             EXPECT_EQ(s.values().timePreset, TimePreset::morning);
             EXPECT_EQ(s.values().time, (TimeOfDay{9, 0}));
         }},
        {"a time without a day reports no time", ScheduleInputs{}, {},
         [](SchedulePickerState &s) { s.setTime({9, 0}); }, {ScheduleChange{}}},
    });
}

TEST_F(PickerStateTest, ReadingTheInputs)
{
    struct ReadCase {
        const char *name;
        // The zone this case is read in, in place of the fixture's New York.
        const char *zone;
        ScheduleInputs inputs;
        std::optional<LocalDate> date;
        std::optional<TimeOfDay> time;
        TimePreset timePreset;
        DurationPreset durationPreset;
    };
    // 14:30 UTC is 9:30 in New York, and 02:00 UTC on the 16th is still 21:00 on the 15th. All-day
    // tasks must keep their day for both kinds of midnight: UTC midnight of the 9th is 16:00 on
    // the 8th in Los Angeles, and local midnight of the 9th in Tokyo is 15:00 UTC on the 8th, yet
    // each reads as the 9th. A duration of 120 minutes matches a preset; 90 does not and reads as
    // custom.
    const ReadCase cases[] = {
        {"timed, through the local time", "America/New_York", timedInputs(Timestamp::utc(2026, 1, 15, 14, 30), 90),
         LocalDate(2026, 1, 15), TimeOfDay{9, 30}, TimePreset::custom, DurationPreset::custom},
        {"noon", "America/New_York", timedInputs(Timestamp::utc(2026, 1, 15, 17), 120), LocalDate(2026, 1, 15),
         TimeOfDay{12, 0}, TimePreset::noon, DurationPreset::twoHours},
        {"timed late in the evening west of UTC is still that evening's day", "America/New_York",
         timedInputs(Timestamp::utc(2026, 1, 16, 2)), LocalDate(2026, 1, 15), TimeOfDay{21, 0},
         TimePreset::custom, DurationPreset::none},
        {"all day from the server, east of UTC", "Asia/Tokyo", allDayInputs({2026, 1, 9}), LocalDate(2026, 1, 9),
         std::nullopt, TimePreset::none, DurationPreset::none},
        {"all day from the server, west of UTC", "America/Los_Angeles", allDayInputs({2026, 1, 9}),
         LocalDate(2026, 1, 9), std::nullopt, TimePreset::none, DurationPreset::none},
        {"all day made on this device at local midnight, east of UTC", "Asia/Tokyo",
         ScheduleInputs{LocalDate(2026, 1, 9).toLocalMidnight(), false, std::nullopt, std::nullopt, {}, false},
         LocalDate(2026, 1, 9), std::nullopt, TimePreset::none, DurationPreset::none},
    };
    for (const ReadCase &c : cases) {
        ZoneGuard zone(c.zone);
        const ScheduleValues v = readInputs(c.inputs);
        EXPECT_EQ(v.date, c.date) << c.name;
        EXPECT_EQ(v.time, c.time) << c.name;
        EXPECT_EQ(v.timePreset, c.timePreset) << c.name;
        EXPECT_EQ(v.durationPreset, c.durationPreset) << c.name;
    }

    // A rule is read only for a task that repeats.
    ScheduleInputs notRepeating = allDayInputs(kWednesday);
    // Set directly instead of through `repeating`, which would also set the flag.
    notRepeating.recurrence = rule(RecurrenceFrequency::daily);
    Recorder recorder;
    SchedulePickerState state(notRepeating, recorder.sink());
    EXPECT_FALSE(state.values().repeatEnabled);
    // The day alone is enough to make clearing possible.
    EXPECT_TRUE(state.canClear());
    SchedulePickerState noDate(ScheduleInputs{std::nullopt, false, std::nullopt, rule(RecurrenceFrequency::daily), {}, false},
                               recorder.sink());
    // The ignored rule does not count either, so with no day there is nothing to clear.
    EXPECT_FALSE(noDate.canClear());
    // Building a state, and asking it questions, sends no report.
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(PickerStateTest, RepeatRules)
{
    const LocalDate day = kWednesday;
    // Weekdays in a rule count from Monday as 0, so 2 is Wednesday.
    SetRecurrenceRequest weeklyWednesday = rule(RecurrenceFrequency::weekly, QList<qint64>{2});
    SetRecurrenceRequest monthlyOn14 = rule(RecurrenceFrequency::monthly);
    // Monthly rules made for 14 January repeat on the 14th.
    monthlyOn14.monthDay = 14;
    // The weekdays are left out altogether, which is not the same as an empty list.
    SetRecurrenceRequest weeklyPlain = rule(RecurrenceFrequency::weekly);

    SetRecurrenceRequest elsewhere = rule(RecurrenceFrequency::daily);
    // An interval of 45 and a count of 150 must come through unchanged when something else in the
    // rule is edited.
    elsewhere.interval = 45;
    elsewhere.endCount = 150;
    SetRecurrenceRequest elsewhereRelative = elsewhere;
    elsewhereRelative.scheduleType = RecurrenceScheduleType::relative;

    SetRecurrenceRequest pastEnd = rule(RecurrenceFrequency::daily);
    // 05:00 UTC is midnight in New York on 1 March 2020, years before the fake clock's day.
    pastEnd.endDate = Timestamp::utc(2020, 3, 1, 5);

    // The second Tuesday of the month: weekday 1 in week 2.
    SetRecurrenceRequest byWeekOfMonth = rule(RecurrenceFrequency::monthly, QList<qint64>{1});
    byWeekOfMonth.monthWeek = 2;
    SetRecurrenceRequest byDayOfMonth = rule(RecurrenceFrequency::monthly);
    byDayOfMonth.monthDay = 15;

    SetRecurrenceRequest afterTen = rule(RecurrenceFrequency::weekly, QList<qint64>{2});
    afterTen.endCount = 10;
    // Friday before Monday on purpose, to show that the list is not sorted, unlike the reminders.
    SetRecurrenceRequest fridayThenMonday = rule(RecurrenceFrequency::weekly, QList<qint64>{4, 0});

    // The expected reports hold whole rules, so a field that is lost or invented along the way
    // fails the comparison. Where a rule differs slightly from the input, a lambda called on the
    // spot builds it.
    runCases({
        {"repeat on for a Wednesday: weekly on [2]", allDayInputs(day), {},
         [](SchedulePickerState &s) { s.setRepeatEnabled(true); }, {withRule(allDay(day), weeklyWednesday)}},
        {"weekly to monthly empties the weekdays, back refills them", allDayInputs(day), {},
         [](SchedulePickerState &s) {
             s.setRepeatEnabled(true);
             s.setFrequency(RecurrenceFrequency::monthly);
             // Checked between the two changes, because going back to weekly fills the weekdays
             // again.
             EXPECT_TRUE(s.values().weekdays.isEmpty());
             s.setFrequency(RecurrenceFrequency::weekly);
         },
         {withRule(allDay(day), weeklyWednesday), withRule(allDay(day), monthlyOn14),
          withRule(allDay(day), weeklyWednesday)}},
        {"repeat on without a date sends no weekdays", ScheduleInputs{}, {},
         [](SchedulePickerState &s) { s.setRepeatEnabled(true); }, {withRule(ScheduleChange{}, weeklyPlain)}},
        {"weekdays keep the order of switching", allDayInputs(day), {},
         [](SchedulePickerState &s) {
             s.setRepeatEnabled(true);
             // Replaces the whole selection, so the Wednesday filled in by the first call is gone.
             s.setWeekdays({4, 0});
         },
         {withRule(allDay(day), weeklyWednesday), withRule(allDay(day), fridayThenMonday)}},
        {"After gives 10", repeating(allDayInputs(day), weeklyWednesday), {},
         [](SchedulePickerState &s) { s.setEndCondition(EndCondition::afterCount); },
         {withRule(allDay(day), afterTen)}},
        {"a rule made elsewhere is carried unclamped", repeating(allDayInputs(day), elsewhere), {},
         [](SchedulePickerState &s) { s.setScheduleType(RecurrenceScheduleType::relative); },
         {withRule(allDay(day), elsewhereRelative)}},
        {"an end date in the past is kept", repeating(allDayInputs(day), pastEnd), {},
         [](SchedulePickerState &s) { s.setDate({2026, 1, 16}); },
         {withRule(allDay({2026, 1, 16}), [] {
              SetRecurrenceRequest r = rule(RecurrenceFrequency::daily);
              // The same moment as in the input, but expected in local form.
              r.endDate = Timestamp::utc(2020, 3, 1, 5).toLocal();
              return r;
          }())}},
        {"monthly without a date keeps the input's week and weekdays", repeating(ScheduleInputs{}, byWeekOfMonth), {},
         [](SchedulePickerState &s) { s.setInterval(2); },
         {withRule(ScheduleChange{}, [&] {
              SetRecurrenceRequest r = byWeekOfMonth;
              // Without a date there is no day to work out the week or weekday from, so those of
              // the input must survive and just the interval changes.
              r.interval = 2;
              return r;
          }())}},
        {"monthly without a date keeps the input's day", repeating(ScheduleInputs{}, byDayOfMonth), {},
         [](SchedulePickerState &s) { s.setEndCondition(EndCondition::never); },
         {withRule(ScheduleChange{}, byDayOfMonth)}},
        {"Clear on a task with only a rule", repeating(ScheduleInputs{}, weeklyPlain), {},
         [](SchedulePickerState &s) { s.clear(); }, {[] {
              ScheduleChange c;
              // Clearing is marked by its own flag, which tells it apart from a report that merely
              // has no date.
              c.cleared = true;
              return c;
          }()}},
    });
}

TEST_F(PickerStateTest, MonthlyByWeekdayUsesTheWeekOfTheMonth)
{
    struct WeekCase {
        LocalDate day;
        int week;
    };
    // January 2026 has 31 days: the 25th is a last Sunday, the 24th the fourth Saturday.
    const WeekCase cases[] = {{{2026, 1, 25}, -1}, {{2026, 1, 24}, 4}, {{2026, 1, 8}, 2},
                              {{2026, 1, 1}, 1},   {{2026, 1, 31}, -1}, {{2026, 2, 22}, -1},
                              {{2026, 2, 21}, 3}};
    for (const WeekCase &c : cases) {
        // The last seven days of a month give -1, whatever their number: 25 + 7 = 32 is past
        // January's 31, and 22 + 7 = 29 is past February's 28. Other days count in sevens: the 8th
        // falls in week 2, the 21st in week 3, and the 24th, with 24 + 7 = 31 still in January, in
        // week 4.
        EXPECT_EQ(weekOfMonth(c.day), c.week) << c.day.toKey().toStdString();
        Recorder recorder;
        SchedulePickerState state(allDayInputs(c.day), recorder.sink());
        state.setRepeatEnabled(true);
        state.setFrequency(RecurrenceFrequency::monthly);
        state.setMonthAnchor(MonthAnchor::weekday);
        // One report for each of the three calls above; the last one holds the finished rule.
        ASSERT_EQ(recorder.reports.size(), 3u);
        const SetRecurrenceRequest &r = *recorder.reports.back().recurrence;
        EXPECT_EQ(r.monthWeek, c.week) << c.day.toKey().toStdString();
        // `weekday()` counts from 1 and the rule from 0, so a Wednesday goes from 3 to 2.
        EXPECT_EQ(r.weekdays, QList<qint64>{c.day.weekday() - 1});
        // A rule by weekday must not also carry a day of the month, though the step to monthly had
        // set one.
        EXPECT_EQ(r.monthDay, std::nullopt);
    }
}

TEST_F(PickerStateTest, OnGivesTheMomentThirtyDaysAheadAcrossADaylightSavingChange)
{
    // 20 February 2026, 12:00 in New York (EST); clocks go forward on 8 March.
    m_time.setNow(Timestamp::utc(2026, 2, 20, 17));
    Recorder recorder;
    SchedulePickerState state(repeating(allDayInputs({2026, 2, 20}), rule(RecurrenceFrequency::daily)),
                              recorder.sink());
    // No end date is given, so the state chooses one from the current time: 8 days to the end of
    // February and 22 more make 22 March.
    state.setEndCondition(EndCondition::onDate);
    ASSERT_EQ(recorder.reports.size(), 1u);
    const std::optional<Timestamp> end = recorder.reports[0].recurrence->endDate;
    ASSERT_TRUE(end);
    const Timestamp::Fields f = end->fields();
    // The local time of day stays at noon although the clocks have changed in between.
    EXPECT_EQ((std::tuple{f.year, f.month, f.day, f.hour, f.minute}), (std::tuple{2026, 3, 22, 12, 0}));
    // Noon is now 16:00 UTC instead of 17:00. Adding 30 times 24 hours would have given 13:00
    // local time.
    EXPECT_TRUE(end->isAtSameMomentAs(Timestamp::utc(2026, 3, 22, 16)));
    // An end by date and an end by count exclude each other.
    EXPECT_EQ(recorder.reports[0].recurrence->endCount, std::nullopt);

    // Switching to a count and back keeps neither the date nor the count.
    state.setEndCondition(EndCondition::afterCount);
    state.setEndCondition(EndCondition::never);
    EXPECT_EQ(recorder.reports.back().recurrence->endCount, std::nullopt);
    EXPECT_EQ(recorder.reports.back().recurrence->endDate, std::nullopt);
}

TEST_F(PickerStateTest, AStoredEndDateKeepsItsDayOnBothSidesOfTheDateLine)
{
    // Pago Pago is 11 hours behind UTC and Tongatapu 13 ahead. Midnight UTC on 10 March is 13:00
    // on the 9th in the first and 13:00 on the 10th in the second, so simply converting to local
    // time would lose a day in one of them.
    const struct {
        const char *zone;
        bool madeHere; // local midnight made on this device, else the server's UTC midnight
    } cases[] = {{"Pacific/Pago_Pago", false}, {"Pacific/Tongatapu", false}, {"Pacific/Pago_Pago", true}};
    const LocalDate end(2026, 3, 10);
    for (const auto &c : cases) {
        ZoneGuard zone(c.zone);
        ScheduleInputs in = allDayInputs(kWednesday);
        // Without the flag the rule, and its end date with it, would not be read.
        in.isRecurring = true;
        in.recurrence = rule(RecurrenceFrequency::daily);
        // Both forms of midnight occur in stored end dates, and both must give the 10th.
        in.recurrence->endDate = c.madeHere ? end.toLocalMidnight() : end.toUtcMidnight();
        const ScheduleValues v = readInputs(in);
        ASSERT_TRUE(v.endDate) << c.zone;
        // Read back as a local day, which is how the picker's user sees it.
        EXPECT_EQ(LocalDate::of(*v.endDate), end) << c.zone << (c.madeHere ? ", made here" : "");
    }
}

// These rules take the days they need as arguments, so no fixture, zone or clock is set up.
TEST(ScheduleRules, WeekendTomorrowAndTexts)
{
    // 2026-01-16 is a Friday, the 17th a Saturday, the 18th a Sunday.
    EXPECT_EQ(comingSaturday({2026, 1, 16}), LocalDate(2026, 1, 17));
    // On a Saturday the coming one is a week later, not the same day.
    EXPECT_EQ(comingSaturday({2026, 1, 17}), LocalDate(2026, 1, 24));
    EXPECT_EQ(comingSaturday({2026, 1, 18}), LocalDate(2026, 1, 24));
    // The first argument is the day in question and the second is today. Seen from Friday the
    // 16th, Sunday the 18th belongs to the coming weekend and the 25th does not; seen from
    // Saturday the 17th, that same day does not, as the coming Saturday is the 24th.
    EXPECT_TRUE(isComingWeekend({2026, 1, 18}, {2026, 1, 16}));
    EXPECT_FALSE(isComingWeekend({2026, 1, 25}, {2026, 1, 16}));
    EXPECT_FALSE(isComingWeekend({2026, 1, 17}, {2026, 1, 17}));

    // A zero part is left out, as in "2h", except when nothing else would remain. Negative
    // durations read as zero.
    const std::pair<qint64, const char *> durations[] = {{45, "45m"}, {0, "0m"}, {120, "2h"}, {90, "1h 30m"}, {-5, "0m"}};
    for (const auto &[minutes, text] : durations)
        EXPECT_EQ(durationText(minutes), QString::fromLatin1(text)) << minutes;
    // 11, 12 and 13 take "th" despite their last digit, and so does 112, so the last two digits
    // decide. A negative number takes the ending of its absolute value.
    const std::pair<qint64, const char *> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},  {4, "4th"},
                                                        {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                        {112, "112th"}, {-1, "-1st"}};
    for (const auto &[number, text] : ordinals)
        EXPECT_EQ(ordinalSuffix(number), QString::fromLatin1(text)) << number;
}

TEST(LongDateLabel, NamesTheYearOnlyForAnotherYearThanToday)
{
    // This test has no fixture, so it sets its own zone; in UTC the year turns exactly at the
    // clock's midnight.
    ZoneGuard zone("UTC");
    // A default-constructed locale is the current default, kept here so that the end of the test
    // can put it back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // One second before the new year, so the two-second advance below lands at 00:00:01 on 1
    // January 2027.
    FakeTime time(Timestamp::utc(2026, 12, 31, 23, 59, 59));
    EXPECT_EQ(dates::longDateLabel({2026, 1, 5}), QStringLiteral("Mon, Jan 5"));
    EXPECT_EQ(dates::longDateLabel({2027, 1, 1}), QStringLiteral("Fri, Jan 1, 2027"));
    // Just after midnight the new year is the current one.
    time.advance(std::chrono::seconds(2));
    EXPECT_EQ(dates::longDateLabel({2027, 1, 1}), QStringLiteral("Fri, Jan 1"));
    // The day before is now in another year, so it gains the year that 1 January has just lost.
    EXPECT_EQ(dates::longDateLabel({2026, 12, 31}), QStringLiteral("Thu, Dec 31, 2026"));
    QLocale::setDefault(previous);
}
