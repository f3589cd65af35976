#pragma once
// Keeps the signed-in client in step with the server: replay of queued writes, the change feed
// from the stored cursor, silent refresh of what changed, and the cursor stored only after every
// refresh succeeded. Cycles are throttled to one per 10 s and never overlap.

#include "app/core/api/http_client.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_completion.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/async/stream.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace core::sync {

class ConnectivityService;
class OfflineQueueService;

inline constexpr auto kSyncCursorKey = "sync_cursor";

// Runs an action at most once per window, measured from the end of the previous run; callers
// that arrive while a run is scheduled share its completion.
class SyncThrottle final {
public:
    using Action = std::function<QCoro::Task<>()>;
    static constexpr std::chrono::seconds kWindow{10};

    explicit SyncThrottle(Action action);
    ~SyncThrottle();
    SyncThrottle(const SyncThrottle &) = delete;
    SyncThrottle &operator=(const SyncThrottle &) = delete;

    // Completes when the run that serves this call has finished.
    QCoro::Task<> run();
    // Drops a scheduled run; its waiters complete at once.
    void cancel();
    // cancel() and forget when the last run ended.
    void reset();
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool isScheduled() const { return m_scheduled.has_value(); }

private:
    QCoro::Task<> runNow();
    void schedule(std::chrono::microseconds delay);
    void fire();
    static QCoro::Task<> await(SyncCompletion completion);
    static QCoro::Task<> runAndComplete(SyncThrottle *self, toolkit::async::Lifetime::Guard guard,
                                        SyncCompletion completion);

    Action m_action;
    std::optional<std::int64_t> m_lastEndMicros;
    bool m_running = false;
    toolkit::time::Timer m_timer;
    std::optional<SyncCompletion> m_scheduled;
    toolkit::async::Lifetime m_lifetime;
};

// The reminder passes the service drives; the notification layer supplies the real one.
class ReminderPasses {
public:
    virtual ~ReminderPasses() = default;
    virtual QCoro::Task<> rescheduleTaskReminders() = 0;
    virtual QCoro::Task<> rescheduleAll(bool force) = 0;
    virtual QCoro::Task<> runOverdueAlerts() = 0;
    virtual QCoro::Task<> rescheduleEventReminders(bool force) = 0;
    virtual void resetEventRunTime() = 0;
    virtual void resetOverdueAlerts() = 0;
    virtual void dispose() = 0;
};

// What the service needs of the rest of the application, as seams.
struct SyncEnvironment {
    // Authenticated, with a user and an access token.
    std::function<bool()> isSignedIn;
    // Null: never offline.
    ConnectivityService *connectivity = nullptr;
    toolkit::prefs::PreferenceStore *prefs = nullptr;
    // The queue service of the signed-in user; may throw or give null.
    std::function<OfflineQueueService *()> offlineQueueService;
    // One replay of the offline queue over the client; both are touched only while `owner` is
    // alive (it ends when the service stops or goes).
    std::function<QCoro::Task<>(api::HttpClient &client, OfflineQueueService &queue,
                                toolkit::async::Lifetime::Guard owner)>
        replayQueue;
    // Creates the reminder scheduler at start; null: none.
    std::function<std::unique_ptr<ReminderPasses>(ContainerAccess)> createReminders;
    // Refreshes the device time zone (through its unit when the container is given).
    std::function<QCoro::Task<>(toolkit::state::Container *)> refreshTimezone;
};

class SyncService;

// Work a feature runs after the lists of its change keys were refreshed (its reminder passes,
// its alerts). Hooks run one after another, in the order they were added; adding under a label
// already there replaces that hook.
using ChangeHook = std::function<QCoro::Task<>(SyncService &service)>;
void addChangeHook(const QStringList &keys, ChangeHook hook, const QString &label);

// The result of a change pull: the keys that changed and the cursor to store.
struct ChangePull {
    QSet<QString> kinds;
    QString cursor;
};

class SyncService final {
public:
    static constexpr std::chrono::seconds kPollInterval{30};
    static constexpr int kMaxPages = 50;
    static constexpr int kPageLimit = 500;

    explicit SyncService(SyncEnvironment environment);
    ~SyncService();
    SyncService(const SyncService &) = delete;
    SyncService &operator=(const SyncService &) = delete;

    void start(api::HttpClient *client, toolkit::state::Container *container);
    // The full stop of a sign-out: halt, and the cursor removed so the next user starts at "0".
    void stop();
    // Everything of stop but the cursor: for a stop that is not a sign-out (a rebuild, the end
    // of the window, a session still being restored).
    void halt();
    // Who the stored cursor belongs to: none while the session is not known yet, empty when
    // signed out, else the user's id. The cursor is removed when this changes between two known
    // values; the first known value keeps it, so a restart restoring the same user goes on.
    void settleCursorOwner(const std::optional<QString> &owner);
    void pause();
    // Clears the pause, restarts the poll timer and runs the catch-up work.
    QCoro::Task<> resume();
    // Applies a change of the signed-in state: always stops first, then starts and syncs when
    // signed in.
    void applySignedIn(bool signedIn, api::HttpClient *client, toolkit::state::Container *container);

    // Completes when the throttled cycle serving this request has finished.
    QCoro::Task<> requestSync(bool calendar = false);
    // Realtime invalidations: empty means everything.
    QCoro::Task<> onInvalidation(QSet<QString> keys);
    QCoro::Task<> resumeWork();

    QCoro::Task<> rescheduleTaskReminders();
    QCoro::Task<> rescheduleAllReminders(bool force = false);
    QCoro::Task<> runOverdueAlerts();
    QCoro::Task<> rescheduleEventRemindersForced();

    // True when every refresh succeeded (also for no keys or no container).
    QCoro::Task<bool> refreshChangedKinds(QSet<QString> keys);
    // For tool results: refresh, then invalidate; throws when a refresh throws.
    QCoro::Task<> refreshCollections(CollectionSet collections);
    QCoro::Task<ChangePull> pullChanges(QString cursor);

    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isSyncing() const { return m_syncing; }
    [[nodiscard]] toolkit::async::Stream<bool> isSyncingChanges() const
    {
        return m_syncingChanges.stream();
    }
    [[nodiscard]] int completedSyncs() const { return m_completed; }
    [[nodiscard]] toolkit::async::Stream<int> completedSyncChanges() const
    {
        return m_completedChanges.stream();
    }
    [[nodiscard]] QSet<QString> pendingKinds() const { return m_pending; }
    [[nodiscard]] ReminderPasses *reminders() const { return m_reminders.get(); }

private:
    QCoro::Task<> cycle();
    [[nodiscard]] bool mayRunCycle() const;
    [[nodiscard]] bool signedIn() const;
    void setSyncing(bool syncing);
    void startPollTimer();
    void tick();
    [[nodiscard]] SyncThrottle &throttle();
    [[nodiscard]] ContainerAccess containerAccess() const;
    void removeCursor();

    SyncEnvironment m_env;
    api::HttpClient *m_client = nullptr;
    toolkit::state::Container *m_container = nullptr;
    OfflineQueueService *m_queue = nullptr;
    std::unique_ptr<SyncThrottle> m_throttle;
    QSet<QString> m_pending;
    std::unique_ptr<ReminderPasses> m_reminders;
    toolkit::time::Timer m_pollTimer;
    toolkit::async::StreamSubscription m_connectivity;
    std::optional<QString> m_cursorOwner;
    bool m_started = false;
    bool m_paused = false;
    bool m_cycleRunning = false;
    bool m_syncing = false;
    int m_completed = 0;
    toolkit::async::StreamController<bool> m_syncingChanges;
    toolkit::async::StreamController<int> m_completedChanges;
    // Renewed at every stop, so a cycle still waiting drops its results; ends with the service.
    toolkit::async::Lifetime m_run;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace core::sync
