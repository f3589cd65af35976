#pragma once
// What every calendar view derives from an event: its series, its time range text and the local
// days it covers (the one day rule), the events grouped by day, and the ranges the event units
// are asked for.

#include "app/models/calendar.h"
#include "toolkit/time/local_date.h"

#include <QHash>
#include <QList>

#include <map>

namespace calendar {

using models::GoogleCalendarEvent;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;
using EventsByDay = std::map<LocalDate, QList<GoogleCalendarEvent>>;

// A recurrence of its own or an instance of a series.
[[nodiscard]] bool isRecurringEvent(const GoogleCalendarEvent &event);
// The series an instance belongs to, else the event itself.
[[nodiscard]] QString eventSeriesId(const GoogleCalendarEvent &event);
// The series' events of `events` still to come at `now`, by start (an event without one last),
// at most six.
[[nodiscard]] QList<GoogleCalendarEvent> nextOccurrences(const QList<GoogleCalendarEvent> &events,
                                                         const QString &seriesId, const Timestamp &now);
// An occurrence's line: "(unknown time)" without a start, the date alone for an all-day one,
// else the date, " · " and the clock time.
[[nodiscard]] QString occurrenceText(const GoogleCalendarEvent &event);
// "09:30 - 10:00" (the platform's clock form), the start alone without an end. Pass moments in
// the zone they are to be read in.
[[nodiscard]] QString eventTimeRangeText(const Timestamp &start, const std::optional<Timestamp> &end);

// The local days an event covers: from its start day through every day whose midnight lies
// before its end; timed events read in the user's zone, all-day dates as they are. No start: no
// day; no end, or an end not after the start day's midnight: the start day alone.
[[nodiscard]] QList<LocalDate> eventDaysOf(const GoogleCalendarEvent &event);

// Every event under each day it covers, in list order.
[[nodiscard]] EventsByDay eventsByDay(const QList<GoogleCalendarEvent> &events);

// eventsByDay of the days [from, from + days) only: an event that began earlier or runs on
// later is listed on its days inside.
[[nodiscard]] EventsByDay eventsByDayWithin(const QList<GoogleCalendarEvent> &events, const LocalDate &from, int days);

// The instant of local midnight that starts `day` in the user's zone.
[[nodiscard]] Timestamp dayStartInstant(const LocalDate &day);

// [start, end) of the event units: two ranges are one unit when their ends are equal.
struct EventRange {
    Timestamp start;
    Timestamp end;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const EventRange &, const EventRange &) = default;
};
[[nodiscard]] std::size_t qHash(const EventRange &range, std::size_t seed = 0) noexcept;

// From the midnight of `first` to the midnight `days` calendar days later.
[[nodiscard]] EventRange dayRange(const LocalDate &first, int days);
// The month grid of the month of `date`: from the Monday on or before its 1st, 42 calendar days.
[[nodiscard]] EventRange monthGridRange(const LocalDate &date);

// Today and the days after it that the upcoming events cover: as many as the Next 7 Days tasks.
inline constexpr int kUpcomingEventDays = 8;

} // namespace calendar
