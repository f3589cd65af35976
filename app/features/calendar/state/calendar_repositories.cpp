/*
 * Fetches and changes Google Calendar data on the server through coroutines over a shared API
 * client, decoding replies into typed values. The main path is fetchEventsInRange: accounts and
 * preferences, then the calendars, then one event request per visible calendar, run in groups,
 * with the results stamped, merged and sorted by start. Requests pass through guardApi, and
 * failures reach the caller when it awaits the task. The merged fetch is the exception: there a
 * failing calendar is logged and left out unless all of them fail.
 */
#include "app/features/calendar/state/calendar_repositories.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/components/events/state/event_agenda.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QSet>

#include <algorithm>

namespace calendar {

namespace {

namespace ts = toolkit::state;
using api::HttpClient;

// The parameters are taken by value so that they live in the coroutine's frame; references to a
// caller's temporaries could dangle once it suspends.
template<typename R>
QCoro::Task<QList<R>> getList(std::shared_ptr<HttpClient> client, QString path, api::RequestOptions options,
                              QString context)
{
    auto call = api::guardApi(client->get(std::move(path), std::move(options)));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReplyList<R>(reply.data, context);
}

QCoro::Task<QList<GoogleAccount>> accountsOf(std::shared_ptr<HttpClient> client)
{
    // The inner task is returned as it is, without a coroutine of its own, so a failure surfaces
    // where the caller awaits it.
    return getList<GoogleAccount>(std::move(client), QStringLiteral("/calendar/google/accounts"), {},
                                  QStringLiteral("GoogleCalendarRepository.fetchAccounts"));
}

QCoro::Task<QList<GoogleCalendarEvent>> eventsOf(std::shared_ptr<HttpClient> client, QString accountId,
                                                  QString calendarId, Timestamp start, Timestamp end)
{
    api::RequestOptions query;
    // Both times go out as UTC text, so the zone a Timestamp carries does not change the query.
    query.queryParameters = {{QStringLiteral("account_id"), accountId},
                             {QStringLiteral("calendar_id"), calendarId},
                             {QStringLiteral("time_min"), utcQueryTime(start)},
                             {QStringLiteral("time_max"), utcQueryTime(end)}};
    return getList<GoogleCalendarEvent>(std::move(client), QStringLiteral("/calendar/google/events"), std::move(query),
                                        QStringLiteral("GoogleCalendarRepository.fetchEvents"));
}

// One calendar's part of the merged fetch: its stamped events, or the failure it ended in.
struct CalendarPart {
    QList<GoogleCalendarEvent> events;
    // Null means the fetch succeeded, which tells a calendar with no events from one that failed.
    std::exception_ptr error;
};

// A failed fetch is returned as a value instead of thrown. The caller can therefore await each
// task of a group in turn without one bad calendar ending the whole merge.
QCoro::Task<CalendarPart> calendarPart(std::shared_ptr<HttpClient> client, GoogleCalendar calendar, Timestamp start,
                                       Timestamp end, QList<CalendarPreference> preferences,
                                       QSet<QString> readOnlyAccounts)
{
    CalendarPart part;
    // Needs a calendar with an account id; fetchEventsInRange passes on only those that have one.
    const QString accountId = *calendar.accountId;
    try {
        auto fetching = eventsOf(std::move(client), accountId, calendar.id, start, end);
        QList<GoogleCalendarEvent> events = co_await std::move(fetching);
        part.events.reserve(events.size());
        for (GoogleCalendarEvent &event : events)
            part.events.append(
                models::decoratedCalendarEvent(std::move(event), accountId, calendar, preferences, readOnlyAccounts));
    } catch (...) {
        part.error = std::current_exception();
        // This log line is where a partial failure shows up, since the merged result does not
        // mention it when other calendars succeed.
        appLog(QStringLiteral("[GoogleCalendarRepository] Failed to fetch events for calendar ") + calendar.id
               + QStringLiteral(": ") + toolkit::async::describeException(part.error));
    }
    co_return part;
}

} // namespace

// Digits below the millisecond are dropped. The quoted T and Z are literal text, and the Z holds
// because the value is built in UTC: 1709805600000 ms becomes 2024-03-07T10:00:00.000Z.
QString utcQueryTime(const Timestamp &t)
{
    // Whole milliseconds always, as the server's examples read.
    return QDateTime::fromMSecsSinceEpoch(t.millisecondsSinceEpoch(), QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QList<GoogleCalendarEvent> sortedByStart(QList<GoogleCalendarEvent> events)
{
    // Events without a start get this key, local midnight of 1 January 2099, and so sort behind
    // those with an earlier start. It is built once, on the first call.
    static const Timestamp farFuture = Timestamp::local(2099, 1, 1);
    // Pairs of start and index are sorted instead of the events, so each start is worked out once
    // and each event is moved once.
    std::vector<std::pair<std::int64_t, qsizetype>> keys;
    keys.reserve(std::size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i)
        keys.emplace_back(events::calendarEventStart(events[i]).value_or(farFuture).microsecondsSinceEpoch(), i);
    // Only the start is compared; the stable sort keeps events with equal starts in the order they
    // came in.
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<GoogleCalendarEvent> sorted;
    sorted.reserve(events.size());
    // This empties the events of the by-value parameter, which is not read again afterwards.
    for (const auto &[key, index] : keys)
        sorted.append(std::move(events[index]));
    return sorted;
}

QCoro::Task<QList<GoogleAccount>> GoogleCalendarEventsRepository::fetchAccounts()
{
    return accountsOf(m_client);
}

QCoro::Task<QList<CalendarPreference>> GoogleCalendarEventsRepository::fetchPreferences()
{
    return getList<CalendarPreference>(m_client, QStringLiteral("/calendar/preferences"), {},
                                       QStringLiteral("GoogleCalendarRepository.fetchPreferences"));
}

QCoro::Task<QList<GoogleCalendar>> GoogleCalendarEventsRepository::fetchCalendars()
{
    return getList<GoogleCalendar>(m_client, QStringLiteral("/calendar/google/calendars"), {},
                                   QStringLiteral("GoogleCalendarRepository.fetchCalendars"));
}

QCoro::Task<QList<GoogleCalendarEvent>> GoogleCalendarEventsRepository::fetchEvents(QString accountId, QString calendarId,
                                                                                    Timestamp start, Timestamp end)
{
    // Unlike the range fetch below, this returns one calendar's events in the server's order,
    // without preferences or stamping, and lets a failure through.
    return eventsOf(m_client, std::move(accountId), std::move(calendarId), start, end);
}

QCoro::Task<QList<GoogleCalendarEvent>> GoogleCalendarEventsRepository::fetchEventsInRange(Timestamp start, Timestamp end)
{
    // The copy keeps the client alive in this coroutine even if the repository goes away during a
    // wait. Code after an await must use it and not m_client.
    const std::shared_ptr<HttpClient> client = m_client;
    // Both at once; either failing fails the whole.
    auto accountsCall = accountsOf(client);
    auto preferencesCall = getList<CalendarPreference>(client, QStringLiteral("/calendar/preferences"), {},
                                                       QStringLiteral("GoogleCalendarRepository.fetchPreferences"));
    // A QCoro task starts when it is created, so both requests are already running, and the two
    // awaits take about as long as the slower one.
    const QList<GoogleAccount> accounts = co_await std::move(accountsCall);
    const QList<CalendarPreference> preferences = co_await std::move(preferencesCall);
    // Without a connected account there is nothing to show, and the calendar and event requests
    // are not sent.
    if (accounts.isEmpty())
        co_return {};
    QSet<QString> readOnly;
    for (const GoogleAccount &account : accounts)
        if (account.readOnly)
            readOnly.insert(account.id);
    auto calendarsCall = getList<GoogleCalendar>(client, QStringLiteral("/calendar/google/calendars"), {},
                                                 QStringLiteral("GoogleCalendarRepository.fetchCalendars"));
    const QList<GoogleCalendar> calendars = co_await std::move(calendarsCall);
    // Calendars without an account id are dropped here as well as hidden ones; calendarPart
    // depends on that when it dereferences the id.
    QList<GoogleCalendar> shown;
    for (const GoogleCalendar &calendar : calendars)
        if (calendar.accountId && models::isCalendarVisible(preferences, *calendar.accountId, calendar.id))
            shown.append(calendar);

    QList<GoogleCalendarEvent> merged;
    std::exception_ptr firstError;
    int failed = 0;
    // A group must finish before the next one starts, which caps the requests in flight. With a
    // limit of 4, ten calendars would go as 4, 4 and 2.
    for (qsizetype from = 0; from < shown.size(); from += kEventRequestsAtOnce) {
        std::vector<QCoro::Task<CalendarPart>> group;
        // Adding a task also starts it, so the whole group is running before the first await
        // below.
        for (qsizetype i = from; i < std::min(shown.size(), from + kEventRequestsAtOnce); ++i)
            group.push_back(calendarPart(client, shown[i], start, end, preferences, readOnly));
        // Tasks are awaited in calendar order, whichever reply comes first. Together with the
        // stable sort this gives events with equal starts the same order on each load.
        for (QCoro::Task<CalendarPart> &running : group) {
            CalendarPart part = co_await std::move(running);
            if (part.error) {
                ++failed;
                // The first error is the first in calendar order, not necessarily the earliest in
                // time.
                if (!firstError)
                    firstError = part.error;
            }
            merged.append(std::move(part.events));
        }
    }
    // With three calendars, two failures still return the third's events, while three failures
    // throw. The empty check matters: with no visible calendar 0 equals 0, and rethrowing a null
    // exception pointer is undefined.
    if (!shown.isEmpty() && failed == shown.size())
        std::rethrow_exception(firstError);
    co_return sortedByStart(std::move(merged));
}

QCoro::Task<> GoogleCalendarEventsRepository::updatePreference(QString accountId, QString calendarId, bool visible,
                                                               std::optional<QString> color)
{
    const std::shared_ptr<HttpClient> client = m_client;
    // A missing colour is sent as an explicit null, so the key is present in each request.
    models::Json body{{"account_id", accountId.toStdString()},
                      {"calendar_id", calendarId.toStdString()},
                      {"visible", visible},
                      {"color", color ? models::Json(color->toStdString()) : models::Json(nullptr)}};
    // The reply carries nothing used here, but it must be awaited for a failure to reach the
    // caller.
    auto call = api::guardApi(client->put(QStringLiteral("/calendar/preferences"), std::move(body)));
    (void)co_await std::move(call);
}

QCoro::Task<QList<GoogleAccount>> GoogleCalendarRepository::fetchAccounts()
{
    return accountsOf(m_client);
}

QCoro::Task<QString> GoogleCalendarRepository::startConnect(bool forceReauth, bool readOnly)
{
    const std::shared_ptr<HttpClient> client = m_client;
    api::RequestOptions query;
    // Each flag is sent only when set; a false one is left out of the query instead of being sent
    // as "false".
    if (readOnly)
        query.queryParameters.append({QStringLiteral("read_only"), QStringLiteral("true")});
    if (forceReauth)
        query.queryParameters.append({QStringLiteral("force_reauth"), QStringLiteral("true")});
    auto call = api::guardApi(client->get(QStringLiteral("/calendar/google/connect"), std::move(query)));
    const api::ApiResponse reply = co_await std::move(call);
    // Only the address to open is returned; the connection itself is finished later by
    // completeConnect, with the code and state handed back.
    co_return api::decodeReply<models::GoogleCalendarConnectUrl>(reply.data, QStringLiteral("GoogleCalendarRepository.startConnect")).url;
}

QCoro::Task<> GoogleCalendarRepository::completeConnect(QString code, QString state)
{
    const std::shared_ptr<HttpClient> client = m_client;
    auto call = api::guardApi(client->post(QStringLiteral("/calendar/google/complete"),
                                           models::Json{{"code", code.toStdString()}, {"state", state.toStdString()}}));
    (void)co_await std::move(call);
}

QCoro::Task<> GoogleCalendarRepository::disconnect(QString accountId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    api::RequestOptions query;
    query.queryParameters.append({QStringLiteral("account_id"), accountId});
    // The account goes in the query, and the request has no body.
    auto call = api::guardApi(client->del(QStringLiteral("/calendar/google/disconnect"), std::nullopt, std::move(query)));
    (void)co_await std::move(call);
}

// The client is watched, so a new client leads to a new repository. A call already running goes on
// with the client pointer it copied.
const ts::ComputedUnit<std::shared_ptr<GoogleCalendarEventsRepository>> googleCalendarEventsRepositoryProvider(
    QStringLiteral("googleCalendarEventsRepositoryProvider"), ts::Life::Kept,
    [](ts::Ref ref) { return std::make_shared<GoogleCalendarEventsRepository>(ref.watch(api::apiClientProvider)); });

const ts::ComputedUnit<std::shared_ptr<GoogleCalendarRepository>> googleCalendarRepositoryProvider(
    QStringLiteral("googleCalendarRepositoryProvider"), ts::Life::Kept,
    [](ts::Ref ref) { return std::make_shared<GoogleCalendarRepository>(ref.watch(api::apiClientProvider)); });

} // namespace calendar
