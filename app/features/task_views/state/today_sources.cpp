#include "app/features/task_views/state/today_sources.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <nlohmann/json.hpp>

namespace task_views {

namespace ts = toolkit::state;
using models::Json;
using toolkit::time::Timestamp;

namespace {

// The wall-clock day of an instant in the user's zone, and whether it falls exactly on that
// day's midnight.
struct WallDay {
    LocalDate day;
    bool atMidnight = false;
};

WallDay wallDayOf(const Timestamp &instant)
{
    const Timestamp::Fields f = services::toLocalTime(instant).fields();
    return {LocalDate(f.year, f.month, f.day),
            f.hour == 0 && f.minute == 0 && f.second == 0 && f.millisecond == 0 && f.microsecond == 0};
}

// The first day and the last day (inclusive) an event belongs to.
std::optional<std::pair<LocalDate, LocalDate>> eventDays(const GoogleCalendarEvent &event)
{
    if (!event.start)
        return std::nullopt;
    if (event.start->dateTime) {
        const std::optional<Timestamp> start = Timestamp::parse(*event.start->dateTime);
        if (!start)
            return std::nullopt;
        const LocalDate first = wallDayOf(*start).day;
        LocalDate last = first;
        if (event.end && event.end->dateTime)
            if (const std::optional<Timestamp> end = Timestamp::parse(*event.end->dateTime)) {
                const WallDay e = wallDayOf(*end);
                // The days whose midnight lies before the end.
                const LocalDate through = e.atMidnight ? e.day.addDays(-1) : e.day;
                if (through > first)
                    last = through;
            }
        return std::pair(first, last);
    }
    if (!event.start->date)
        return std::nullopt;
    const std::optional<LocalDate> first = LocalDate::parse(*event.start->date);
    if (!first)
        return std::nullopt;
    LocalDate last = *first;
    if (event.end && event.end->date)
        if (const std::optional<LocalDate> end = LocalDate::parse(*event.end->date))
            if (end->addDays(-1) > *first)
                last = end->addDays(-1); // an all-day end date is the first day after it
    return std::pair(*first, last);
}

QList<Json> arrayOf(const Json &body, const char *member)
{
    QList<Json> out;
    const Json *list = body.is_array() ? &body : nullptr;
    if (!list && body.is_object() && body.contains(member))
        list = &body[member];
    if (list && list->is_array())
        for (const Json &row : *list)
            out.append(row);
    return out;
}

// The records of a reply that is a list or holds one under `member`; a row that does not read is
// left out and logged.
template<typename R>
QList<R> recordsOf(const toolkit::json::JsonText &body, const char *member, const char *tag)
{
    const std::string_view list = body.opensArray() ? std::string_view() : member;
    return models::decodeListBody<R>(body, list, [&](const Json &tree) {
        QList<R> out;
        for (const Json &row : arrayOf(tree, member)) {
            try {
                out.append(models::fromJson<R>(row));
            } catch (const std::exception &error) {
                appLog(QString::fromLatin1(tag) + QStringLiteral(": skipped an unreadable record: ")
                       + QString::fromUtf8(error.what()));
            }
        }
        return out;
    });
}

QCoro::Task<QList<GoogleCalendarEvent>> eventsOrEmpty(ts::Ref ref, int firstDay, int days, const char *tag)
{
    const LocalDate anchor = ref.watch(services::todayAnchorProvider);
    std::shared_ptr<api::HttpClient> client = ref.watch(api::apiClientProvider);
    try {
        auto fetching = fetchCalendarEvents(std::move(client), dayStartInstant(anchor.addDays(firstDay)),
                                            dayStartInstant(anchor.addDays(firstDay + days)));
        co_return co_await std::move(fetching);
    } catch (...) {
        appLog(QString::fromLatin1(tag) + QStringLiteral(" Failed to fetch events: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return QList<GoogleCalendarEvent>{};
}

} // namespace

EventsByDay groupEventsByDay(const QList<GoogleCalendarEvent> &events, const LocalDate &from, int days)
{
    EventsByDay byDay;
    const LocalDate end = from.addDays(days);
    for (const GoogleCalendarEvent &event : events) {
        const auto span = eventDays(event);
        if (!span)
            continue;
        for (LocalDate day = std::max(span->first, from); day <= span->second && day < end; day = day.addDays(1))
            byDay[day].append(event);
    }
    return byDay;
}

bool eventsGateOpen(const ts::AsyncValue<bool> &connected)
{
    return connected.isData() && connected.value();
}

bool lookingBackShown(const ts::AsyncValue<std::optional<models::Memory>> &memory)
{
    return memory.isData() && memory.value().has_value();
}

Timestamp dayStartInstant(const LocalDate &day)
{
    return services::toUserTimeZone(Timestamp::local(day.year(), day.month(), day.day()));
}

QCoro::Task<QList<models::GoogleAccount>> fetchGoogleAccounts(std::shared_ptr<api::HttpClient> client)
{
    auto call = api::guardApi(client->get(QStringLiteral("/calendar/google/accounts")));
    const api::ApiResponse reply = co_await std::move(call);
    co_return recordsOf<models::GoogleAccount>(reply.data, "accounts", "[GoogleAccounts]");
}

QCoro::Task<QList<GoogleCalendarEvent>> fetchCalendarEvents(std::shared_ptr<api::HttpClient> client,
                                                             Timestamp from, Timestamp to)
{
    auto listing = fetchGoogleAccounts(client);
    const QList<models::GoogleAccount> accounts = co_await std::move(listing);
    QList<GoogleCalendarEvent> events;
    for (const models::GoogleAccount &account : accounts) {
        if (account.needsReauth)
            continue;
        api::RequestOptions calendarQuery;
        calendarQuery.queryParameters.append({QStringLiteral("account_id"), account.id});
        auto calendarCall = api::guardApi(client->get(QStringLiteral("/calendar/google/calendars"), calendarQuery));
        const api::ApiResponse calendarReply = co_await std::move(calendarCall);
        for (const models::GoogleCalendar &calendar :
             recordsOf<models::GoogleCalendar>(calendarReply.data, "calendars", "[GoogleCalendars]")) {
            if (!calendar.selected.value_or(true))
                continue;
            api::RequestOptions query;
            query.queryParameters.append({QStringLiteral("account_id"), account.id});
            query.queryParameters.append({QStringLiteral("calendar_id"), calendar.id});
            query.queryParameters.append({QStringLiteral("time_min"), from.toUtc().toIso8601()});
            query.queryParameters.append({QStringLiteral("time_max"), to.toUtc().toIso8601()});
            auto eventCall = api::guardApi(client->get(QStringLiteral("/calendar/google/events"), query));
            const api::ApiResponse eventReply = co_await std::move(eventCall);
            events.append(recordsOf<GoogleCalendarEvent>(eventReply.data, "events", "[GoogleEvents]"));
        }
    }
    co_return events;
}

const ts::AsyncUnit<bool> googleCalendarConnectedProvider(
    QStringLiteral("googleCalendarConnectedProvider"), ts::Life::Dropped,
    [](ts::Ref ref) -> QCoro::Task<bool> {
        auto listing = fetchGoogleAccounts(ref.watch(api::apiClientProvider));
        const QList<models::GoogleAccount> accounts = co_await std::move(listing);
        co_return !accounts.isEmpty();
    });

const ts::AsyncUnit<QList<GoogleCalendarEvent>> todayEventsProvider(
    QStringLiteral("todayEventsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return eventsOrEmpty(ref, 0, 1, "[TodayEvents]"); });

const ts::AsyncUnit<QList<GoogleCalendarEvent>> tomorrowEventsProvider(
    QStringLiteral("tomorrowEventsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return eventsOrEmpty(ref, 1, 1, "[TomorrowEvents]"); });

const ts::AsyncUnit<EventsByDay> upcomingEventsProvider(
    QStringLiteral("upcomingEventsProvider"), ts::Life::Dropped, [](ts::Ref ref) -> QCoro::Task<EventsByDay> {
        const LocalDate anchor = ref.watch(services::todayAnchorProvider);
        auto fetching = eventsOrEmpty(ref, 0, kUpcomingEventDays, "[UpcomingEvents]");
        const QList<GoogleCalendarEvent> events = co_await std::move(fetching);
        co_return groupEventsByDay(events, anchor, kUpcomingEventDays);
    });

void DismissedEventsNotifier::dismiss(const QString &eventId)
{
    QSet<QString> next = state();
    next.insert(eventId);
    setState(std::move(next));
}

void DismissedEventsNotifier::restore(const QString &eventId)
{
    QSet<QString> next = state();
    next.remove(eventId);
    setState(std::move(next));
}

const ts::NotifierUnit<DismissedEventsNotifier> dismissedEventsProvider(QStringLiteral("dismissedEventsProvider"),
                                                                        ts::Life::Kept);

const ts::AsyncUnit<std::optional<models::Memory>> todayMemoryProvider(
    QStringLiteral("todayMemoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) -> QCoro::Task<std::optional<models::Memory>> {
        const std::shared_ptr<api::HttpClient> client = ref.watch(api::apiClientProvider);
        auto call = api::guardApi(client->get(QStringLiteral("/memories/today")));
        const api::ApiResponse reply = co_await std::move(call);
        co_return api::decodeReply<models::TodayMemoryResponse>(reply.data).memory;
    });

} // namespace task_views
