// The schedule picker's widgets as a user sees and taps them: the month grid, the day, time and
// duration chips, the reminder chips, the repeat editor, and the popover's Clear and close.

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/month_grid.h"
#include "app/components/schedule/ui/schedule_chip.h"
#include "app/components/schedule/ui/schedule_date_time_section.h"
#include "app/components/schedule/ui/schedule_picker.h"
#include "app/components/schedule/ui/schedule_recurrence_section.h"
#include "app/components/schedule/ui/schedule_reminders_section.h"
#include "app/core/services/timezone_service.h"
#include "app/models/task_changes.h"
#include "toolkit/time/clock.h"

#include "tests/app/components/overlay/overlay_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/toolkit/time/zone_guard.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace schedule;
using models::RecurrenceFrequency;
using overlay_testing::HostWindow;
using toolkit::time::FakeTime;

namespace {

// Pins what the chip texts and dates depend on: the UTC zone, US English and the 12-hour clock.
// With the zone at UTC, a due time of 9:30 UTC reads "9:30 AM" on a chip, and Timestamp::utc and
// Timestamp::local name the same instant in the tests below.
class PickerViewTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override
    {
        // The service is one shared instance, so a zone left in it by an earlier test would shift
        // the dates here.
        services::TimezoneService::instance().resetForTesting();
        // The default locale counts for the whole process and is taken up by QLocale objects made
        // afterwards, so it has to be set before a picker is built.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        services::setUse24HourClock(false);
    }
    // The 12-hour choice is global and outlives the fixture, so it is withdrawn here; the empty
    // value means no forced choice.
    void TearDown() override { services::setUse24HourClock(std::nullopt); }

    // As a member it is in place before SetUp runs and goes only after TearDown, so both run in
    // UTC as well.
    ZoneGuard m_zone{"UTC"};
};

// Keeps the reported changes in the order they came, so a test can check both what was reported
// and how often.
struct ViewRecorder {
    std::vector<ScheduleChange> reports;
    SchedulePickerState::Report sink()
    {
        // The callback holds a pointer to this recorder, so the recorder must stay at the same
        // address and alive for as long as a picker may report.
        return [this](const ScheduleChange &change) { reports.push_back(change); };
    }
};

// An all-day due date is stored as midnight UTC of its day. The time flag stays at its default
// here; timedAt is the one that sets it.
ScheduleInputs allDayInput(const LocalDate &day)
{
    ScheduleInputs in;
    in.dueAt = day.toUtcMidnight();
    return in;
}

// Hour and minute are UTC. Leaving out the duration gives a timed task without one, for which the
// picker hides clearDuration.
ScheduleInputs timedAt(const LocalDate &day, int hour, int minute, std::optional<qint64> duration = std::nullopt,
                       QList<qint64> offsets = {})
{
    ScheduleInputs in;
    in.dueAt = Timestamp::utc(day.year(), day.month(), day.day(), hour, minute);
    in.hasTime = true;
    in.durationMinutes = duration;
    in.reminderOffsets = std::move(offsets);
    return in;
}

// Searches all descendants and gives null when no object has both the name and the type W. Tests
// that use the result directly rely on the widget being there.
template<typename W = QWidget>
W *named(const QWidget *root, const QString &name)
{
    return root->findChild<W *>(name);
}

// A picker in a shown window, so visibility reads as the user sees it.
struct ShownPicker {
    explicit ShownPicker(const ScheduleInputs &inputs, QList<qint64> defaults = {})
    {
        window.resize(360, 900);
        // The picker is a child of the window made before the window is shown, so it becomes
        // visible together with it. The default reminders are captured by value, because the
        // picker may ask for them after the constructor has returned.
        picker = new SchedulePicker(inputs, recorder.sink(), [defaults] { return defaults; }, &window);
        picker->resize(300, 880);
        window.show();
        // An ASSERT macro returns from its function and cannot be used in a constructor, so this
        // check only records a failure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Finds only Pressable widgets. A failed ASSERT leaves just this helper and the test goes on,
    // so the checks on the reports after a tap are still needed.
    void tap(const QString &name)
    {
        auto *target = named<interaction::Pressable>(picker, name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // A widget that was never built and one that is hidden both read as false, so tests do not
    // depend on which of the two the picker does.
    [[nodiscard]] bool shown(const QString &name) const
    {
        QWidget *w = named(picker, name);
        return w && w->isVisible();
    }
    // The chip has to exist, as the result of the search is used without a check.
    [[nodiscard]] bool highlighted(const QString &name) const { return named<ScheduleChip>(picker, name)->isSelected(); }

    QWidget window;
    ViewRecorder recorder;
    // Owned by the window through its Qt parent and deleted with it.
    SchedulePicker *picker = nullptr;
};

} // namespace

// The row count is the blank days before the 1st plus the length of the month, rounded up to whole
// weeks. January 2026 starts on a Thursday: 4 + 31 = 35 cells, 5 rows. May 2026 starts on a
// Friday: 5 + 31 = 36, so a sixth row is needed.
TEST_F(PickerViewTest, MonthGridHasAsManyWeeksAsTheMonthNeeds)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 12));
    const std::pair<LocalDate, int> months[] = {
        {{2026, 2, 1}, 4},  // 28 days from a Sunday
        {{2026, 1, 1}, 5},  // 31 days from a Thursday
        {{2026, 5, 1}, 6},  // 31 days from a Friday
        {{2025, 11, 1}, 6}, // 30 days from a Saturday
        {{2026, 8, 1}, 6},  // 31 days from a Saturday
    };
    for (const auto &[month, rows] : months) {
        MonthGrid grid(month, {});
        EXPECT_EQ(grid.rowCount(), rows) << month.toKey().toStdString();
        const QList<MonthDayCell *> cells = grid.shownCells();
        // Stops the test on a wrong count, since first() and last() below need a filled list.
        ASSERT_EQ(cells.size(), rows * 7);
        // Sunday first: the first cell is a Sunday, the trailing ones run on from the 1st.
        EXPECT_EQ(cells.first()->cell().date.weekday(), 7);
        // A month that ends on a Saturday has no trailing cells, as February 2026 with 0 + 28
        // days, and is skipped. May 2026 fills 36 of 42 cells, so its last six belong to June.
        if (!cells.last()->cell().inMonth)
            EXPECT_EQ(cells.last()->cell().date.month(), nextMonth(month).month());
    }
    // Built from the 5th, not the 1st: any day of a month selects the whole month.
    MonthGrid january(LocalDate(2026, 1, 5), {});
    EXPECT_EQ(january.title(), QStringLiteral("Jan 2026"));
    EXPECT_EQ(january.cellFor({2026, 1, 5})->accessibleName(), QStringLiteral("5 January"));
    // 1 January 2026 is a Thursday, so four December days come before it, beginning with Sunday
    // the 28th.
    EXPECT_EQ(january.shownCells().first()->cell().date, LocalDate(2025, 12, 28));
}

// The selected day and the displayed month are separate state. Setting the selection from outside
// changes only the first, while activating a cell of a neighbouring month changes both.
TEST_F(PickerViewTest, MonthGridMarksTodayAndTheSelectionAndSwitchesMonthOnlyForNeighbours)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 12));
    std::vector<LocalDate> picked;
    MonthGrid grid(LocalDate(2026, 1, 20), [&](const LocalDate &day) { picked.push_back(day); });
    EXPECT_TRUE(grid.cellFor({2026, 1, 14})->isToday());
    EXPECT_TRUE(grid.cellFor({2026, 1, 20})->isSelected());
    EXPECT_FALSE(grid.cellFor({2026, 1, 14})->isSelected());

    // A day chosen elsewhere in another month leaves the shown month alone.
    grid.setSelectedDate(LocalDate(2026, 3, 3));
    EXPECT_EQ(grid.displayedMonth(), LocalDate(2026, 1, 1));
    // The selection has moved to 3 March, which is not on screen, so the old cell must lose its
    // mark even though no visible cell gains one.
    EXPECT_FALSE(grid.cellFor({2026, 1, 20})->isSelected());

    // A leading cell of January: December of the year before, shown and reported.
    grid.cellFor({2025, 12, 28})->activate();
    EXPECT_EQ(grid.displayedMonth(), LocalDate(2025, 12, 1));
    // One entry, not two: setSelectedDate above did not call back, only the activated cell did.
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], LocalDate(2025, 12, 28));
    // An in-month day does not move it.
    grid.cellFor({2025, 12, 9})->activate();
    EXPECT_EQ(grid.displayedMonth(), LocalDate(2025, 12, 1));

    // Two steps from December 2025 lead over the turn of the year to February 2026.
    grid.showNextMonth();
    grid.showNextMonth();
    EXPECT_EQ(grid.displayedMonth(), LocalDate(2026, 2, 1));
    // Goes by the clock, not by the selection: 9 December was picked last, yet January is shown.
    grid.showThisMonth();
    EXPECT_EQ(grid.displayedMonth(), LocalDate(2026, 1, 1));
    grid.showPreviousMonth();
    EXPECT_EQ(grid.displayedMonth(), LocalDate(2025, 12, 1));
    // Neighbour days are never marked as today.
    grid.showMonth({2026, 2, 1});
    // February 2026 fills its four rows exactly with its own 28 days, so there is no January cell
    // at all and the lookup gives null.
    EXPECT_EQ(grid.cellFor({2026, 1, 14}), nullptr);
}

// Taps one preset per case in a picker without a date, then checks the reported day, the lit chips
// and the rows that appear once a day is set.
TEST_F(PickerViewTest, DayPresetsFollowTheWeekend)
{
    struct Case {
        const char *name;
        Timestamp now;
        const char *tap;
        LocalDate expected;
        // The chips expected to be lit after the tap. There can be several, because a chip lights
        // when its date is the chosen day, not because it was the one tapped.
        std::vector<const char *> lit;
    };
    const Case cases[] = {
        // Saturday 17 January 2026: the weekend is the next one, and today is not it.
        {"on a Saturday", Timestamp::utc(2026, 1, 17, 10), "dayPreset_weekend", {2026, 1, 24}, {"dayPreset_weekend"}},
        {"Today on a Saturday", Timestamp::utc(2026, 1, 17, 10), "dayPreset_today", {2026, 1, 17}, {"dayPreset_today"}},
        // Friday 16 January: the weekend starts tomorrow, so both light up.
        {"on a Friday", Timestamp::utc(2026, 1, 16, 10), "dayPreset_weekend", {2026, 1, 17},
         {"dayPreset_tomorrow", "dayPreset_weekend"}},
    };
    int turn = 0;
    for (const Case &c : cases) {
        // Each fake clock's stopwatch past the last one's: today's date is kept for half a second
        // of it.
        ++turn;
        // Starting early and advancing by the same amount ends exactly at the wanted time. In the
        // third case the clock starts at 9:59:57 and moves on three seconds to 10:00:00, a full
        // second more on the stopwatch than in the second case.
        FakeTime time(c.now.addSeconds(-turn));
        time.advance(std::chrono::seconds(turn));
        ShownPicker shown(ScheduleInputs{});
        // Without a day there is nothing to remove and no time to choose, so both the "No date"
        // chip and the time row are hidden.
        EXPECT_FALSE(shown.shown(QStringLiteral("dayPreset_noDate"))) << c.name;
        EXPECT_FALSE(shown.shown(QStringLiteral("timeChip_allDay"))) << c.name;
        shown.tap(QString::fromLatin1(c.tap));
        ASSERT_EQ(shown.recorder.reports.size(), 1u) << c.name;
        EXPECT_EQ(shown.recorder.reports[0].day, c.expected) << c.name;
        for (const char *chip : {"dayPreset_today", "dayPreset_tomorrow", "dayPreset_weekend"}) {
            // Compares the text, as comparing two char pointers directly would compare addresses.
            const bool lit = std::find_if(c.lit.begin(), c.lit.end(),
                                          [chip](const char *l) { return QLatin1String(l) == QLatin1String(chip); })
                             != c.lit.end();
            EXPECT_EQ(shown.highlighted(QString::fromLatin1(chip)), lit) << c.name << " " << chip;
        }
        EXPECT_TRUE(shown.shown(QStringLiteral("dayPreset_noDate"))) << c.name;
        EXPECT_TRUE(shown.shown(QStringLiteral("timeChip_allDay"))) << c.name;
        // A day alone brings up the time row; durations wait until a time is set.
        EXPECT_FALSE(shown.shown(QStringLiteral("durationChip_none"))) << c.name;
    }
}

// A value that equals a preset lights that preset's chip. Any other value lights the custom chip,
// which then shows the value as its text.
TEST_F(PickerViewTest, TimeAndDurationChips)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    const LocalDate day{2026, 1, 14};
    {
        // 9:30 is not the 9:00 of the morning chip, and 90 minutes has no chip of its own, so both
        // land on the custom chips.
        ShownPicker shown(timedAt(day, 9, 30, 90));
        EXPECT_EQ(named<ScheduleChip>(shown.picker, QStringLiteral("timeChip_custom"))->text(), QStringLiteral("9:30 AM"));
        EXPECT_TRUE(shown.highlighted(QStringLiteral("timeChip_custom")));
        EXPECT_EQ(named<ScheduleChip>(shown.picker, QStringLiteral("durationChip_custom"))->text(), QStringLiteral("1h 30m"));
        EXPECT_TRUE(shown.highlighted(QStringLiteral("durationChip_custom")));
        EXPECT_EQ(named<ScheduleChip>(shown.picker, QStringLiteral("timeChip_morning"))->text(), QStringLiteral("9:00 AM"));
        EXPECT_TRUE(shown.shown(QStringLiteral("clearDuration")));
    }
    {
        ShownPicker shown(timedAt(day, 12, 0, 120));
        EXPECT_TRUE(shown.highlighted(QStringLiteral("timeChip_noon")));
        EXPECT_TRUE(shown.highlighted(QStringLiteral("durationChip_120")));
        EXPECT_FALSE(shown.highlighted(QStringLiteral("durationChip_custom")));
        // 120 minutes belongs to a preset, so the custom chip goes back to its plain label.
        EXPECT_EQ(named<ScheduleChip>(shown.picker, QStringLiteral("durationChip_custom"))->text(), QStringLiteral("Custom"));
        // "All day" takes the time, duration and reminders in one report.
        shown.tap(QStringLiteral("timeChip_allDay"));
        ASSERT_EQ(shown.recorder.reports.size(), 1u);
        EXPECT_FALSE(shown.recorder.reports[0].hasTime);
        EXPECT_EQ(shown.recorder.reports[0].durationMinutes, std::nullopt);
        EXPECT_FALSE(shown.shown(QStringLiteral("durationChip_none")));
        // With the time gone there is nothing for the clear button to remove.
        EXPECT_FALSE(shown.shown(QStringLiteral("clearTime")));
    }
    {
        // Custom duration: 45 once; a second tap changes and reports nothing.
        ShownPicker shown(timedAt(day, 17, 0));
        EXPECT_TRUE(shown.highlighted(QStringLiteral("timeChip_evening")));
        EXPECT_FALSE(shown.shown(QStringLiteral("clearDuration")));
        shown.tap(QStringLiteral("durationChip_custom"));
        shown.tap(QStringLiteral("durationChip_custom"));
        ASSERT_EQ(shown.recorder.reports.size(), 1u);
        EXPECT_EQ(shown.recorder.reports[0].durationMinutes, 45);
        EXPECT_EQ(named<ScheduleChip>(shown.picker, QStringLiteral("durationChip_custom"))->text(), QStringLiteral("45m"));
        // "No date": one report, and the time rows go with the day.
        shown.tap(QStringLiteral("dayPreset_noDate"));
        ASSERT_EQ(shown.recorder.reports.size(), 2u);
        // Equal to an empty change, so the 45 minutes set just before must have gone along with
        // the day and the time.
        EXPECT_EQ(shown.recorder.reports[1], ScheduleChange{});
        EXPECT_FALSE(shown.shown(QStringLiteral("timeChip_allDay")));
    }
}

// Swaps the time dial for a coroutine that hands back a prepared answer. No answer stands for a
// dismissed dial and must leave the report list and the lit chip as they were.
TEST_F(PickerViewTest, CustomTimeChipAsksTheDialAndADismissedDialChangesNothing)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    ShownPicker shown(timedAt({2026, 1, 14}, 12, 0), {0});
    std::optional<TimeOfDay> answer;
    std::optional<TimeOfDay> asked;
    // Both variables are captured by reference, so the same asker gives no answer on the first tap
    // and 18:45 once the test has changed it.
    shown.picker->setTimeAsker([&](TimeOfDay initial) -> QCoro::Task<std::optional<TimeOfDay>> {
        asked = initial;
        co_return answer;
    });
    shown.tap(QStringLiteral("timeChip_custom"));
    // The answer comes back through a coroutine, so pending events are run before the result is
    // checked.
    testing_support::processEvents();
    // The dial opens at the time already set, here noon.
    EXPECT_EQ(asked, (TimeOfDay{12, 0}));
    EXPECT_TRUE(shown.recorder.reports.empty());
    EXPECT_TRUE(shown.highlighted(QStringLiteral("timeChip_noon")));

    answer = TimeOfDay{18, 45};
    shown.tap(QStringLiteral("timeChip_custom"));
    testing_support::processEvents();
    ASSERT_EQ(shown.recorder.reports.size(), 1u);
    EXPECT_EQ(shown.recorder.reports[0].dueAt, Timestamp::local(2026, 1, 14, 18, 45));
    EXPECT_EQ(named<ScheduleChip>(shown.picker, QStringLiteral("timeChip_custom"))->text(), QStringLiteral("6:45 PM"));
    EXPECT_TRUE(shown.highlighted(QStringLiteral("timeChip_custom")));
}

// Offsets are minutes before the due time. For 10:00 AM the offset 60 gives 9:00 AM, and 1440
// gives 10:00 AM on the day before.
TEST_F(PickerViewTest, ReminderChipsAndTheirTimes)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    {
        ShownPicker shown(allDayInput({2026, 1, 14}));
        EXPECT_EQ(named(shown.picker, QStringLiteral("remindersHeader"))->accessibleName(), QStringLiteral("Reminders"));
        // An all-day date has no time to count back from, so the chips are hidden and the header
        // keeps its general name.
        EXPECT_FALSE(shown.shown(QStringLiteral("reminderChip_15")));
    }
    ShownPicker shown(timedAt({2026, 1, 14}, 10, 0, std::nullopt, {0, 60}));
    EXPECT_EQ(named(shown.picker, QStringLiteral("remindersHeader"))->accessibleName(),
              QStringLiteral("Notifies at the set time"));
    EXPECT_TRUE(shown.highlighted(QStringLiteral("reminderChip_60")));
    EXPECT_FALSE(shown.highlighted(QStringLiteral("reminderChip_15")));
    // The reminder at the due time has no chip and no time.
    EXPECT_EQ(shown.picker->remindersSection()->timesText(), QStringLiteral("9:00 AM"));
    shown.tap(QStringLiteral("reminderChip_1440"));
    ASSERT_EQ(shown.recorder.reports.size(), 1u);
    // The offset 0 has no chip to show it but must survive the change of another one.
    EXPECT_EQ(shown.recorder.reports[0].reminderOffsets, (QList<qint64>{0, 60, 1440}));
    // The times follow the order of the offsets, not the calendar: the 10:00 AM listed last is a
    // day earlier than the 9:00 AM.
    EXPECT_EQ(shown.picker->remindersSection()->timesText(), QStringLiteral("9:00 AM, 10:00 AM"));
}

// Takes one rule through the editor: a weekday off, an end after a count, then repeating off and
// on again. Each step builds on the reports of the one before.
TEST_F(PickerViewTest, RepeatEditorRows)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    // A weekly rule on Monday, Wednesday and Friday.
    ScheduleInputs weekly = allDayInput({2026, 1, 14});
    models::SetRecurrenceRequest rule;
    rule.frequency = RecurrenceFrequency::weekly;
    // Rule weekdays count from 0 for Monday to 6 for Sunday, so 0, 2 and 4 are Monday, Wednesday
    // and Friday. The month grid's dates number differently, with Sunday as 7.
    rule.weekdays = QList<qint64>{0, 2, 4};
    weekly.recurrence = rule;
    weekly.isRecurring = true;
    ShownPicker shown(weekly);
    ScheduleRecurrenceSection *section = shown.picker->recurrenceSection();
    EXPECT_DOUBLE_EQ(section->revealed(), 1.0);
    for (int day = 0; day < 7; ++day) {
        auto *toggle = named<WeekdayToggle>(shown.picker, QStringLiteral("weekday_") + QString::number(day));
        EXPECT_EQ(toggle->isSelected(), day == 0 || day == 2 || day == 4) << day;
    }
    EXPECT_EQ(named(shown.picker, QStringLiteral("weekday_3"))->accessibleName(), QStringLiteral("Thursday"));
    // Takes out Wednesday, which is the weekday of the due date itself; the rule accepts that and
    // keeps 0 and 4.
    shown.tap(QStringLiteral("weekday_2"));
    ASSERT_EQ(shown.recorder.reports.size(), 1u);
    EXPECT_EQ(shown.recorder.reports[0].recurrence->weekdays, (QList<qint64>{0, 4}));
    // The rule sets no interval, and the unit is in the singular, as for an interval of 1.
    EXPECT_EQ(named<QLabel>(shown.picker, QStringLiteral("intervalUnit"))->text(), QStringLiteral("week"));
    EXPECT_FALSE(shown.shown(QStringLiteral("monthAnchorChooser")));

    // "After" without a count shows 10; dimmed and inert while another end is marked.
    auto *count = named<NumberDropDown>(shown.picker, QStringLiteral("endCountDropDown"));
    EXPECT_EQ(count->value(), 10);
    EXPECT_FALSE(count->isEnabled());
    EXPECT_DOUBLE_EQ(count->opacity(), 0.4);
    EXPECT_FALSE(named(shown.picker, QStringLiteral("endDateButton"))->isEnabled());
    shown.tap(QStringLiteral("end_after"));
    EXPECT_TRUE(count->isEnabled());
    EXPECT_DOUBLE_EQ(count->opacity(), 1.0);
    // The 10 was only a suggestion while another end was marked. Choosing "After" makes it part of
    // the rule without the number being touched.
    EXPECT_EQ(shown.recorder.reports.back().recurrence->endCount, 10);

    // Switching repeating off keeps the rule for later; the body fades out.
    shown.tap(QStringLiteral("repeatRow"));
    // No recurrence in a report means the task does not repeat.
    EXPECT_EQ(shown.recorder.reports.back().recurrence, std::nullopt);
    EXPECT_DOUBLE_EQ(section->revealed(), 0.0);
    shown.tap(QStringLiteral("repeatRow"));
    EXPECT_EQ(shown.recorder.reports.back().recurrence->weekdays, (QList<qint64>{0, 4}));
}

// The weekday anchor counts which of its weekdays in the month the date is, and the last one is
// called "last" rather than by its number. 22 February 2026 is the fourth Sunday, but 22 + 7 = 29
// is past the 28 days, so it is the last. 8 January is the second Thursday after the 1st.
TEST_F(PickerViewTest, MonthlyAnchorTexts)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    struct Case {
        LocalDate day;
        const char *dayText;
        const char *weekdayText;
    };
    const Case cases[] = {
        {{2026, 2, 22}, "On day 22", "On the last Sunday"}, // the 22nd of a 28-day February
        {{2026, 1, 8}, "On day 8", "On the 2nd Thursday"},
        {{2026, 1, 31}, "On day 31", "On the last Saturday"},
    };
    for (const Case &c : cases) {
        ShownPicker shown(allDayInput(c.day));
        shown.tap(QStringLiteral("repeatRow"));
        QTest::mouseClick(named<QWidget>(shown.picker, QStringLiteral("frequency_Monthly")), Qt::LeftButton);
        auto *chooser = named<MonthAnchorChooser>(shown.picker, QStringLiteral("monthAnchorChooser"));
        ASSERT_TRUE(chooser->isVisible());
        EXPECT_EQ(chooser->dayChip()->text(), QString::fromLatin1(c.dayText));
        EXPECT_EQ(chooser->weekdayChip()->text(), QString::fromLatin1(c.weekdayText));
        // The day of the month is the anchor chosen from the start.
        EXPECT_TRUE(chooser->dayChip()->isSelected());
        EXPECT_FALSE(shown.shown(QStringLiteral("weekdayToggleRow")));
    }
    // Without a date: no anchor chips.
    ShownPicker noDate(ScheduleInputs{});
    // Repeating can be switched on without a date, but neither anchor can be named, as both texts
    // are derived from the due day.
    noDate.tap(QStringLiteral("repeatRow"));
    QTest::mouseClick(named<QWidget>(noDate.picker, QStringLiteral("frequency_Monthly")), Qt::LeftButton);
    EXPECT_FALSE(noDate.shown(QStringLiteral("monthAnchorChooser")));
}

// A list offers a fixed range of numbers. A rule's value outside it is added at the end, so that
// the editor can show the rule unchanged.
TEST_F(PickerViewTest, RuleValuesFromElsewhereShowAsExtraEntries)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    ScheduleInputs inputs = allDayInput({2026, 1, 14});
    models::SetRecurrenceRequest rule;
    rule.frequency = RecurrenceFrequency::daily;
    rule.interval = 45;
    rule.endCount = 150;
    inputs.recurrence = rule;
    inputs.isRecurring = true;
    ShownPicker shown(inputs);
    auto *interval = named<NumberDropDown>(shown.picker, QStringLiteral("intervalDropDown"));
    EXPECT_EQ(interval->value(), 45);
    QList<qint64> entries = interval->entries();
    // The thirty regular entries plus the 45 from the rule.
    EXPECT_EQ(entries.size(), 31);
    EXPECT_EQ(entries.back(), 45);
    EXPECT_EQ(named<NumberDropDown>(shown.picker, QStringLiteral("endCountDropDown"))->entries().back(), 150);
    EXPECT_EQ(named<QLabel>(shown.picker, QStringLiteral("intervalUnit"))->text(), QStringLiteral("days"));
    // Once a regular value is chosen, the extra 45 is dropped and thirty entries remain. The unit
    // follows into the singular.
    interval->choose(1);
    EXPECT_EQ(named<QLabel>(shown.picker, QStringLiteral("intervalUnit"))->text(), QStringLiteral("day"));
    EXPECT_EQ(interval->entries().size(), 30);
    // A new interval must not touch the rest of the rule, not even an end count that is itself an
    // extra entry.
    EXPECT_EQ(shown.recorder.reports.back().recurrence->endCount, 150);
}

// The end date's dialog starts at today, or earlier when a rule made elsewhere already ends
// before today, so that date stays pickable and OK keeps it.
TEST_F(PickerViewTest, EndDateDialogReachesAnEndDateBeforeToday)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    struct Case {
        const char *name;
        std::optional<LocalDate> endDate;
        // The earliest day the calendar allows, and the day selected when it opens.
        QDate first, shown;
    };
    // Thirty days from 14 January is 13 February: 17 days to the end of January and 13 more.
    const Case cases[] = {
        {"no end date: today to thirty days ahead", std::nullopt, QDate(2026, 1, 14), QDate(2026, 2, 13)},
        {"a later end date", LocalDate(2026, 3, 2), QDate(2026, 1, 14), QDate(2026, 3, 2)},
        {"an end date before today widens the first day", LocalDate(2025, 11, 20), QDate(2025, 11, 20),
         QDate(2025, 11, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleInputs inputs = allDayInput({2026, 1, 14});
        models::SetRecurrenceRequest rule;
        rule.frequency = RecurrenceFrequency::daily;
        if (c.endDate)
            rule.endDate = c.endDate->toLocalMidnight();
        inputs.recurrence = rule;
        inputs.isRecurring = true;
        HostWindow host({1000, 1000});
        ViewRecorder recorder;
        overlay::Surface *surface = openSchedulePicker(QRectF(100, 40, 40, 20), host.field, {inputs, recorder.sink(), {}});
        ASSERT_NE(surface, nullptr);
        auto *button = named<QWidget>(surface, QStringLiteral("endDateButton"));
        ASSERT_NE(button, nullptr);
        // The date button is disabled while another end is marked, so a rule without an end date
        // needs "on" chosen before the button takes a click.
        if (!c.endDate)
            QTest::mouseClick(named<QWidget>(surface, QStringLiteral("end_on")), Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        overlay::Surface *dialog = host.stack()->top();
        // The dialog opens on top of the picker's popover. If the top is still the popover, the
        // click opened nothing.
        ASSERT_NE(dialog, surface);
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->minimumDate(), c.first);
        EXPECT_EQ(calendar->selectedDate(), c.shown);
        QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("datePickerOk")), Qt::LeftButton);
        // Lets the dialog's answer reach the picker before the reports are read.
        QApplication::processEvents();
        ASSERT_FALSE(recorder.reports.empty());
        ASSERT_TRUE(recorder.reports.back().recurrence);
        // Both optionals are checked first, because the comparison below reads through them.
        ASSERT_TRUE(recorder.reports.back().recurrence->endDate);
        // Compares calendar days, not instants, so the time of day in the stored end does not
        // matter.
        EXPECT_EQ(LocalDate::of(*recorder.reports.back().recurrence->endDate),
                  LocalDate(c.shown.year(), c.shown.month(), c.shown.day()));
    }
}

// Runs the same popover twice, once through each button. Both must close it, but only Clear may
// send a change.
TEST_F(PickerViewTest, PopoverClearReportsAndClosesWhileCloseReportsNothing)
{
    FakeTime time(Timestamp::utc(2026, 1, 14, 8));
    for (const bool clear : {true, false}) {
        HostWindow host;
        ViewRecorder recorder;
        overlay::Surface *surface = openSchedulePicker(QRectF(100, 100, 40, 20), host.field,
                                                       {allDayInput({2026, 1, 14}), recorder.sink(), {}});
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->presentation(), overlay::SurfacePresentation::popover);
        auto *picker = named<SchedulePicker>(surface, QStringLiteral("schedulePicker"));
        ASSERT_NE(picker, nullptr);
        // The card's height has an upper limit, however many rows the picker has.
        EXPECT_LE(surface->card()->height(), 560);
        if (clear)
            QTest::mouseClick(named<QWidget>(surface, QStringLiteral("scheduleClear")), Qt::LeftButton);
        else
            QTest::mouseClick(named<QWidget>(surface, QStringLiteral("scheduleClose")), Qt::LeftButton);
        EXPECT_TRUE(host.surfaces().isEmpty()) << clear;
        if (clear) {
            ASSERT_EQ(recorder.reports.size(), 1u);
            // Clear marks its change with a flag of its own, so the receiver need not infer it
            // from empty fields.
            EXPECT_TRUE(recorder.reports[0].cleared);
        } else {
            EXPECT_TRUE(recorder.reports.empty());
        }
    }
    // No date and no rule: nothing to clear.
    ShownPicker empty(ScheduleInputs{});
    EXPECT_FALSE(named<QWidget>(empty.picker, QStringLiteral("scheduleClear"))->isVisible());
}
