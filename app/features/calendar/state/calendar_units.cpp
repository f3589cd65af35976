/*
 * Turns the server's accounts, calendars and events into the units the calendar views watch. The
 * accounts' state feeds the connection flag and the sync status; that flag and the revision
 * counter drive the range units, on which the day, month and upcoming units are built. A range's
 * build returns a stream at once and fills it a turn later through runRange. A refresh that fails
 * over cached events is kept apart from the range's value, under the range's key, where
 * rangeLoadError finds it. Preference changes run as optimistic edits, and completing or removing
 * a connection ends by invalidating the units that hold accounts.
 */
#include "app/features/calendar/state/calendar_units.h"

#include "app/core/api/api_error.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/services/timezone_service.h"
#include "app/features/calendar/state/event_cache.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/async/stream.h"
#include "toolkit/log/log.h"

#include <QTimer>

namespace calendar {

namespace {

namespace ts = toolkit::state;
using toolkit::async::describeException;
using EventList = QList<GoogleCalendarEvent>;

// One build of a range unit: the cached events, then (once the connection is known: the build
// watches it and runs again when it settles) the server's.
QCoro::Task<> runRange(toolkit::async::Lifetime::Guard alive, std::shared_ptr<toolkit::async::StreamController<EventList>> out,
                       std::shared_ptr<CalendarEventCache> cache,
                       std::shared_ptr<GoogleCalendarEventsRepository> repository, EventRange range,
                       ts::AsyncValue<bool> connected, ts::Container *container)
{
    // Records this range's refresh result; a null error clears an earlier failure. The guard is
    // tested before the container is touched, because the unit may have gone while the fetch was
    // awaited.
    const auto noteRefresh = [&](std::exception_ptr error) {
        if (alive)
            container->notifier(calendarRefreshFailuresProvider).note(range, std::move(error));
    };
    // The run starts a turn after the build that scheduled it, so the unit can already be gone
    // here.
    if (!alive)
        co_return;
    // No value means that nothing is cached for the range; a cached empty list is a value, and
    // counts below as something to show.
    const std::optional<EventList> cached = cache->read(range.start, range.end);
    if (cached)
        out->add(*cached);
    // Nothing is added for a range without cached events, so it stays loading until the connection
    // settles and the build runs again.
    if (connected.isLoading())
        co_return;
    // Not connected, or the check failed: no request is made. Cached events stay as they are;
    // without them an empty list is added, or the range would go on loading.
    if (!connected.isData() || !connected.value()) {
        if (!cached)
            out->add({});
        co_return;
    }
    try {
        auto fetching = repository->fetchEventsInRange(range.start, range.end);
        EventList fresh = co_await std::move(fetching);
        // Written even when the unit went meanwhile: the next one finds it.
        cache->write(range.start, range.end, fresh);
        // Comes before the events are added, so that a listener woken by the fresh list no longer
        // finds the old failure noted.
        noteRefresh(nullptr);
        if (alive)
            out->add(fresh);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!alive)
            co_return;
        // An error on the stream would take the place of the events already shown, so with cached
        // ones it goes to the log and the refresh failures instead. An empty cached list counts
        // too.
        if (cached) {
            appLog(QStringLiteral("[GoogleCalendarEvents] Refresh failed; serving cached: ") + describeException(error));
            noteRefresh(error);
        } else
            out->addError(error);
    }
}

// The list of a range unit for the views built on it: its events while it reloads too.
ts::AsyncValue<EventList> followed(const ts::AsyncValue<EventList> &range)
{
    // A reload that still holds the earlier events is passed on as plain data, so the views don't
    // fall back to a loading state. A first load, with no value yet, stays loading, and an error
    // passes through.
    if (range.isLoading() && range.hasValue())
        return ts::AsyncValue<EventList>::data(range.value());
    return range;
}

// Today's units: a failure is logged and shows no events.
ts::AsyncValue<EventList> swallowed(const ts::AsyncValue<EventList> &range, const char *tag)
{
    // Tested before followed(), which would let the error through. The tag names the unit in the
    // log, as several units share this path.
    if (range.hasError()) {
        appLog(QString::fromLatin1(tag) + QStringLiteral(" Failed to fetch events: ") + range.error()->message);
        return ts::AsyncValue<EventList>::data({});
    }
    return followed(range);
}

// Carries a value derived from the accounts' state into its own AsyncValue. The error is tested
// first and wins over a value held beside it; a value still held during a reload gives data, so
// the derived units keep their last answer meanwhile.
template<typename T>
ts::AsyncValue<T> mapped(const ts::AsyncValue<GoogleAccountsState> &state, auto &&fn)
{
    if (state.hasError())
        return ts::AsyncValue<T>::error(*state.error());
    if (!state.hasValue())
        return ts::AsyncValue<T>::loading();
    return ts::AsyncValue<T>::data(fn(state.value()));
}

} // namespace

// A new value each build, so the members that watch it load again.
const ts::ComputedUnit<qint64> calendarEventsRevisionProvider{
    QStringLiteral("calendarEventsRevisionProvider"), ts::Life::Kept, [](ts::Ref) {
        // Counts across the whole process, not per container, so a number is not handed out twice
        // and each rebuild differs from the one before. A constant would give the watchers nothing
        // new to react to.
        static qint64 builds = 0;
        return ++builds;
    }};

QString toString(GoogleSyncState state)
{
    // There is no default branch, so a compiler can warn when an enumerator is added without a
    // name here. The ok case leaves the switch for the return below.
    switch (state) {
    case GoogleSyncState::notConnected: return QStringLiteral("GoogleSyncState.notConnected");
    case GoogleSyncState::needsReauth: return QStringLiteral("GoogleSyncState.needsReauth");
    case GoogleSyncState::offline: return QStringLiteral("GoogleSyncState.offline");
    case GoogleSyncState::failed: return QStringLiteral("GoogleSyncState.failed");
    case GoogleSyncState::ok: break;
    }
    return QStringLiteral("GoogleSyncState.ok");
}

// A status without an email prints null in its place, for example
// "GoogleSyncStatus(GoogleSyncState.ok, null)".
QString toString(const GoogleSyncStatus &status)
{
    return QStringLiteral("GoogleSyncStatus(") + toString(status.state) + QStringLiteral(", ")
           + status.accountEmail.value_or(QStringLiteral("null")) + QLatin1Char(')');
}

// The error must not be null: std::rethrow_exception requires a real exception, and the callers
// here test for one or pass the exception just caught. Rethrowing is how the type behind the
// pointer is found; anything other than an ApiRequestError counts as failed.
GoogleSyncState syncStateOfError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const api::ApiRequestError &failure) {
        return failure.isNetworkError() || failure.isServiceUnavailable() ? GoogleSyncState::offline
                                                                          : GoogleSyncState::failed;
    } catch (...) {
        return GoogleSyncState::failed;
    }
}

GoogleSyncStatus syncStatusOf(const GoogleAccountsState &state)
{
    // The error is looked at before the accounts. After an offline fetch with two cached accounts
    // the status is offline, not ok; after another failure the list is empty, and this order keeps
    // that from reading as notConnected.
    if (state.error)
        return {syncStateOfError(state.error), std::nullopt};
    if (state.accounts.isEmpty())
        return {GoogleSyncState::notConnected, std::nullopt};
    // The first account in list order that needs a new sign-in gives the email; later ones are not
    // reported until that one is settled.
    for (const GoogleAccount &account : state.accounts)
        if (account.needsReauth)
            return {GoogleSyncState::needsReauth, account.email};
    return {GoogleSyncState::ok, std::nullopt};
}

std::optional<GoogleSyncState> googleSyncStateFromError(const std::optional<GoogleSyncStatus> &status,
                                                        const std::exception_ptr &error)
{
    // With a status of notConnected and a network error the answer is notConnected. With a status
    // of ok, or none yet, the error decides: a network error gives offline, and no error gives
    // nothing.
    if (status && status->state != GoogleSyncState::ok)
        return status->state;
    if (!error)
        return std::nullopt;
    return syncStateOfError(error);
}

bool eventsGateOpen(const ts::AsyncValue<bool> &connected)
{
    // value() is read only behind isData(), so a loading or failed check keeps the gate closed.
    return connected.isData() && connected.value();
}

const ts::AsyncUnit<GoogleAccountsState> googleAccountsStateProvider(
    QStringLiteral("googleAccountsStateProvider"), ts::Life::Kept, [](ts::Ref ref) -> QCoro::Task<GoogleAccountsState> {
        const std::shared_ptr<GoogleCalendarEventsRepository> repository = ref.watch(googleCalendarEventsRepositoryProvider);
        const std::shared_ptr<CalendarEventCache> cache = ref.watch(calendarEventCacheProvider);
        // Asked again with the events (a sync's calendar flag, "Try again", a change of them),
        // so that a start without the server finds them once it answers.
        (void)ref.watch(calendarEventsRevisionProvider);
        // Holds the failure past the end of the catch block, so that the code after it can log it
        // and choose what to return.
        std::exception_ptr error;
        try {
            auto fetching = repository->fetchAccounts();
            QList<GoogleAccount> accounts = co_await std::move(fetching);
            // Written before the list is moved into the result. An empty list is written as well,
            // so that a later offline start does not bring back accounts the server no longer
            // reports.
            cache->writeAccounts(accounts);
            co_return GoogleAccountsState{std::move(accounts), nullptr};
        } catch (...) {
            error = std::current_exception();
        }
        appLog(QStringLiteral("[GoogleAccounts] Failed to fetch accounts: ") + describeException(error));
        // Cached accounts are used for offline alone. They keep the connection flag true, so range
        // units go on trying the server and can serve cached events when that fails; the error
        // beside them still makes the sync status offline.
        if (syncStateOfError(error) == GoogleSyncState::offline)
            co_return GoogleAccountsState{cache->accounts().value_or(QList<GoogleAccount>{}), error};
        // Any other failure leaves no accounts, so the connection flag becomes false and range
        // units stop asking the server.
        co_return GoogleAccountsState{{}, error};
    });

const ts::ComputedUnit<ts::AsyncValue<QList<GoogleAccount>>> googleCalendarAccountsProvider(
    QStringLiteral("googleCalendarAccountsProvider"), ts::Life::Kept, [](ts::Ref ref) {
        return mapped<QList<GoogleAccount>>(ref.watch(googleAccountsStateProvider),
                                            [](const GoogleAccountsState &s) { return s.accounts; });
    });

const ts::ComputedUnit<ts::AsyncValue<bool>> googleCalendarConnectedProvider(
    QStringLiteral("googleCalendarConnectedProvider"), ts::Life::Kept, [](ts::Ref ref) {
        const ts::AsyncValue<QList<GoogleAccount>> accounts = ref.watch(googleCalendarAccountsProvider);
        // googleAccountsStateProvider returns a failed fetch as a value, so this branch is for an
        // error of the unit itself. It reads as not connected, which lets the range units settle
        // instead of waiting.
        if (accounts.hasError()) {
            appLog(QStringLiteral("[GoogleCalendarConnected] Failed to check connection: ") + accounts.error()->message);
            return ts::AsyncValue<bool>::data(false);
        }
        if (!accounts.hasValue())
            return ts::AsyncValue<bool>::loading();
        return ts::AsyncValue<bool>::data(!accounts.value().isEmpty());
    });

const ts::ComputedUnit<ts::AsyncValue<GoogleSyncStatus>> googleSyncStatusProvider(
    QStringLiteral("googleSyncStatusProvider"), ts::Life::Kept,
    [](ts::Ref ref) { return mapped<GoogleSyncStatus>(ref.watch(googleAccountsStateProvider), syncStatusOf); });

// Asks the server on its own rather than through googleAccountsStateProvider, whose failures are
// folded into its value. The last argument gives no retry delay for any attempt or error.
const ts::AsyncUnit<QList<GoogleAccount>> googleCalendarSettingsAccountsProvider(
    QStringLiteral("googleCalendarSettingsAccountsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) -> QCoro::Task<QList<GoogleAccount>> {
        const std::shared_ptr<GoogleCalendarRepository> repository = ref.watch(googleCalendarRepositoryProvider);
        try {
            auto fetching = repository->fetchAccounts();
            co_return co_await std::move(fetching);
        } catch (...) {
            appLog(QStringLiteral("[GoogleCalendarSettingsAccounts] Failed to fetch accounts: ")
                   + describeException(std::current_exception()));
            // Rethrows the original exception, so the unit's error keeps its type.
            throw;
        }
    },
    [](int, const std::exception_ptr &) -> ts::RetryDelay { return std::nullopt; });

const ts::AsyncUnit<QList<GoogleCalendar>> googleCalendarsListProvider(
    QStringLiteral("googleCalendarsListProvider"), ts::Life::Dropped, [](ts::Ref ref) -> QCoro::Task<QList<GoogleCalendar>> {
        const std::shared_ptr<GoogleCalendarEventsRepository> repository = ref.watch(googleCalendarEventsRepositoryProvider);
        try {
            auto fetching = repository->fetchCalendars();
            co_return co_await std::move(fetching);
        } catch (...) {
            appLog(QStringLiteral("[GoogleCalendarsList] Failed to fetch calendars: ")
                   + describeException(std::current_exception()));
        }
        // Reached after a failure. The result looks the same as having no calendars; the log line
        // is what tells the two apart.
        co_return QList<GoogleCalendar>{};
    });

// ---- preferences ------------------------------------------------------------------------

QCoro::Task<QList<CalendarPreference>> CalendarPreferencesNotifier::build()
{
    // Failures are not caught here, so they become the unit's error. Until a list has loaded, the
    // changes below start from an empty one.
    const std::shared_ptr<GoogleCalendarEventsRepository> repository = ref().watch(googleCalendarEventsRepositoryProvider);
    auto fetching = repository->fetchPreferences();
    co_return co_await std::move(fetching);
}

QCoro::Task<> CalendarPreferencesNotifier::toggleVisible(QString accountId, QString calendarId)
{
    // The list read here is both the base of the change and the snapshot that an undo looks into.
    // upsert takes its arguments by value, so its coroutine holds its own copies once this
    // function has returned.
    const QList<CalendarPreference> current = state().hasValue() ? state().value() : QList<CalendarPreference>{};
    const CalendarPreference next = models::toggledCalendarPreference(current, accountId, calendarId);
    return upsert(current, next);
}

QCoro::Task<> CalendarPreferencesNotifier::setColor(QString accountId, QString calendarId, std::optional<QString> color)
{
    const QList<CalendarPreference> current = state().hasValue() ? state().value() : QList<CalendarPreference>{};
    return upsert(current, models::coloredCalendarPreference(current, accountId, calendarId, color));
}

// Builds one optimistic edit from four steps: apply shows the new list, call writes it to the
// server, commit has nothing to add, and undo takes the change back. The steps capture copies of
// `previous` and `next`, so each edit undoes its own change even when several overlap.
QCoro::Task<> CalendarPreferencesNotifier::upsert(QList<CalendarPreference> previous, CalendarPreference next)
{
    const std::shared_ptr<GoogleCalendarEventsRepository> repository = ref().read(googleCalendarEventsRepositoryProvider);
    edits::OptimisticEdit<ts::Nothing> edit;
    edit.apply = [this, previous, next] { setData(models::withCalendarPreference(previous, next)); };
    // Captures the repository and the entry but not the notifier, so the write itself does not
    // depend on the notifier's state.
    edit.call = [repository, next]() -> QCoro::Task<ts::Nothing> {
        try {
            auto writing = repository->updatePreference(next.accountId, next.calendarId, next.visible, next.color);
            co_await std::move(writing);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            // A write queued offline is not a failure worth logging, but it is still rethrown so
            // that the edit's runner can tell it from a completed call.
            if (!api::isOfflineQueuedError(error))
                appLog(QStringLiteral("[CalendarPreferences] Failed to update preference: ") + describeException(error));
            throw;
        }
        co_return ts::Nothing{};
    };
    // Queued offline, the replay sends it; the choice shows meanwhile.
    edit.commit = [](ts::Nothing) -> QCoro::Task<> { co_return; };
    // Only this calendar's entry goes back, and only while it still holds this change: another
    // calendar's change made meanwhile stands.
    edit.undo = [this, previous, next] {
        if (!state().hasValue())
            return;
        QList<CalendarPreference> now = state().value();
        const std::optional<CalendarPreference> shown =
            models::findCalendarPreference(now, next.accountId, next.calendarId);
        // The whole entry is compared. If a calendar is coloured red and then blue, and the red
        // write fails late, the entry shown is blue, differs from `next`, and is left alone.
        if (!shown || *shown != next)
            return;
        const std::optional<CalendarPreference> before =
            models::findCalendarPreference(previous, next.accountId, next.calendarId);
        // An entry that existed before gets its old value back. One that this change created is
        // removed, so the calendar again has no stored preference.
        if (before)
            now = models::withCalendarPreference(now, *before);
        else
            now.removeIf([&](const CalendarPreference &p) {
                return p.accountId == next.accountId && p.calendarId == next.calendarId;
            });
        setData(std::move(now));
    };
    // An exception that leaves the edit reaches the caller through the await below; the optional
    // result carries nothing of use and is dropped.
    QCoro::Task<std::optional<ts::Nothing>> running = edits::runOptimisticEdit<ts::Nothing>(lifetime(), std::move(edit));
    (void)co_await std::move(running);
}

const ts::AsyncNotifierUnit<CalendarPreferencesNotifier> calendarPreferencesProvider(
    QStringLiteral("calendarPreferencesProvider"), ts::Life::Kept);

// ---- actions ----------------------------------------------------------------------------

void invalidateGoogleCalendarUnits(ts::Container &container)
{
    // The unit that fetches comes first, as the two after it are computed from its state. The
    // connection flag needs no line of its own: it watches googleCalendarAccountsProvider and
    // follows it.
    container.invalidate(googleAccountsStateProvider);
    container.invalidate(googleSyncStatusProvider);
    container.invalidate(googleCalendarAccountsProvider);
}

QCoro::Task<QString> CalendarIntegrationActions::startConnect(bool forceReauth, bool readOnly)
{
    // Read rather than watched, since this is a one-time action. Nothing is invalidated here; the
    // account lists are refreshed by completeConnect.
    const std::shared_ptr<GoogleCalendarRepository> repository = ref().read(googleCalendarRepositoryProvider);
    auto starting = repository->startConnect(forceReauth, readOnly);
    co_return co_await std::move(starting);
}

QCoro::Task<> CalendarIntegrationActions::completeConnect(QString code, QString state)
{
    // Taken before the await, since the notifier may be gone afterwards and ref() must not be used
    // then. The server's side is done by that point either way; only the refresh of the local
    // units is skipped.
    const auto alive = lifetime();
    const std::shared_ptr<GoogleCalendarRepository> repository = ref().read(googleCalendarRepositoryProvider);
    auto completing = repository->completeConnect(std::move(code), std::move(state));
    co_await std::move(completing);
    if (!alive)
        co_return;
    ts::Container &container = ref().container();
    container.invalidate(googleCalendarSettingsAccountsProvider);
    // The settings page lists the new account's calendars too.
    container.invalidate(googleCalendarsListProvider);
    invalidateGoogleCalendarUnits(container);
}

QCoro::Task<> CalendarIntegrationActions::disconnect(QString accountId)
{
    const auto alive = lifetime();
    const std::shared_ptr<GoogleCalendarRepository> repository = ref().read(googleCalendarRepositoryProvider);
    auto removing = repository->disconnect(std::move(accountId));
    // A refusal is thrown from here, so the cache and the units are left untouched when the
    // account was not removed.
    co_await std::move(removing);
    if (!alive)
        co_return;
    ts::Container &container = ref().container();
    // Cleared before the invalidations, so that a range unit rebuilt by them does not draw the
    // removed account's events from the cache.
    container.read(calendarEventCacheProvider)->clear();
    container.invalidate(googleCalendarSettingsAccountsProvider);
    container.invalidate(googleCalendarsListProvider);
    invalidateGoogleCalendarUnits(container);
}

const ts::NotifierUnit<CalendarIntegrationActions> calendarIntegrationActionsProvider(
    QStringLiteral("calendarIntegrationActionsProvider"), ts::Life::Kept);

// ---- events -----------------------------------------------------------------------------

const ts::StreamFamily<EventList, EventRange> googleCalendarEventsProvider(
    QStringLiteral("googleCalendarEventsProvider"), [](ts::Ref ref, const EventRange &range) {
        (void)ref.watch(calendarEventsRevisionProvider);
        std::shared_ptr<CalendarEventCache> cache = ref.watch(calendarEventCacheProvider);
        // Watching the flag is what brings the second build. On a cold start the first build sees
        // it loading and adds just the cached events; once it turns true, the next build adds the
        // cached events again and then the fetched ones.
        const ts::AsyncValue<bool> connected = ref.watch(googleCalendarConnectedProvider);
        std::shared_ptr<GoogleCalendarEventsRepository> repository = ref.watch(googleCalendarEventsRepositoryProvider);
        // Shared between the returned stream and the detached run, so the run can still add to it
        // after this build has returned.
        auto out = std::make_shared<toolkit::async::StreamController<EventList>>();
        // On the next turn: the unit listens once its build has returned.
        QTimer::singleShot(0, [alive = ref.lifetime(), out, cache, repository, range, connected,
                               container = &ref.container()] {
            // runRange takes its arguments by value, so the coroutine does not lean on this
            // closure. The container goes in as a bare pointer, which runRange uses behind the
            // lifetime guard.
            toolkit::async::runDetached(runRange(alive, out, cache, repository, range, connected, container),
                                        QStringLiteral("[GoogleCalendarEvents]"));
        });
        return out->stream();
    });

void CalendarRefreshFailures::note(const EventRange &range, std::exception_ptr error)
{
    const QString key = CalendarEventCache::rangeKey(range.start, range.end);
    // A success with no earlier failure changes nothing, so the state is not set and its watchers
    // are not woken on each ordinary refresh.
    if (!error && !state().contains(key))
        return;
    // Changes go into a copy that is then set whole, since setState is what publishes them. A
    // second failure of the same range replaces the first.
    QMap<QString, std::exception_ptr> next = state();
    if (error)
        next.insert(key, std::move(error));
    else
        next.remove(key);
    setState(std::move(next));
}

std::exception_ptr CalendarRefreshFailures::of(const EventRange &range) const
{
    // A range without a noted failure gives a null pointer, QMap's default for a missing key.
    return state().value(CalendarEventCache::rangeKey(range.start, range.end));
}

const ts::NotifierUnit<CalendarRefreshFailures> calendarRefreshFailuresProvider(
    QStringLiteral("calendarRefreshFailuresProvider"), ts::Life::Kept);

// Gives null when neither source holds an error. The failures are read, not watched, so a caller
// that must update when one is noted has to watch calendarRefreshFailuresProvider itself.
std::exception_ptr rangeLoadError(ts::Container &container, const EventRange &range, const ts::AsyncValue<EventList> &value)
{
    if (value.hasError())
        return value.error()->exception;
    return container.read(calendarRefreshFailuresProvider).value(CalendarEventCache::rangeKey(range.start, range.end));
}

const ts::ComputedFamily<ts::AsyncValue<EventList>, LocalDate> googleEventsForDateProvider(
    QStringLiteral("googleEventsForDateProvider"),
    [](ts::Ref ref, const LocalDate &date) { return followed(ref.watch(googleCalendarEventsProvider(dayRange(date, 1)))); });

const ts::ComputedFamily<ts::AsyncValue<EventsByDay>, LocalDate> googleEventsByMonthProvider(
    QStringLiteral("googleEventsByMonthProvider"), [](ts::Ref ref, const LocalDate &date) {
        // followed() comes first, so that a reload with events at hand passes the isData() test
        // below and the grid keeps its days. Without it the month would go back to loading on each
        // refresh.
        const ts::AsyncValue<EventList> events = followed(ref.watch(googleCalendarEventsProvider(monthGridRange(date))));
        if (events.hasError())
            return ts::AsyncValue<EventsByDay>::error(*events.error());
        if (!events.isData())
            return ts::AsyncValue<EventsByDay>::loading();
        return ts::AsyncValue<EventsByDay>::data(eventsByDay(events.value()));
    });

const ts::ComputedUnit<ts::AsyncValue<EventList>> todayEventsProvider(
    QStringLiteral("todayEventsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        // The day comes from a watched unit, so when the anchor moves to a new date this builds
        // again over the new day's range.
        const LocalDate today = ref.watch(services::todayAnchorProvider);
        return swallowed(ref.watch(googleCalendarEventsProvider(dayRange(today, 1))), "[TodayEvents]");
    });

const ts::ComputedUnit<ts::AsyncValue<EventList>> tomorrowEventsProvider(
    QStringLiteral("tomorrowEventsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const LocalDate today = ref.watch(services::todayAnchorProvider);
        // One day starting a day after the anchor: with an anchor of 31 May, the range is 1 June
        // alone.
        return swallowed(ref.watch(googleCalendarEventsProvider(dayRange(today.addDays(1), 1))), "[TomorrowEvents]");
    });

const ts::ComputedUnit<ts::AsyncValue<EventsByDay>> upcomingEventsProvider(
    QStringLiteral("upcomingEventsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const LocalDate today = ref.watch(services::todayAnchorProvider);
        // Asks for the whole span as one range, then splits it by day using the same start and day
        // count. swallowed() has already turned an error into an empty list, so what is not data
        // below is a first load.
        const ts::AsyncValue<EventList> events =
            swallowed(ref.watch(googleCalendarEventsProvider(dayRange(today, kUpcomingEventDays))), "[UpcomingEvents]");
        if (!events.isData())
            return ts::AsyncValue<EventsByDay>::loading();
        return ts::AsyncValue<EventsByDay>::data(eventsByDayWithin(events.value(), today, kUpcomingEventDays));
    });

} // namespace calendar
