/*
 * Turns poll ticks, reconnects, resumes and realtime invalidations into throttled sync cycles.
 * Those triggers end in SyncThrottle::run(), which starts cycle() or joins a scheduled run;
 * cycle() replays queued writes, pages through the change feed, refreshes the collections behind
 * the changed keys and then stores the cursor. Invalidated keys wait in m_pending until a cycle
 * takes them. Two lifetimes guard the coroutines: halt() renews m_run, so a stopped cycle drops
 * its results, while m_lifetime ends only with the service. start() has to come first, because
 * requestSync() and cycle() return at once until it has run.
 */
#include "app/core/sync/sync_service.h"

#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_queue_service.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>
#include <stdexcept>

namespace core::sync {

namespace {

using toolkit::json::Json;
using toolkit::async::describeException;
using toolkit::async::runDetached;

// Converts to the unit of monotonicMicros(), so 10 s becomes 10,000,000 and can be compared with
// clock differences directly.
constexpr std::int64_t micros(std::chrono::seconds s)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(s).count();
}

// The service was stopped or replaced while a cycle waited; its results belong to nobody.
class SyncSuperseded final : public std::runtime_error {
public:
    SyncSuperseded() : std::runtime_error("sync stopped") {}
};

// QSet has no stable order; sorting gives the cycle log and the collection lookup the same input
// for the same keys.
QStringList sortedKeys(const QSet<QString> &keys)
{
    QStringList list(keys.begin(), keys.end());
    list.sort();
    return list;
}

QString describeJsonType(const Json &value)
{
    return QString::fromLatin1(value.type_name());
}

struct ChangeHookEntry {
    QStringList keys;
    ChangeHook hook;
    QString label;
};

// A function-local static is built on first use, so a hook can be added even during the static
// initialisation of another source file.
std::vector<ChangeHookEntry> &changeHooks()
{
    static std::vector<ChangeHookEntry> hooks;
    return hooks;
}

} // namespace

void addChangeHook(const QStringList &keys, ChangeHook hook, const QString &label)
{
    for (ChangeHookEntry &entry : changeHooks())
        if (entry.label == label) {
            // Assigned in place, so the replacement keeps the old hook's turn in the run order.
            entry = ChangeHookEntry{keys, std::move(hook), label};
            return;
        }
    changeHooks().push_back(ChangeHookEntry{keys, std::move(hook), label});
}

// ---- throttle ---------------------------------------------------------------------------

SyncThrottle::SyncThrottle(Action action) : m_action(std::move(action)) {}

SyncThrottle::~SyncThrottle()
{
    m_lifetime.end(); // waiters that cancel() wakes must find it over
    cancel();
}

QCoro::Task<> SyncThrottle::run()
{
    if (m_scheduled) {
        // The waiter gets its own copy of the completion, because fire() and cancel() empty
        // m_scheduled before this wait is over.
        co_await await(*m_scheduled);
        co_return;
    }
    const std::int64_t now = toolkit::time::monotonicMicros();
    const std::optional<std::int64_t> elapsed =
        m_lastEndMicros ? std::optional<std::int64_t>(now - *m_lastEndMicros) : std::nullopt;
    // With no earlier run there is nothing to wait for. If the last run ended 4 s ago, elapsed is
    // 4,000,000, below the 10,000,000 window, so the call is scheduled 6 s ahead instead.
    if (!m_running && (!elapsed || *elapsed >= micros(kWindow))) {
        co_await runNow();
        co_return;
    }
    // While a run is in progress its end is unknown, so a full window is taken from now and fire()
    // checks again.
    const std::int64_t delay = m_running ? micros(kWindow) : micros(kWindow) - *elapsed;
    // fire() or cancel() completes a copy taken from m_scheduled, so this wait ends only because
    // copies share one state.
    SyncCompletion completion;
    m_scheduled = completion;
    schedule(std::chrono::microseconds(delay));
    co_await await(completion);
}

QCoro::Task<> SyncThrottle::await(SyncCompletion completion)
{
    co_await completion;
}

QCoro::Task<> SyncThrottle::runNow()
{
    // Taken before the wait, since the throttle may be destroyed during it; members are touched
    // afterwards only if the guard still holds.
    const auto guard = m_lifetime.guard();
    m_running = true;
    // A failing action is logged and goes no further, so m_running is cleared and the window
    // starts after a failure just as after a success. Waiters cannot tell the two apart.
    try {
        QCoro::Task<> action = m_action();
        co_await std::move(action);
    } catch (...) {
        appLog(QStringLiteral("SyncService: unexpected poll error: ")
               + describeException(std::current_exception()));
    }
    if (!guard)
        co_return;
    m_running = false;
    m_lastEndMicros = toolkit::time::monotonicMicros();
}

void SyncThrottle::schedule(std::chrono::microseconds delay)
{
    m_timer.start(delay, [this] { fire(); });
}

void SyncThrottle::fire()
{
    if (!m_scheduled)
        return;
    // The earlier run is still going. The same completion stays in m_scheduled, so its waiters
    // simply wait for another window.
    if (m_running) {
        schedule(kWindow);
        return;
    }
    // Taken out before the run starts: calls arriving during the run then schedule a new one, and
    // cancel() no longer wakes the waiters of a run already under way.
    const SyncCompletion completion = *m_scheduled;
    m_scheduled.reset();
    runDetached(runAndComplete(this, m_lifetime.guard(), completion),
                QStringLiteral("[SyncService] Scheduled sync"));
}

// Static, with the guard passed in, so that `self` is used only after the guard has been tested.
// The completion is held by value and completed on either path, so waiters wake even if the
// throttle has gone.
QCoro::Task<> SyncThrottle::runAndComplete(SyncThrottle *self, toolkit::async::Lifetime::Guard guard,
                                           SyncCompletion completion)
{
    if (guard) {
        QCoro::Task<> running = self->runNow();
        co_await std::move(running);
    }
    completion.complete();
}

void SyncThrottle::cancel()
{
    m_timer.cancel();
    if (m_scheduled) {
        SyncCompletion completion = *m_scheduled;
        // Emptied before completing, so a waiter that resumes and calls run() again does not find
        // the dropped schedule.
        m_scheduled.reset();
        completion.complete();
    }
}

void SyncThrottle::reset()
{
    cancel();
    // With no last end, the next run() starts at once unless a run is still in progress; m_running
    // is left alone for that case.
    m_lastEndMicros.reset();
}

// ---- service ----------------------------------------------------------------------------

SyncService::SyncService(SyncEnvironment environment) : m_env(std::move(environment)) {}

SyncService::~SyncService()
{
    // Both lifetimes end before anything is cancelled, so a coroutine woken by the steps below
    // finds its guard false and leaves the members alone.
    m_lifetime.end();
    m_run.end();
    m_connectivity.cancel();
    m_pollTimer.cancel();
    if (m_reminders)
        m_reminders->dispose();
    // This destroys the throttle, unlike the SyncThrottle::reset() call in halt(). Its destructor
    // wakes the remaining waiters while the other members still exist.
    m_throttle.reset();
}

// Created on first use and kept across halt(). The action may capture `this` because the service
// owns the throttle.
SyncThrottle &SyncService::throttle()
{
    if (!m_throttle)
        m_throttle = std::make_unique<SyncThrottle>([this] { return cycle(); });
    return *m_throttle;
}

// The returned function looks up m_container at each call: it gives null after halt(), the new
// container after another start(), and null once the service is destroyed. Users must therefore
// check the result every time.
ContainerAccess SyncService::containerAccess() const
{
    return [this, guard = m_lifetime.guard()]() -> toolkit::state::Container * {
        return guard ? m_container : nullptr;
    };
}

bool SyncService::signedIn() const
{
    // An unset callback counts as signed out, which keeps cycle() from running.
    return m_env.isSignedIn && m_env.isSignedIn();
}

// A repeated call on a started service still replaces the client, container and queue, but leaves
// the poll timer, the connectivity subscription and the pause as they are. The client and
// container are not owned and must stay valid until halt().
void SyncService::start(api::HttpClient *client, toolkit::state::Container *container)
{
    m_client = client;
    m_container = container;
    if (!m_reminders && m_env.createReminders)
        m_reminders = m_env.createReminders(containerAccess());
    // Without a queue the service still runs; cycles then skip the replay and go straight to the
    // change feed.
    try {
        m_queue = m_env.offlineQueueService ? m_env.offlineQueueService() : nullptr;
    } catch (...) {
        appLog(QStringLiteral("[SyncService] OfflineQueueService unavailable: ")
               + describeException(std::current_exception()));
        m_queue = nullptr;
    }
    if (m_started)
        return;
    m_started = true;
    m_paused = false;
    startPollTimer();
    m_connectivity.cancel();
    if (m_env.connectivity) {
        // `last` lives in the closure and is seeded with the current status, so even the first
        // event can be recognised as a return from offline. It is updated while paused too,
        // although no sync is requested then.
        m_connectivity = m_env.connectivity->changes().listen(
            [this, last = m_env.connectivity->status()](ConnectivityStatus status) mutable {
                const bool back = last == ConnectivityStatus::offline;
                last = status;
                // Back from offline, the calendar too: what it showed came from its cache.
                if (status == ConnectivityStatus::online && m_started && !m_paused)
                    runDetached(requestSync(back), QStringLiteral("[SyncService] Reconnect sync"));
            });
    }
}

void SyncService::stop()
{
    // Halting first kills the running cycle's guard; otherwise that cycle could store its cursor
    // again after the removal.
    halt();
    removeCursor();
}

void SyncService::removeCursor()
{
    if (!m_env.prefs)
        return;
    // A failing store is only logged, so stopping or changing the owner still runs to its end.
    try {
        m_env.prefs->remove(QString::fromLatin1(kSyncCursorKey));
    } catch (...) {
        appLog(QStringLiteral("[Sync] Failed to clear sync cursor: ")
               + describeException(std::current_exception()));
    }
}

void SyncService::settleCursorOwner(const std::optional<QString> &owner)
{
    // An unknown owner leaves the remembered one in place: "u1", then none, then "u2" still
    // removes the cursor, while "u1", none, "u1" keeps it.
    if (!owner)
        return;
    if (m_cursorOwner && *m_cursorOwner != *owner)
        removeCursor();
    m_cursorOwner = owner;
}

void SyncService::halt()
{
    m_pollTimer.cancel();
    if (m_throttle)
        m_throttle->reset();
    m_connectivity.cancel();
    m_started = false;
    m_paused = false;
    m_cycleRunning = false;
    // The cycle in progress sees its guard turn false and returns without tidying up, which is why
    // m_cycleRunning, m_pending and the syncing state are reset here on its behalf.
    m_run.renew();
    m_pending.clear();
    setSyncing(false);
    if (m_reminders) {
        m_reminders->dispose();
        m_reminders->resetOverdueAlerts();
        m_reminders.reset();
    }
    m_client = nullptr;
    m_container = nullptr;
    m_queue = nullptr;
}

// A cycle already running is left to finish, and m_pending is kept. The throttle is cancelled, not
// reset, so the time since the last run still counts after resume().
void SyncService::pause()
{
    m_paused = true;
    m_pollTimer.cancel();
    if (m_throttle)
        m_throttle->cancel();
}

QCoro::Task<> SyncService::resume()
{
    if (!m_started)
        co_return;
    m_paused = false;
    startPollTimer();
    co_await resumeWork();
}

void SyncService::applySignedIn(bool signedIn, api::HttpClient *client,
                                toolkit::state::Container *container)
{
    // On a service that is still started this drops the stored cursor too. After a halt()
    // m_started is false, so the cursor survives and the next cycle goes on from it.
    if (m_started)
        stop();
    if (!signedIn)
        return;
    start(client, container);
    runDetached(requestSync(), QStringLiteral("[SyncService] Sign-in sync"));
}

void SyncService::startPollTimer()
{
    m_pollTimer.start(kPollInterval, [this] { tick(); });
}

void SyncService::tick()
{
    // Re-armed before the run, so a slow or failing cycle does not hold up the next tick.
    startPollTimer();
    runDetached(throttle().run(), QStringLiteral("[SyncService] Poll"));
}

void SyncService::setSyncing(bool syncing)
{
    // Listeners hear only real changes, which lets halt() report false whether or not a cycle was
    // running.
    if (m_syncing == syncing)
        return;
    m_syncing = syncing;
    m_syncingChanges.add(syncing);
}

QCoro::Task<> SyncService::requestSync(bool calendar)
{
    if (!m_started || m_paused)
        co_return;
    // Done before the throttle wait, so calendar events are invalidated at once even when the
    // cycle itself is up to a window away or more.
    if (calendar && m_container)
        invalidateCollections(*m_container, CollectionSet{collections::calendarEvents});
    co_await throttle().run();
}

QCoro::Task<> SyncService::onInvalidation(QSet<QString> keys)
{
    if (!m_started)
        co_return;
    if (keys.isEmpty()) {
        co_await resumeWork();
        co_return;
    }
    // Stored before requestSync(), which returns at once while paused; the keys then wait for the
    // cycle that follows resume(). Repeated keys merge in the set.
    m_pending.unite(keys);
    co_await requestSync();
}

QCoro::Task<> SyncService::resumeWork()
{
    // This guard follows the service and not the run, so a halt() during a wait does not end the
    // sequence; the later steps then find m_reminders null and do nothing.
    const auto guard = m_lifetime.guard();
    if (m_env.refreshTimezone) {
        try {
            QCoro::Task<> refreshing = m_env.refreshTimezone(m_container);
            co_await std::move(refreshing);
        } catch (...) {
            appLog(QStringLiteral("[SyncService] Time-zone refresh failed: ")
                   + describeException(std::current_exception()));
        }
        if (!guard)
            co_return;
    }
    // Has to precede the sync, because the cycle itself calls rescheduleEventReminders(false).
    if (m_reminders)
        m_reminders->resetEventRunTime();
    co_await requestSync();
    if (!guard)
        co_return;
    co_await rescheduleTaskReminders();
    if (!guard)
        co_return;
    co_await rescheduleAllReminders(true);
    if (!guard)
        co_return;
    co_await runOverdueAlerts();
}

namespace {

// Reminder work is best effort: the scheduler reports its own failures.
QCoro::Task<> guarded(QCoro::Task<> task, QString what)
{
    // A coroutine keeps its exception in the task and raises it at this co_await. The call that
    // created the task ran in the caller, outside this try.
    try {
        co_await std::move(task);
    } catch (...) {
        appLog(QStringLiteral("[SyncService] ") + what + QStringLiteral(" failed: ")
               + describeException(std::current_exception()));
    }
}

} // namespace

QCoro::Task<> SyncService::rescheduleTaskReminders()
{
    if (m_reminders)
        co_await guarded(m_reminders->rescheduleTaskReminders(), QStringLiteral("task reminders"));
}

QCoro::Task<> SyncService::rescheduleAllReminders(bool force)
{
    if (m_reminders)
        co_await guarded(m_reminders->rescheduleAll(force), QStringLiteral("habit reminders"));
}

QCoro::Task<> SyncService::runOverdueAlerts()
{
    if (m_reminders)
        co_await guarded(m_reminders->runOverdueAlerts(), QStringLiteral("overdue alerts"));
}

QCoro::Task<> SyncService::rescheduleEventRemindersForced()
{
    if (m_reminders)
        co_await guarded(m_reminders->rescheduleEventReminders(true),
                         QStringLiteral("event reminders"));
}

// Tested only as a cycle begins; later changes are caught by the run guard and a second signedIn()
// check. Without a connectivity service the client counts as online.
bool SyncService::mayRunCycle() const
{
    return !m_cycleRunning && m_started && !m_paused && m_container
           && !(m_env.connectivity && m_env.connectivity->isOffline()) && signedIn();
}

// Suppose m_pending holds "a" and the feed reports "b": both are refreshed together. If that
// fails, "a" returns to m_pending and the cursor stays put, so the next pull reports "b" again.
QCoro::Task<> SyncService::cycle()
{
    // A refused cycle still counts as a run for the throttle, so a request 3 s later waits the
    // remaining 7 s.
    if (!mayRunCycle())
        co_return;
    const auto run = m_run.guard();

    m_cycleRunning = true;
    setSyncing(true);
    // Emptied as the cycle begins, so keys arriving during its waits collect for the next cycle
    // and are not taken as handled by this one.
    const QSet<QString> snapshot = std::exchange(m_pending, {});
    QString cursor = QStringLiteral("0");
    try {
        if (m_queue && m_client && m_env.replayQueue) {
            QCoro::Task<> replaying = m_env.replayQueue(*m_client, *m_queue, run);
            co_await std::move(replaying);
            // Returns without touching the flags: halt() has already reset them, and a newer cycle
            // may own them by now.
            if (!run)
                co_return;
        }
        // With nothing stored the pull starts at "0", the value pullChanges() treats as the
        // beginning of the feed.
        if (m_env.prefs)
            cursor = m_env.prefs->getString(QString::fromLatin1(kSyncCursorKey)).value_or(cursor);
        const std::int64_t started = toolkit::time::monotonicMicros();
        QCoro::Task<ChangePull> pulling = pullChanges(cursor);
        ChangePull pull = co_await std::move(pulling);
        if (!run)
            co_return;
        // Asked again because the session may have ended during the pull; then nothing is
        // refreshed and no cursor is stored.
        if (signedIn()) {
            QSet<QString> kinds = pull.kinds;
            kinds.unite(snapshot);
            const std::int64_t feedMs = (toolkit::time::monotonicMicros() - started) / 1000;
            QCoro::Task<bool> refreshing = refreshChangedKinds(kinds);
            const bool ok = co_await std::move(refreshing);
            if (!run)
                co_return;
            // Total time less the feed's share: 1500 ms overall with a 400 ms feed leaves 1100 ms.
            // Replay came before `started` and is in neither figure.
            const std::int64_t refreshMs =
                (toolkit::time::monotonicMicros() - started) / 1000 - feedMs;
            logSyncCycle(sortedKeys(kinds), feedMs, refreshMs);
            if (ok) {
                if (m_env.prefs)
                    m_env.prefs->setString(QString::fromLatin1(kSyncCursorKey), pull.cursor);
                ++m_completed;
                m_completedChanges.add(m_completed);
            } else {
                // Only the snapshot needs to go back, since the feed will repeat its own keys from
                // the unmoved cursor.
                m_pending.unite(snapshot);
                appLog(QStringLiteral(
                           "[Sync] A refresh failed for a changed type; holding cursor at ")
                       + cursor + QStringLiteral(" for the next cycle"));
            }
            if (m_reminders) {
                QCoro::Task<> events = guarded(m_reminders->rescheduleEventReminders(false),
                                               QStringLiteral("event reminders"));
                co_await std::move(events);
                if (!run)
                    co_return;
            }
        }
    } catch (const SyncSuperseded &) {
        co_return;
    } catch (const api::HttpError &error) {
        // After a halt m_pending belongs to the next session, so the old snapshot must not be
        // merged into it.
        if (!run)
            co_return;
        m_pending.unite(snapshot);
        appLog(QStringLiteral("[SyncService] Network error during sync: ") + error.toString());
    } catch (...) {
        if (!run)
            co_return;
        m_pending.unite(snapshot);
        appLog(QStringLiteral("SyncService: unexpected poll error: ")
               + describeException(std::current_exception()));
    }
    m_cycleRunning = false;
    setSyncing(false);
}

// Follows next_cursor while the server reports has_more: a reply to "0" with next_cursor "500" and
// has_more true leads to a request since "500". After kMaxPages requests, at most 50 × 500 =
// 25,000 entries by the limit asked for, it returns the cursor reached, and a later cycle goes on
// from there.
QCoro::Task<ChangePull> SyncService::pullChanges(QString cursor)
{
    const auto run = m_run.guard();
    // Remembered so that a reply that arrives after start() swapped the client is discarded.
    api::HttpClient *client = m_client;
    if (!client)
        throw std::runtime_error("no API client");
    QSet<QString> kinds;
    for (int page = 0; page < kMaxPages; ++page) {
        api::RequestOptions options;
        options.queryParameters = {{QStringLiteral("since"), cursor},
                                   {QStringLiteral("limit"), QString::number(kPageLimit)}};
        options.extras.insert(api::flags::skipRetry, true);
        QCoro::Task<api::ApiResponse> asking = client->get(QStringLiteral("/sync/changes"), options);
        const api::ApiResponse reply = co_await std::move(asking);
        if (!run || m_client != client)
            throw SyncSuperseded();
        const Json &body = reply.body();
        if (!body.is_object())
            throw std::runtime_error("change feed reply is not an object but "
                                     + describeJsonType(body).toStdString());
        // A missing or non-boolean value reads as false, so a has_more of 1 ends the paging.
        const auto flag = [&](const char *key) {
            const auto it = body.find(key);
            return it != body.end() && it->is_boolean() && it->get<bool>();
        };
        // Ignored at "0", where the pull already starts from the beginning; obeying it there would
        // restart without progress. Otherwise every known key is marked as changed, and the repeat
        // uses up one of the kMaxPages rounds.
        if (flag("resync") && cursor != QStringLiteral("0")) {
            appLog(QStringLiteral("[Sync] Server requested resync; re-bootstrapping from 0"));
            kinds.clear();
            for (const QString &key : knownChangeKeys())
                kinds.insert(key);
            cursor = QStringLiteral("0");
            continue;
        }
        // Absent or null means no changes. Any other wrong shape throws, which keeps the cursor
        // from moving past changes that were not understood.
        if (const auto changes = body.find("changes"); changes != body.end() && !changes->is_null()) {
            if (!changes->is_object())
                throw std::runtime_error("\"changes\" is not an object");
            for (auto entry = changes->begin(); entry != changes->end(); ++entry) {
                if (!entry->is_object())
                    throw std::runtime_error("change entry \"" + entry.key() + "\" is not an object");
                const auto nonEmpty = [&](const char *list) {
                    const auto it = entry->find(list);
                    return it != entry->end() && it->is_array() && !it->empty();
                };
                // The entries themselves are not applied; a key with at least one upsert or delete
                // is enough to have its collections fetched again. Two empty lists add nothing.
                if (nonEmpty("upserts") || nonEmpty("deletes"))
                    kinds.insert(QString::fromStdString(entry.key()));
            }
        }
        if (const auto next = body.find("next_cursor"); next != body.end() && next->is_string())
            cursor = QString::fromStdString(next->get<std::string>());
        if (!flag("has_more"))
            break;
    }
    co_return ChangePull{kinds, cursor};
}

// Runs the matching hooks even when a refresh returned false, and reports that false afterwards. A
// hook that throws ends the call, and cycle() then keeps the cursor and restores its snapshot.
QCoro::Task<bool> SyncService::refreshChangedKinds(QSet<QString> keys)
{
    if (!m_container || keys.isEmpty())
        co_return true;
    const auto guard = m_lifetime.guard();
    const CollectionSet collections = collectionsForKeys(sortedKeys(keys));
    invalidateCollections(*m_container, collections);
    QCoro::Task<bool> refreshing = allSucceeded(core::sync::refreshCollections(containerAccess(), collections));
    const bool ok = co_await std::move(refreshing);
    if (!guard)
        co_return false;
    for (const ChangeHookEntry &entry : changeHooks()) {
        // One shared key is enough to run a hook, and it runs once however many keys match.
        if (std::none_of(entry.keys.begin(), entry.keys.end(),
                         [&](const QString &key) { return keys.contains(key); }))
            continue;
        QCoro::Task<> running = entry.hook(*this);
        co_await std::move(running);
        if (!guard)
            co_return false;
    }
    co_return ok;
}

// Unlike refreshChangedKinds(), it invalidates after the refresh, ignores false results and runs
// no hooks. The invalidation is skipped if the service was halted or destroyed meanwhile.
QCoro::Task<> SyncService::refreshCollections(CollectionSet collections)
{
    const auto guard = m_lifetime.guard();
    std::vector<QCoro::Task<bool>> tasks = core::sync::refreshCollections(containerAccess(), collections);
    for (QCoro::Task<bool> &task : tasks)
        (void)co_await std::move(task); // a throw ends the call
    if (guard && m_container)
        invalidateCollections(*m_container, collections);
}

} // namespace core::sync
