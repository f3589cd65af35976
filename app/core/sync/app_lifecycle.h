#pragma once
// The main window's lifecycle handling: saves the cache when the window goes away, pauses sync
// and the realtime stream while paused (at once) or hidden (after 15 minutes), and catches up on
// resume. Also the due-count hand-off to the badge and tray, and the "Sync now" control's model.

#include "toolkit/async/stream.h"
#include "toolkit/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace core::sync {

class SyncService;
class RealtimeService;

enum class LifecycleState { resumed, inactive, hidden, paused, detached };

// Neighbouring pieces the lifecycle calls; each is fire-and-forget and may be unset.
struct LifecycleHooks {
    std::function<void()> flushEntityCache;
    std::function<void()> invalidateTodayAnchor;
    // The status alone is authenticated (the user or token may still be missing).
    std::function<bool()> isAuthenticated;
    // Authenticated, with a user and an access token.
    std::function<bool()> isSignedIn;
    std::function<void()> refreshSessionIfNeeded;
    std::function<void()> applyDueCountForced;
    std::function<void()> refreshWeather;
    std::function<void()> refreshCurrentUser;
    std::function<void()> flushInteractionLogger;
};

class AppLifecycle final {
public:
    static constexpr std::chrono::minutes kHiddenPause{15};

    AppLifecycle(LifecycleHooks hooks, SyncService *sync, RealtimeService *realtime);
    AppLifecycle(const AppLifecycle &) = delete;
    AppLifecycle &operator=(const AppLifecycle &) = delete;

    void onStateChanged(LifecycleState state);
    [[nodiscard]] bool hiddenTimerRunning() const { return m_hiddenTimer.isActive(); }

private:
    void pauseServices();

    LifecycleHooks m_hooks;
    SyncService *m_sync;
    RealtimeService *m_realtime;
    toolkit::time::Timer m_hiddenTimer;
};

// On every resume, once 3 s have passed: the overdue-alert pass, when the screen is still there
// and the active task list has loaded.
class ResumeOverdueAlerts final {
public:
    static constexpr std::chrono::seconds kDelay{3};

    ResumeOverdueAlerts(std::function<bool()> isMounted, std::function<bool()> tasksLoaded,
                        SyncService *sync);
    void onStateChanged(LifecycleState state);

private:
    std::function<bool()> m_isMounted;
    std::function<bool()> m_tasksLoaded;
    SyncService *m_sync;
    toolkit::time::Timer m_timer;
};

// The taskbar badge as the lifecycle sees it.
class BadgeSink {
public:
    virtual ~BadgeSink() = default;
    // Skips a count equal to the last one delivered.
    virtual void setBadge(int count) = 0;
    // Forgets the last delivered count, so the next one is sent even when unchanged.
    virtual void forgetDelivered() = 0;
};

struct DueCountHooks {
    std::function<bool()> isMounted;
    std::function<int()> todayCount;
    std::function<bool()> isAuthenticated;
    std::function<QString()> trayStatusText;
    std::function<void(const QString &)> setTooltip;
};

class DueCountHandOff final {
public:
    DueCountHandOff(DueCountHooks hooks, BadgeSink *badge);
    // Normal hand-off: when today's count changes and after every completed sync.
    void apply();
    // On resume and sign-in: sent to the badge even when unchanged.
    void applyForced();
    // At sign-out: the badge shows 0 and the tooltip loses its due part, so the next user never
    // sees this user's count.
    void clear();
    [[nodiscard]] int lastDueCount() const { return m_last; }
    [[nodiscard]] static QString tooltipText(const QString &status, int count);

private:
    void hand(bool forced);

    DueCountHooks m_hooks;
    BadgeSink *m_badge;
    int m_last = 0;
};

// The "Sync now" control without its painting: a press asks for a sync with the calendar, and
// the icon turns while a sync runs.
class SyncNowControl final {
public:
    static constexpr std::chrono::milliseconds kTurnPeriod{800};
    static inline const QString kTooltip = QStringLiteral("Sync now");

    explicit SyncNowControl(SyncService &sync);
    void press();
    [[nodiscard]] bool isTurning() const { return m_turning; }
    // Called with each change of turning; fires at once with the current state.
    void onTurningChanged(std::function<void(bool)> callback);

private:
    SyncService &m_sync;
    bool m_turning = false;
    std::function<void(bool)> m_callback;
    toolkit::async::StreamSubscription m_subscription;
};

// Reports lifecycle states from Qt: the application's state changes and the window being shown
// or hidden (the tray keeps the application running with no window on screen).
class QtLifecycleSource final : public QObject {
    Q_OBJECT
public:
    QtLifecycleSource(QObject *window, std::function<void(LifecycleState)> onState,
                      QObject *parent = nullptr);
    [[nodiscard]] static std::optional<LifecycleState> fromApplicationState(Qt::ApplicationState state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    void report(LifecycleState state);

    QPointer<QObject> m_window;
    std::function<void(LifecycleState)> m_onState;
    std::optional<LifecycleState> m_last;
};

} // namespace core::sync
