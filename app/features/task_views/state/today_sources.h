#pragma once
// What the Today, Tomorrow and Next 7 Days views show beside their tasks, and the gates that
// decide whether each part shows: the connected calendar accounts and the events of the
// anchor's days and today's Looking Back memory (the habits due are the habits feature's).

#include "app/core/api/http_client.h"
#include "app/models/calendar.h"
#include "app/models/memory.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QSet>

#include <map>
#include <memory>
#include <optional>

namespace task_views {

using models::GoogleCalendarEvent;
using toolkit::time::LocalDate;
using EventsByDay = std::map<LocalDate, QList<GoogleCalendarEvent>>;

// ---- Pure rules -------------------------------------------------------------------------

// How many days the upcoming events cover: the anchor and the seven days after it, as the
// Next 7 Days tasks do.
inline constexpr int kUpcomingEventDays = 8;

// The events by local day, for the days [from, from + days): an event belongs to its start day
// and to each following day whose midnight lies before its end; timed events are read in the
// user's zone, all-day events keep their dates. An event without a start belongs to no day.
// Within a day the events keep the order given.
[[nodiscard]] EventsByDay groupEventsByDay(const QList<GoogleCalendarEvent> &events,
                                           const LocalDate &from, int days);

// The events part shows only once the connection is known and true.
[[nodiscard]] bool eventsGateOpen(const toolkit::state::AsyncValue<bool> &connected);
// The Looking Back bar takes space only with a memory loaded.
[[nodiscard]] bool lookingBackShown(const toolkit::state::AsyncValue<std::optional<models::Memory>> &memory);

// ---- Server reads -----------------------------------------------------------------------

// GET "/calendar/google/accounts".
QCoro::Task<QList<models::GoogleAccount>> fetchGoogleAccounts(std::shared_ptr<api::HttpClient> client);
// The events of every visible calendar of every connected account that overlap [from, to);
// no request beyond the accounts when none is connected.
QCoro::Task<QList<GoogleCalendarEvent>> fetchCalendarEvents(std::shared_ptr<api::HttpClient> client,
                                                             toolkit::time::Timestamp from,
                                                             toolkit::time::Timestamp to);
// The UTC instant of the local midnight that starts `day` in the user's zone.
[[nodiscard]] toolkit::time::Timestamp dayStartInstant(const LocalDate &day);

// ---- Units ------------------------------------------------------------------------------

// True while a Google Calendar account is connected.
extern const toolkit::state::AsyncUnit<bool> googleCalendarConnectedProvider;
// The anchor's day, the day after it, and the anchor with the seven days after it. A failure is
// logged and gives no events, never an error.
extern const toolkit::state::AsyncUnit<QList<GoogleCalendarEvent>> todayEventsProvider;
extern const toolkit::state::AsyncUnit<QList<GoogleCalendarEvent>> tomorrowEventsProvider;
extern const toolkit::state::AsyncUnit<EventsByDay> upcomingEventsProvider;

// The events the user dismissed from the day views, while the application runs.
class DismissedEventsNotifier final : public toolkit::state::Notifier<QSet<QString>> {
public:
    void dismiss(const QString &eventId);
    void restore(const QString &eventId);

protected:
    QSet<QString> build() override { return {}; }
};
extern const toolkit::state::NotifierUnit<DismissedEventsNotifier> dismissedEventsProvider;

// GET "/memories/today": today's memory, or none.
extern const toolkit::state::AsyncUnit<std::optional<models::Memory>> todayMemoryProvider;

} // namespace task_views
