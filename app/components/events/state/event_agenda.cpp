/*
 * Prepares calendar events for a short agenda: drops dismissed ones, orders the rest, and supplies
 * each event's colour, time text and menu entries. It also decides whether an event's link may be
 * opened, and the opening coroutine launches only a link that passed that check.
 */
#include "app/components/events/state/event_agenda.h"

#include "app/components/theme/state/color_hex.h"
#include "app/core/api/api_config.h"
#include "app/core/services/external_link.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/log/log.h"

#include <QUrl>

#include <algorithm>

namespace events {

std::optional<Timestamp> calendarEventStart(const GoogleCalendarEvent &event)
{
    if (!event.start)
        return std::nullopt;
    return models::eventDateTimeInstant(*event.start);
}

QList<GoogleCalendarEvent> orderEventsForAgenda(QList<GoogleCalendarEvent> events)
{
    QList<GoogleCalendarEvent> ordered;
    QList<GoogleCalendarEvent> timed;
    ordered.reserve(events.size());
    for (GoogleCalendarEvent &event : events) {
        if (models::isAllDayEvent(event))
            ordered.append(std::move(event));
        else
            timed.append(std::move(event));
    }
    // The sort is stable, so events with equal starts keep their incoming order, as the all-day
    // events placed ahead of them do.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const GoogleCalendarEvent &a, const GoogleCalendarEvent &b) {
                         const std::optional<Timestamp> sa = calendarEventStart(a);
                         const std::optional<Timestamp> sb = calendarEventStart(b);
                         // Events without a start go last: 10:00, none, 09:00 becomes 09:00,
                         // 10:00, none. Two without a start compare as equal, which the sort needs
                         // for a consistent order.
                         if (!sa || !sb)
                             return sa.has_value() && !sb;
                         return sa->isBefore(*sb);
                     });
    ordered.append(std::move(timed));
    return ordered;
}

QList<GoogleCalendarEvent> compactEvents(const QList<GoogleCalendarEvent> &events,
                                         const QSet<QString> &dismissed)
{
    QList<GoogleCalendarEvent> kept;
    for (const GoogleCalendarEvent &event : events)
        if (!dismissed.contains(event.id))
            kept.append(event);
    return orderEventsForAgenda(std::move(kept));
}

QColor compactEventColor(const GoogleCalendarEvent &event)
{
    // Two conditions have to hold: the colour is marked as overridden and its text parses.
    // Otherwise the event is slate, even if it carries a calendar colour.
    if (event.colorOverridden)
        if (const std::optional<QColor> color = theme::parseHexColor(event.calendarColor))
            return *color;
    return QColor::fromRgb(kSlate);
}

QString compactEventTime(const GoogleCalendarEvent &event)
{
    const std::optional<Timestamp> start = calendarEventStart(event);
    return start ? services::formatLocalClockTime(*start) : QStringLiteral("--:--");
}

QList<EventMenuEntry> eventMenuEntries(bool hasMeetingNote)
{
    return {
        {EventMenuChoice::note, hasMeetingNote ? char32_t(0xEFAE) : char32_t(0xF00D),
         hasMeetingNote ? QStringLiteral("Open meeting note") : QStringLiteral("Create meeting note")},
        {EventMenuChoice::external, 0xE45C, QStringLiteral("Open in Google Calendar"), true},
        {EventMenuChoice::dismiss, 0xE16A, QStringLiteral("Dismiss for today")},
    };
}

std::optional<QUrl> calendarPageUrl(const GoogleCalendarEvent &event)
{
    if (!event.htmlLink)
        return std::nullopt;
    // Strict mode rejects a malformed link instead of repairing it. The host check below also
    // drops relative links and schemes without a host, such as "mailto:".
    const QUrl url(event.htmlLink->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return url;
    // The server's own pages (its stand-in calendar's event page) may be plain http.
    const QUrl base(api::ApiConfig::baseUrl());
    // Scheme, host and port must all equal the server's, so another port on the same host is
    // refused. A port that is not written reads as -1 and does not equal a written default port.
    if (url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url;
    return std::nullopt;
}

// The event is taken by value because the coroutine can be suspended while the link opens; its own
// copy does not depend on the caller's object still existing.
QCoro::Task<bool> openEventInCalendar(GoogleCalendarEvent event)
{
    const std::optional<QUrl> url = calendarPageUrl(event);
    if (!url) {
        appLog(QStringLiteral("[EventTile] refused to open a calendar link that is not https"));
        co_return false;
    }
    QCoro::Task<bool> launching = services::launchExternalUrl(*url);
    const bool launched = co_await std::move(launching);
    co_return launched;
}

} // namespace events
