#pragma once
// The rules the day's event lists share: their order, the colour a tile draws an event in, what
// its context menu offers, and opening an event's page at Google, which only an https link may.

#include "app/models/calendar.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace events {

using models::GoogleCalendarEvent;
using toolkit::time::Timestamp;

// The colour of an event whose calendar gives none that may be used.
inline constexpr QRgb kSlate = 0xFF3E5766;

// The start date-time, else the all-day date at local midnight, else none.
[[nodiscard]] std::optional<Timestamp> calendarEventStart(const GoogleCalendarEvent &event);

// All-day events first in the order given, then the others by start, those without a start last.
[[nodiscard]] QList<GoogleCalendarEvent> orderEventsForAgenda(QList<GoogleCalendarEvent> events);

// What the compact list shows: the events not dismissed for the day, in agenda order.
[[nodiscard]] QList<GoogleCalendarEvent> compactEvents(const QList<GoogleCalendarEvent> &events,
                                                       const QSet<QString> &dismissed);

// The calendar colour when the user chose one and it reads as "#RRGGBB", else slate.
[[nodiscard]] QColor compactEventColor(const GoogleCalendarEvent &event);

// The clock time of the start in local time; "--:--" without a start.
[[nodiscard]] QString compactEventTime(const GoogleCalendarEvent &event);

enum class EventMenuChoice { note, external, dismiss };

struct EventMenuEntry {
    EventMenuChoice value;
    char32_t icon;
    QString label;
    bool mirrored = false; // drawn mirrored in right-to-left layouts

    friend bool operator==(const EventMenuEntry &, const EventMenuEntry &) = default;
};

// The tile's context menu, in order.
[[nodiscard]] QList<EventMenuEntry> eventMenuEntries(bool hasMeetingNote);

// The event's html link as an address the system may be handed: https with a host, or a page of
// the API base's own origin. A "file:" or custom-scheme link from a calendar would otherwise
// reach the desktop's opener.
[[nodiscard]] std::optional<QUrl> calendarPageUrl(const GoogleCalendarEvent &event);

// Opens the event's page through the url launcher; false when the link is refused or the
// system could not open it.
QCoro::Task<bool> openEventInCalendar(GoogleCalendarEvent event);

} // namespace events
