#pragma once
// One long-lived event stream from "/realtime/events" while signed in and online: reconnects
// with jittered back-off, drops a connection silent for 45 s, recycles it every 10 minutes,
// batches invalidations for 300 ms and shows pushed reminders once per hour.

#include "app/core/api/http_client.h"
#include "app/core/sync/realtime_event.h"
#include "app/core/sync/sync_completion.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/async/stream.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace toolkit::state {
class Container;
}

namespace core::sync {

class ConnectivityService;

// Keys of reminders shown recently; a key is shown again once its hour has passed.
class ReminderDedup final {
public:
    static constexpr std::chrono::hours kWindow{1};
    // True when the key was not shown within the window; records it as shown now.
    bool tryMark(const QString &key);

private:
    QHash<QString, toolkit::time::Timestamp> m_shown;
};

struct RealtimeEnvironment {
    std::function<bool()> isSignedIn;
    // Null: never offline.
    ConnectivityService *connectivity = nullptr;
    // The sync service's invalidation entry; an empty set means everything.
    std::function<void(QSet<QString>)> onInvalidation;
    // After a reconnection: the link and graph units reload what changed meanwhile.
    std::function<void(toolkit::state::Container &)> onReconnected;
    std::function<bool()> remindersSuppressed;
    std::function<QSet<QString>()> pendingReminderKeys;
    // Title, body (none when empty), payload, key.
    std::function<void(QString, std::optional<QString>, QString, QString)> showNotification;
    std::function<void()> checkForUpdates;
    // Uniform in [0, 1); the system generator when not set.
    std::function<double()> random;
};

class RealtimeService final {
public:
    static constexpr std::chrono::seconds kIdleTimeout{45};
    static constexpr std::chrono::seconds kRecycleAfter{600};
    static constexpr std::chrono::milliseconds kBatchWindow{300};
    static constexpr std::chrono::seconds kWaitWhileBlocked{2};
    static constexpr std::chrono::seconds kStableConnection{30};

    explicit RealtimeService(RealtimeEnvironment environment);
    ~RealtimeService();
    RealtimeService(const RealtimeService &) = delete;
    RealtimeService &operator=(const RealtimeService &) = delete;

    void start(api::HttpClient *client, toolkit::state::Container *container);
    void stop();
    void pause();
    void resume();
    // Always stops first, then starts when signed in.
    void applySignedIn(bool signedIn, api::HttpClient *client, toolkit::state::Container *container);

    // 1 s doubling per attempt up to 30 s, each ±20 % by r in [0, 1).
    [[nodiscard]] static std::chrono::milliseconds backoffDelay(int attempt, double r);

    void dispatch(const RealtimeEvent &event);
    void handleReminderEvent(const ReminderEvent &event);

    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isConnected() const { return m_cancel != nullptr && m_streamOpen; }
    // Each connection that has started to stream (for observers and tests).
    [[nodiscard]] toolkit::async::Stream<int> connections() const { return m_connections.stream(); }

private:
    QCoro::Task<> run();
    QCoro::Task<> connect();
    QCoro::Task<> waitFor(std::chrono::microseconds delay);
    void wake();
    void cancelConnection(const QString &reason);
    void restartIdleTimer();
    void flushBatch();
    void discardBatch();
    [[nodiscard]] bool shouldConnect() const;

    RealtimeEnvironment m_env;
    api::HttpClient *m_client = nullptr;
    toolkit::state::Container *m_container = nullptr;
    bool m_started = false;
    bool m_paused = false;
    bool m_loopRunning = false;
    bool m_connectedBefore = false;
    bool m_recycling = false;
    bool m_streamOpen = false;
    std::shared_ptr<api::CancelToken> m_cancel;
    toolkit::time::Timer m_idleTimer;
    toolkit::time::Timer m_recycleTimer;
    toolkit::time::Timer m_batchTimer;
    std::optional<SyncCompletion> m_wait;
    toolkit::async::StreamSubscription m_connectivity;
    bool m_batchEverything = false;
    QSet<QString> m_batch;
    ReminderDedup m_dedup;
    int m_connectionCount = 0;
    toolkit::async::StreamController<int> m_connections;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace core::sync
