#pragma once

#include <QMap>
// The calendar's state: which accounts are connected and how their sync stands, the settings
// page's lists and the user's per-calendar choices (changed at once, put back when the server
// refuses), the actions that connect, complete and disconnect an account, and the events of a
// range, drawn from the cache first and then from the server, with the day units built on it.

#include "app/features/calendar/state/calendar_events.h"
#include "app/features/calendar/state/calendar_repositories.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <exception>
#include <optional>

namespace calendar {

struct GoogleAccountsState {
    // After a fetch that could not reach the server, the last list the cache holds (so its
    // events show); empty after another failure.
    QList<GoogleAccount> accounts;
    std::exception_ptr error;      // of the failed fetch
    friend bool operator==(const GoogleAccountsState &, const GoogleAccountsState &) = default;
};

enum class GoogleSyncState { notConnected, needsReauth, offline, failed, ok };
[[nodiscard]] QString toString(GoogleSyncState state); // "GoogleSyncState.ok"

struct GoogleSyncStatus {
    GoogleSyncState state = GoogleSyncState::ok;
    std::optional<QString> accountEmail; // the account that must sign in again
    friend bool operator==(const GoogleSyncStatus &, const GoogleSyncStatus &) = default;
};
[[nodiscard]] QString toString(const GoogleSyncStatus &status);

// offline for a request that never reached the server or found it unavailable, else failed.
[[nodiscard]] GoogleSyncState syncStateOfError(const std::exception_ptr &error);
// The status derived from the accounts' state.
[[nodiscard]] GoogleSyncStatus syncStatusOf(const GoogleAccountsState &state);
// What the sync banners show for a status (none while it loads) and a unit's error: a status
// that is not ok wins; else none without an error; else offline or failed.
[[nodiscard]] std::optional<GoogleSyncState> googleSyncStateFromError(const std::optional<GoogleSyncStatus> &status,
                                                                      const std::exception_ptr &error);

// GET the accounts; a failure is logged and kept beside an empty list, never the unit's error.
extern const toolkit::state::AsyncUnit<GoogleAccountsState> googleAccountsStateProvider;
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<QList<GoogleAccount>>> googleCalendarAccountsProvider;
// At least one account; false while nothing is known is never given: loading stays loading.
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<bool>> googleCalendarConnectedProvider;
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<GoogleSyncStatus>> googleSyncStatusProvider;

// The settings page's accounts. A failure stays the unit's error, so the page says it could not
// check rather than "Not connected.".
extern const toolkit::state::AsyncUnit<QList<GoogleAccount>> googleCalendarSettingsAccountsProvider;
// The settings page's calendars; a failure is logged and gives none.
extern const toolkit::state::AsyncUnit<QList<GoogleCalendar>> googleCalendarsListProvider;

class CalendarPreferencesNotifier final : public toolkit::state::AsyncNotifier<QList<CalendarPreference>> {
public:
    QCoro::Task<> toggleVisible(QString accountId, QString calendarId);
    QCoro::Task<> setColor(QString accountId, QString calendarId, std::optional<QString> color);
    // The list with `next` in place (or added) at once, then the server's write; a refusal puts
    // the list back and is thrown; a write queued offline counts as done.
    QCoro::Task<> upsert(QList<CalendarPreference> previous, CalendarPreference next);

protected:
    QCoro::Task<QList<CalendarPreference>> build() override;
};
extern const toolkit::state::AsyncNotifierUnit<CalendarPreferencesNotifier> calendarPreferencesProvider;

// Invalidates the accounts' state, the sync status and the accounts, in that order.
void invalidateGoogleCalendarUnits(toolkit::state::Container &container);

class CalendarIntegrationActions final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    QCoro::Task<QString> startConnect(bool forceReauth, bool readOnly);
    // The accounts are read again once the server has the connection; a failure is thrown.
    QCoro::Task<> completeConnect(QString code, QString state);
    // Also clears every user's cached events.
    QCoro::Task<> disconnect(QString accountId);

protected:
    toolkit::state::Nothing build() override { return {}; }
};
extern const toolkit::state::NotifierUnit<CalendarIntegrationActions> calendarIntegrationActionsProvider;

// The events of a range: the cached ones at once, then the server's once the connection is
// known. A failed refresh keeps cached events (logged, and noted in the refresh failures) and
// is the unit's error without them.
extern const toolkit::state::StreamFamily<QList<GoogleCalendarEvent>, EventRange> googleCalendarEventsProvider;
// The error of each range's last refresh that failed while its cached events stayed its value,
// by range; the range's next success takes it away. The banners over a range show it.
class CalendarRefreshFailures final : public toolkit::state::Notifier<QMap<QString, std::exception_ptr>> {
public:
    void note(const EventRange &range, std::exception_ptr error);
    [[nodiscard]] std::exception_ptr of(const EventRange &range) const;

protected:
    QMap<QString, std::exception_ptr> build() override { return {}; }
};
extern const toolkit::state::NotifierUnit<CalendarRefreshFailures> calendarRefreshFailuresProvider;
// What a banner over the range says went wrong: the range's own error, else that of a refresh
// its cached events outlived.
[[nodiscard]] std::exception_ptr rangeLoadError(toolkit::state::Container &container, const EventRange &range,
                                                const toolkit::state::AsyncValue<QList<GoogleCalendarEvent>> &value);
// One local day; the month grid's 42 days by day. Errors pass through.
extern const toolkit::state::ComputedFamily<toolkit::state::AsyncValue<QList<GoogleCalendarEvent>>, LocalDate>
    googleEventsForDateProvider;
extern const toolkit::state::ComputedFamily<toolkit::state::AsyncValue<EventsByDay>, LocalDate> googleEventsByMonthProvider;
// Today, tomorrow, and today with the days after it by day: every failure logged and empty.
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<QList<GoogleCalendarEvent>>> todayEventsProvider;
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<QList<GoogleCalendarEvent>>> tomorrowEventsProvider;
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<EventsByDay>> upcomingEventsProvider;

// Every range unit watches it: invalidating it loads them all again (a change of calendar
// events reported by the server).
extern const toolkit::state::ComputedUnit<qint64> calendarEventsRevisionProvider;

// The event parts of the day views show once the connection is known and true.
[[nodiscard]] bool eventsGateOpen(const toolkit::state::AsyncValue<bool> &connected);

} // namespace calendar
