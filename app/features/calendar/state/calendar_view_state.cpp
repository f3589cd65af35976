#include "app/features/calendar/state/calendar_view_state.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/events/state/event_agenda.h"
#include "app/core/services/timezone_service.h"
#include "app/features/calendar/state/date_skeletons.h"
#include "toolkit/time/today.h"

#include <algorithm>

namespace calendar {

LocalDate firstOfMonth(const LocalDate &day)
{
    return {day.year(), day.month(), 1};
}

LocalDate addMonths(const LocalDate &day, int months)
{
    const int index = day.year() * 12 + (day.month() - 1) + months;
    return {index / 12, index % 12 + 1, 1};
}

CalendarViewState initialCalendarState(const LocalDate &today)
{
    return {firstOfMonth(today), today, CalendarViewMode::month, 3};
}

bool showsTimeline(const CalendarViewState &state)
{
    return state.mode == CalendarViewMode::day || state.mode == CalendarViewMode::timeline;
}

int shownDayCount(const CalendarViewState &state)
{
    return state.mode == CalendarViewMode::day ? 1 : state.dayCount;
}

CalendarViewState movedPeriod(const CalendarViewState &state, int step)
{
    CalendarViewState next = state;
    switch (state.mode) {
    case CalendarViewMode::day:
    case CalendarViewMode::timeline:
        next.selectedDate = state.selectedDate.addDays(std::int64_t(step) * shownDayCount(state));
        next.focusedMonth = firstOfMonth(next.selectedDate);
        break;
    case CalendarViewMode::month:
        next.focusedMonth = addMonths(state.focusedMonth, step);
        break;
    case CalendarViewMode::year:
        next.focusedMonth = addMonths(state.focusedMonth, 12 * step);
        break;
    }
    return next;
}

CalendarViewState withView(const CalendarViewState &state, CalendarViewMode mode)
{
    CalendarViewState next = state;
    if (mode == CalendarViewMode::day) {
        next.mode = CalendarViewMode::timeline;
        next.dayCount = 1;
    } else {
        next.mode = mode;
    }
    return next;
}

CalendarViewState withDayCount(const CalendarViewState &state, int count)
{
    CalendarViewState next = state;
    next.dayCount = std::clamp(count, 1, 14);
    next.mode = CalendarViewMode::timeline;
    return next;
}

CalendarViewState withDayShown(const CalendarViewState &state, const LocalDate &day)
{
    CalendarViewState next = state;
    next.focusedMonth = firstOfMonth(day);
    next.selectedDate = day;
    next.mode = CalendarViewMode::timeline;
    next.dayCount = 1;
    return next;
}

bool periodContainsToday(const CalendarViewState &state, const LocalDate &today)
{
    switch (state.mode) {
    case CalendarViewMode::day:
    case CalendarViewMode::timeline:
        return !(today < state.selectedDate) && today < state.selectedDate.addDays(shownDayCount(state));
    case CalendarViewMode::month:
        return state.focusedMonth.year() == today.year() && state.focusedMonth.month() == today.month();
    case CalendarViewMode::year:
        return state.focusedMonth.year() == today.year();
    }
    return false;
}

QString calendarPeriodLabel(const CalendarViewState &state)
{
    switch (state.mode) {
    case CalendarViewMode::day:
    case CalendarViewMode::timeline: {
        if (shownDayCount(state) == 1)
            return longWeekdayMonthDay(state.selectedDate);
        const LocalDate start = state.selectedDate;
        const LocalDate end = start.addDays(shownDayCount(state) - 1);
        QString label = dates::monthLabel(start.month()) + QLatin1Char(' ') + QString::number(start.day()) +
                        QStringLiteral(" - ");
        if (end.month() != start.month())
            label += dates::monthLabel(end.month()) + QLatin1Char(' ');
        return label + QString::number(end.day());
    }
    case CalendarViewMode::month:
        return dates::monthName(state.focusedMonth.month()) + QLatin1Char(' ') +
               QString::number(state.focusedMonth.year());
    case CalendarViewMode::year:
        return QString::number(state.focusedMonth.year());
    }
    return {};
}

CalendarViewState CalendarNotifier::build()
{
    return initialCalendarState(toolkit::time::todayLocalDate());
}

void CalendarNotifier::previousPeriod()
{
    setState(movedPeriod(state(), -1));
}

void CalendarNotifier::nextPeriod()
{
    setState(movedPeriod(state(), 1));
}

void CalendarNotifier::goToToday()
{
    CalendarViewState next = state();
    next.selectedDate = toolkit::time::todayLocalDate();
    next.focusedMonth = firstOfMonth(next.selectedDate);
    setState(next);
}

void CalendarNotifier::setView(CalendarViewMode mode)
{
    setState(withView(state(), mode));
}

void CalendarNotifier::showMultipleDays()
{
    setDayCount(state().dayCount == 1 ? 3 : state().dayCount);
}

void CalendarNotifier::setDayCount(int count)
{
    setState(withDayCount(state(), count));
}

void CalendarNotifier::showDay(const LocalDate &day)
{
    setState(withDayShown(state(), day));
}

void CalendarNotifier::selectDate(const LocalDate &day)
{
    CalendarViewState next = state();
    next.selectedDate = day;
    setState(next);
}

void CalendarNotifier::showMonth(const LocalDate &day)
{
    CalendarViewState next = state();
    next.focusedMonth = firstOfMonth(day);
    next.mode = CalendarViewMode::month;
    setState(next);
}

void CalendarNotifier::run(CalendarShortcut shortcut)
{
    switch (shortcut) {
    case CalendarShortcut::previousPeriod:
        previousPeriod();
        break;
    case CalendarShortcut::nextPeriod:
        nextPeriod();
        break;
    case CalendarShortcut::today:
        goToToday();
        break;
    case CalendarShortcut::dayView:
        setView(CalendarViewMode::day);
        break;
    case CalendarShortcut::multiDayView:
        showMultipleDays();
        break;
    case CalendarShortcut::monthView:
        setView(CalendarViewMode::month);
        break;
    case CalendarShortcut::yearView:
        setView(CalendarViewMode::year);
        break;
    }
}

void showEventDay(toolkit::state::Container &container, const models::GoogleCalendarEvent &event)
{
    const std::optional<toolkit::time::Timestamp> start = events::calendarEventStart(event);
    container.notifier(calendarProvider)
        .showDay(start ? LocalDate::of(services::toLocalTime(*start)) : toolkit::time::todayLocalDate());
}

std::optional<CalendarShortcut> calendarShortcutForKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return CalendarShortcut::previousPeriod;
    case Qt::Key_Right:
        return CalendarShortcut::nextPeriod;
    case Qt::Key_T:
        return CalendarShortcut::today;
    case Qt::Key_D:
        return CalendarShortcut::dayView;
    case Qt::Key_W:
        return CalendarShortcut::multiDayView;
    case Qt::Key_M:
        return CalendarShortcut::monthView;
    case Qt::Key_Y:
        return CalendarShortcut::yearView;
    default:
        return std::nullopt;
    }
}

const toolkit::state::NotifierUnit<CalendarNotifier> calendarProvider(QStringLiteral("calendarProvider"),
                                                                      toolkit::state::Life::Kept);

} // namespace calendar
