#include "app/core/sync/app_lifecycle.h"

#include "app/core/sync/realtime_stream.h"
#include "app/core/sync/sync_service.h"
#include "toolkit/async/detached.h"

#include <QCoreApplication>
#include <QEvent>

namespace core::sync {

namespace {

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

bool ask(const std::function<bool()> &hook)
{
    return hook && hook();
}

} // namespace

// ---- lifecycle --------------------------------------------------------------------------

AppLifecycle::AppLifecycle(LifecycleHooks hooks, SyncService *sync, RealtimeService *realtime)
    : m_hooks(std::move(hooks)), m_sync(sync), m_realtime(realtime)
{
}

void AppLifecycle::pauseServices()
{
    if (m_sync)
        m_sync->pause();
    if (m_realtime)
        m_realtime->pause();
}

void AppLifecycle::onStateChanged(LifecycleState state)
{
    using S = LifecycleState;
    if (state == S::paused || state == S::hidden)
        call(m_hooks.flushEntityCache);
    if (state != S::hidden)
        m_hiddenTimer.cancel();

    if (state == S::resumed) {
        call(m_hooks.invalidateTodayAnchor);
        if (!ask(m_hooks.isAuthenticated))
            return;
        call(m_hooks.refreshSessionIfNeeded);
        if (m_sync)
            toolkit::async::runDetached(m_sync->resume(), QStringLiteral("[SyncService] Resume"));
        if (m_realtime)
            m_realtime->resume();
        call(m_hooks.applyDueCountForced);
        call(m_hooks.refreshWeather);
        call(m_hooks.refreshCurrentUser);
    } else if (state == S::paused) {
        if (ask(m_hooks.isSignedIn))
            call(m_hooks.flushInteractionLogger);
        pauseServices();
    } else if (state == S::hidden && !m_hiddenTimer.isActive()) {
        m_hiddenTimer.start(kHiddenPause, [this] {
            if (!ask(m_hooks.isSignedIn))
                return;
            call(m_hooks.flushInteractionLogger);
            pauseServices();
        });
    }
}

ResumeOverdueAlerts::ResumeOverdueAlerts(std::function<bool()> isMounted,
                                         std::function<bool()> tasksLoaded, SyncService *sync)
    : m_isMounted(std::move(isMounted)), m_tasksLoaded(std::move(tasksLoaded)), m_sync(sync)
{
}

void ResumeOverdueAlerts::onStateChanged(LifecycleState state)
{
    if (state != LifecycleState::resumed)
        return;
    m_timer.start(kDelay, [this] {
        if (!m_sync || !ask(m_isMounted) || !ask(m_tasksLoaded))
            return;
        toolkit::async::runDetached(m_sync->runOverdueAlerts(),
                                    QStringLiteral("[SyncService] Overdue alerts after resume"));
    });
}

// ---- due count --------------------------------------------------------------------------

DueCountHandOff::DueCountHandOff(DueCountHooks hooks, BadgeSink *badge)
    : m_hooks(std::move(hooks)), m_badge(badge)
{
}

QString DueCountHandOff::tooltipText(const QString &status, int count)
{
    if (count < 1)
        return status;
    return status + QStringLiteral(", ") + QString::number(count) + QStringLiteral(" due");
}

void DueCountHandOff::apply()
{
    hand(false);
}

void DueCountHandOff::applyForced()
{
    hand(true);
}

void DueCountHandOff::clear()
{
    if (m_badge)
        m_badge->setBadge(0);
    if (std::exchange(m_last, 0) != 0 && m_hooks.setTooltip)
        m_hooks.setTooltip(m_hooks.trayStatusText ? m_hooks.trayStatusText() : QString());
}

void DueCountHandOff::hand(bool forced)
{
    if (m_hooks.isMounted && !m_hooks.isMounted())
        return;
    const int count = m_hooks.todayCount ? m_hooks.todayCount() : 0;
    if (!ask(m_hooks.isAuthenticated))
        return;
    if (m_badge) {
        if (forced)
            m_badge->forgetDelivered();
        m_badge->setBadge(count);
    }
    const int previous = std::exchange(m_last, count);
    if (previous != count && m_hooks.setTooltip) {
        const QString status = m_hooks.trayStatusText ? m_hooks.trayStatusText() : QString();
        m_hooks.setTooltip(tooltipText(status, count));
    }
}

// ---- "Sync now" -------------------------------------------------------------------------

SyncNowControl::SyncNowControl(SyncService &sync) : m_sync(sync), m_turning(sync.isSyncing())
{
    m_subscription = m_sync.isSyncingChanges().listen([this](bool syncing) {
        if (syncing == m_turning)
            return;
        m_turning = syncing;
        if (m_callback)
            m_callback(syncing);
    });
}

void SyncNowControl::press()
{
    toolkit::async::runDetached(m_sync.requestSync(true), QStringLiteral("[SyncService] Sync now"));
}

void SyncNowControl::onTurningChanged(std::function<void(bool)> callback)
{
    m_callback = std::move(callback);
    if (m_callback)
        m_callback(m_turning);
}

// ---- Qt source --------------------------------------------------------------------------

QtLifecycleSource::QtLifecycleSource(QObject *window, std::function<void(LifecycleState)> onState,
                                     QObject *parent)
    : QObject(parent), m_window(window), m_onState(std::move(onState))
{
    if (m_window)
        m_window->installEventFilter(this);
    QCoreApplication *app = QCoreApplication::instance();
    // The signal belongs to the GUI application; a console instance has no lifecycle to report.
    if (app && app->metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)") >= 0)
        QObject::connect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
                         SLOT(onApplicationStateChanged(Qt::ApplicationState)));
}

std::optional<LifecycleState> QtLifecycleSource::fromApplicationState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return LifecycleState::resumed;
    case Qt::ApplicationInactive:
        return LifecycleState::inactive;
    case Qt::ApplicationHidden:
        return LifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return LifecycleState::paused;
    }
    return std::nullopt;
}

void QtLifecycleSource::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (const std::optional<LifecycleState> mapped = fromApplicationState(state))
        report(*mapped);
}

bool QtLifecycleSource::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Hide)
            report(LifecycleState::hidden);
        else if (event->type() == QEvent::Show)
            report(LifecycleState::resumed);
        else if (event->type() == QEvent::Destroy)
            report(LifecycleState::detached);
    }
    return QObject::eventFilter(watched, event);
}

void QtLifecycleSource::report(LifecycleState state)
{
    // Focus changes repeat states; observers act on transitions only.
    if (m_last == state)
        return;
    m_last = state;
    if (m_onState)
        m_onState(state);
}

} // namespace core::sync
