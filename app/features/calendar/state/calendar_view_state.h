#pragma once
// What the calendar shows, in one value replaced whole on every change, and the operations that
// move it. Dates are calendar days, so every step is calendar arithmetic, never 24-hour sums.

#include "app/models/calendar.h"
#include "app/models/enums/calendar_shortcut.h"
#include "app/models/enums/calendar_view_mode.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QString>

#include <optional>

namespace calendar {

using models::CalendarShortcut;
using models::CalendarViewMode;
using toolkit::time::LocalDate;

struct CalendarViewState {
    LocalDate focusedMonth; // always day 1
    LocalDate selectedDate;
    CalendarViewMode mode = CalendarViewMode::month;
    int dayCount = 3;

    friend bool operator==(const CalendarViewState &, const CalendarViewState &) = default;
};

[[nodiscard]] LocalDate firstOfMonth(const LocalDate &day);
// The first of the month `months` months after the month of `day`, rolling over the year.
[[nodiscard]] LocalDate addMonths(const LocalDate &day, int months);

// The pure steps behind the notifier, each against the given today.
[[nodiscard]] CalendarViewState initialCalendarState(const LocalDate &today);
[[nodiscard]] CalendarViewState movedPeriod(const CalendarViewState &state, int step);
[[nodiscard]] CalendarViewState withView(const CalendarViewState &state, CalendarViewMode mode);
[[nodiscard]] CalendarViewState withDayCount(const CalendarViewState &state, int count);
[[nodiscard]] CalendarViewState withDayShown(const CalendarViewState &state, const LocalDate &day);

[[nodiscard]] bool periodContainsToday(const CalendarViewState &state, const LocalDate &today);
[[nodiscard]] QString calendarPeriodLabel(const CalendarViewState &state);
// The one-day views count as a timeline of one day everywhere.
[[nodiscard]] bool showsTimeline(const CalendarViewState &state);
[[nodiscard]] int shownDayCount(const CalendarViewState &state);

class CalendarNotifier final : public toolkit::state::Notifier<CalendarViewState> {
public:
    void previousPeriod();
    void nextPeriod();
    void goToToday();
    void setView(CalendarViewMode mode);
    void showMultipleDays();
    void setDayCount(int count);
    void showDay(const LocalDate &day);
    void selectDate(const LocalDate &day);
    void showMonth(const LocalDate &day);
    void run(CalendarShortcut shortcut);

protected:
    CalendarViewState build() override;
};
extern const toolkit::state::NotifierUnit<CalendarNotifier> calendarProvider;

// An event opened from a task list: the one-day grid of its start's local day (today without a
// start); the caller then goes to "/calendar".
void showEventDay(toolkit::state::Container &container, const models::GoogleCalendarEvent &event);

// Qt key code to shortcut: the arrows and the letters t, d, w, m and y.
[[nodiscard]] std::optional<CalendarShortcut> calendarShortcutForKey(int key);

} // namespace calendar
