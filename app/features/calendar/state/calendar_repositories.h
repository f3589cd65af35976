#pragma once
// The server's calendar calls: the accounts, the user's per-calendar choices, the calendars and
// their events, merged for a range over every shown calendar; and connecting, completing and
// disconnecting an account. Transport failures are thrown as api::ApiRequestError.

#include "app/core/api/http_client.h"
#include "app/models/calendar.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>

namespace calendar {

using models::CalendarPreference;
using models::GoogleAccount;
using models::GoogleCalendar;
using models::GoogleCalendarEvent;
using toolkit::time::Timestamp;

// How many calendars' events are asked for at once.
inline constexpr int kEventRequestsAtOnce = 5;

class GoogleCalendarEventsRepository final {
public:
    explicit GoogleCalendarEventsRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QList<GoogleAccount>> fetchAccounts();
    QCoro::Task<QList<CalendarPreference>> fetchPreferences();
    QCoro::Task<QList<GoogleCalendar>> fetchCalendars();
    QCoro::Task<QList<GoogleCalendarEvent>> fetchEvents(QString accountId, QString calendarId, Timestamp start,
                                                        Timestamp end);
    // The events of every shown calendar, stamped with their colour and access, earliest first.
    // A calendar that fails is logged and left out; when every shown calendar fails, the first
    // failure is thrown, so an outage never reads as a free day.
    QCoro::Task<QList<GoogleCalendarEvent>> fetchEventsInRange(Timestamp start, Timestamp end);
    QCoro::Task<> updatePreference(QString accountId, QString calendarId, bool visible, std::optional<QString> color);

private:
    std::shared_ptr<api::HttpClient> m_client;
};

class GoogleCalendarRepository final {
public:
    explicit GoogleCalendarRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QList<GoogleAccount>> fetchAccounts();
    // The address of the provider's consent page.
    QCoro::Task<QString> startConnect(bool forceReauth, bool readOnly);
    QCoro::Task<> completeConnect(QString code, QString state);
    QCoro::Task<> disconnect(QString accountId);

private:
    std::shared_ptr<api::HttpClient> m_client;
};

// Events with their stamps, sorted by start; an event without one sorts at 1 January 2099.
[[nodiscard]] QList<GoogleCalendarEvent> sortedByStart(QList<GoogleCalendarEvent> events);

// "2025-05-04T22:00:00.000Z": the instant in UTC with milliseconds.
[[nodiscard]] QString utcQueryTime(const Timestamp &t);

extern const toolkit::state::ComputedUnit<std::shared_ptr<GoogleCalendarEventsRepository>>
    googleCalendarEventsRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<GoogleCalendarRepository>> googleCalendarRepositoryProvider;

} // namespace calendar
