// The calendar's view state on a fake clock in Berlin: the operations and their calendar-day
// steps, the Today pill's rule and the period labels, and which keys map to shortcuts.
#include "app/features/calendar/state/calendar_view_state.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace calendar_view_state_test {

using calendar::CalendarViewMode;
using calendar::CalendarViewState;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Each test drives the calendar notifier held in a container and then compares the resulting view
// state, either whole or field by field. Time zone, locale and clock are pinned first, so local
// dates and English labels come out the same on every machine. The period and key tests further
// down need no container: they pass plain values, today included, to free functions.
class InBerlin : public ::testing::Test {
protected:
    InBerlin() : zone("Europe/Berlin") { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    calendar::CalendarNotifier &calendarOps() { return container.notifier(calendar::calendarProvider); }
    // Returned by value, so every call reads the state as it stands after the latest operation.
    CalendarViewState state() { return container.read(calendar::calendarProvider); }

    // Members are built in this order and destroyed in reverse, so the zone and the fake clock are
    // in place for the container's whole life.
    task_views_testing::SystemZone zone;
    // 23:30 UTC is already 16 March in Berlin.
    toolkit::time::FakeTime clock{Timestamp::utc(2026, 3, 15, 23, 30)};
    toolkit::state::Container container;
};

TEST_F(InBerlin, StartsOnTheMonthOfTheLocalTodayAndTheLettersOpenTimelinesFromThere)
{
    // The fields are focused month, selected date, mode and day count. The count is already 3
    // while the month is showing.
    EXPECT_EQ(state(), (CalendarViewState{{2026, 3, 1}, {2026, 3, 16}, CalendarViewMode::month, 3}));
    calendarOps().run(models::CalendarShortcut::multiDayView);
    EXPECT_EQ(state(), (CalendarViewState{{2026, 3, 1}, {2026, 3, 16}, CalendarViewMode::timeline, 3}));
    calendarOps().run(models::CalendarShortcut::dayView);
    EXPECT_EQ(state(), (CalendarViewState{{2026, 3, 1}, {2026, 3, 16}, CalendarViewMode::timeline, 1}));
}

TEST_F(InBerlin, DayCountIsClampedAndMultipleDaysKeepsACountAboveOne)
{
    // The fixture starts on the month, so setting a count also switches to the timeline.
    calendarOps().setDayCount(0);
    EXPECT_EQ(state().dayCount, 1);
    EXPECT_EQ(state().mode, CalendarViewMode::timeline);
    calendarOps().setDayCount(15);
    EXPECT_EQ(state().dayCount, 14);
    calendarOps().setDayCount(5);
    calendarOps().setView(CalendarViewMode::month);
    // The 5 outlives the visit to the month and comes back with the timeline.
    calendarOps().showMultipleDays();
    EXPECT_EQ(state().dayCount, 5);
    EXPECT_EQ(state().mode, CalendarViewMode::timeline);
}

TEST_F(InBerlin, PeriodsMoveByCalendarDaysMonthsAndYears)
{
    calendarOps().showDay({2026, 1, 25});
    calendarOps().setDayCount(14);
    // A step is as long as the day count: 25 January plus 14 days is 8 February, and the focused
    // month follows.
    calendarOps().nextPeriod();
    EXPECT_EQ(state().selectedDate, LocalDate(2026, 2, 8));
    EXPECT_EQ(state().focusedMonth, LocalDate(2026, 2, 1));

    // The clocks go forward on 29 March: still exactly one calendar day per step.
    calendarOps().showDay({2026, 3, 28});
    // showDay has put the count of 14 back to one; otherwise this step would land on 11 April.
    calendarOps().nextPeriod();
    EXPECT_EQ(state().selectedDate, LocalDate(2026, 3, 29));
    calendarOps().nextPeriod();
    EXPECT_EQ(state().selectedDate, LocalDate(2026, 3, 30));

    calendarOps().selectDate({2024, 12, 20});
    calendarOps().showMonth({2024, 12, 20});
    // Paging by month moves only the focused month, here across the year's end, and leaves the
    // selected date alone.
    calendarOps().nextPeriod();
    EXPECT_EQ(state().focusedMonth, LocalDate(2025, 1, 1));
    EXPECT_EQ(state().selectedDate, LocalDate(2024, 12, 20));

    calendarOps().showMonth({2024, 2, 10});
    calendarOps().setView(CalendarViewMode::year);
    // A year's step keeps the month, and the 10th given to showMonth has become the 1st.
    calendarOps().previousPeriod();
    EXPECT_EQ(state().focusedMonth, LocalDate(2023, 2, 1));
}

TEST_F(InBerlin, DayFromTheMonthKeepsTheSelectedDateAndStoresATimeline)
{
    calendarOps().selectDate({2026, 3, 3});
    calendarOps().setView(CalendarViewMode::day);
    // Day is stored as a timeline with a count of one, not as a mode of its own.
    EXPECT_EQ(state(), (CalendarViewState{{2026, 3, 1}, {2026, 3, 3}, CalendarViewMode::timeline, 1}));
}

TEST(CalendarPeriod, TodayPillRuleAndLabels)
{
    // This test has no fixture to set the locale the expected labels are written in.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const LocalDate today(2026, 3, 16);
    struct Case {
        CalendarViewState state;
        bool containsToday;
        const char *label;
    };
    // A timeline covers its count of days starting at the selected date: three from the 14th reach
    // the 16th, three from the 13th stop at the 15th. Seven from 28 March end on 3 April, so the
    // label names both months. Month and year go by the focused month alone, which is why a
    // selected 1 January still counts as containing today.
    const Case cases[] = {
        {{{2026, 3, 1}, {2026, 3, 16}, CalendarViewMode::timeline, 1}, true, "Monday, March 16"},
        {{{2026, 3, 1}, {2026, 3, 15}, CalendarViewMode::timeline, 1}, false, "Sunday, March 15"},
        {{{2026, 3, 1}, {2026, 3, 14}, CalendarViewMode::timeline, 3}, true, "Mar 14 - 16"},
        {{{2026, 3, 1}, {2026, 3, 13}, CalendarViewMode::timeline, 3}, false, "Mar 13 - 15"},
        {{{2026, 3, 1}, {2026, 3, 28}, CalendarViewMode::timeline, 7}, false, "Mar 28 - Apr 3"},
        {{{2026, 3, 1}, {2026, 1, 1}, CalendarViewMode::month, 3}, true, "March 2026"},
        {{{2025, 3, 1}, {2026, 3, 16}, CalendarViewMode::month, 3}, false, "March 2025"},
        {{{2026, 7, 1}, {2026, 1, 1}, CalendarViewMode::year, 3}, true, "2026"},
        {{{2025, 3, 1}, {2026, 3, 16}, CalendarViewMode::year, 3}, false, "2025"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(calendar::periodContainsToday(c.state, today), c.containsToday) << c.label;
        EXPECT_EQ(calendar::calendarPeriodLabel(c.state), QString::fromUtf8(c.label));
    }
}

TEST(CalendarKeys, ArrowsAndFiveLettersOnly)
{
    EXPECT_EQ(calendar::calendarShortcutForKey(Qt::Key_Right), models::CalendarShortcut::nextPeriod);
    EXPECT_EQ(calendar::calendarShortcutForKey(Qt::Key_Y), models::CalendarShortcut::yearView);
    // A key without a shortcut gives an empty result, even an arrow such as Up.
    EXPECT_FALSE(calendar::calendarShortcutForKey(Qt::Key_Up));
    EXPECT_FALSE(calendar::calendarShortcutForKey(Qt::Key_X));
}

} // namespace calendar_view_state_test
