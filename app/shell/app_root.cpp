/*
 * Builds the window's root widget and connects the app's services to it. The constructor lays out
 * the wrapper, router and route frames, then sets up the due count and the listeners for sign-in,
 * today's count, the tray and quick add. Work that can wait runs once after the first show: the
 * tray state, the badge, the update check and the launch links. Connectivity and queue length are
 * kept in two members from which the tray state and its status line are made. Callbacks that may
 * outlast the widget hold a lifetime guard or a QPointer, and the destructor ends that lifetime
 * before it drops the subscriptions.
 */
#include "app/shell/app_root.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/theme_controller.h"
#include "app/core/platform/window_activation.h"
#include "app/core/services/timezone_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/auth_module.h"
#include "app/features/calendar/calendar_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/reminders/reminders_module.h"
#include "app/features/search/search_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/updates/updates_module.h"
#include "app/shell/page_wrapper.h"
#include "app/shell/route_frame_host.h"
#include "app/components/add_buttons/state/route_anchor.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace ts = toolkit::state;
using models::AuthState;
using models::AuthStatus;

namespace {

constexpr char kRootTag[] = "[AppRoot] ";

// Logs what a step threw instead of letting it reach the build.
template<typename F>
void stepLogged(const QString &step, F &&run)
{
    // The catch takes exceptions of any type, so a failed step is logged and the caller goes on
    // with its next one.
    try {
        run();
    } catch (...) {
        appLog(QString::fromLatin1(kRootTag) + step + QStringLiteral(" failed (continuing): ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

} // namespace

// The badge and link services read m_services and not the parameter, which has been moved from by
// then. Members are initialised in the order of their declaration, so m_services has to be
// declared ahead of both.
AppRoot::AppRoot(ts::Container &container, RootServices rootServices, QWidget *parent)
    : QWidget(parent), m_container(container), m_services(std::move(rootServices)),
      m_badge(desktop::makeBadgeService(m_services.messenger)),
      m_links(desktop::makeDeepLinkService(m_services.messenger)), m_watch(container)
{
    setObjectName(QStringLiteral("appRoot"));
    setWindowTitle(QStringLiteral("Varnoset"));
    // Child widgets inherit this locale unless they set their own, so dates and numbers formatted
    // with it do not follow the system's settings.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The theme follows the mode at once, without a transition.
    m_theme = std::make_unique<theme::ThemeController>(container);

    auto *layout = new QVBoxLayout(this);
    // Without this the style's default margins would leave a border around the pages.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_wrapper = new PageWrapper(container, this);
    layout->addWidget(m_wrapper);
    // A supplied factory receives the wrapper, which therefore has to exist first. Without a
    // factory the router comes from the container.
    m_router = m_services.makeRouter ? m_services.makeRouter(m_wrapper) : navigation::appRouter(container);
    m_frames = new RouteFrameHost(container, m_router, m_services.windows, m_wrapper);
    m_wrapper->setPages(m_frames);
    publishNavigator();

    m_badgeSink = desktop::makeBadgeSink(*m_badge);
    core::sync::DueCountHooks hooks;
    // Lets the hand-off ask whether the root is still there without going through this; the
    // destructor ends the lifetime behind the guard.
    hooks.isMounted = [guard = m_lifetime.guard()] { return guard.alive(); };
    hooks.todayCount = [&container] {
        try {
            // A count that throws is logged and read as 0, so the exception does not travel into
            // the hand-off.
            return task_views::todayCount(container);
        } catch (...) {
            appLog(QString::fromLatin1(kRootTag) + QStringLiteral("today's count failed: ")
                   + toolkit::async::describeException(std::current_exception()));
            return 0;
        }
    };
    hooks.isAuthenticated = [&container] {
        return auth::authState(container).status == AuthStatus::authenticated;
    };
    hooks.trayStatusText = [this] { return trayStatus(); };
    hooks.setTooltip = [this](const QString &text) {
        if (m_services.tray)
            desktop::setTrayTooltip(*m_services.tray, text);
    };
    // The hand-off gets a raw pointer to the sink, so the sink is made before it and must stay
    // alive for as long as the hand-off uses it.
    m_dueCount = std::make_unique<core::sync::DueCountHandOff>(std::move(hooks), m_badgeSink.get());

    // The capture bar opens behind the composer seam.
    quick_add::publishCaptureBar(container);
    // Today's note searches its "@" through the published mention search.
    search::publishMentionSearch(container);

    // The effect units are watched only to keep them alive while the root lives.
    const auto ignoreError = [](const std::exception_ptr &error) {
        appLog(QString::fromLatin1(kRootTag) + QStringLiteral("effect failed: ")
               + toolkit::async::describeException(error));
    };
    m_watch.on(services::timezoneSyncEffectProvider, [](const auto &) {});
    m_watch.on(core::sync::syncServiceEffectProvider, [](const auto &) {}, ignoreError);
    m_watch.on(core::sync::realtimeServiceEffectProvider, [](const auto &) {}, ignoreError);

    auth::onAuthStateChange(
        m_watch, [this](const AuthState *previous, const AuthState &next) { onAuthChanged(previous, next); },
        true);
    m_listeners.push_back(task_views::listenTodayCount(
        container,
        [this](const int *previous, const int &next) {
            // Without a previous value there is no change to pass on. Going from 3 to 3 does
            // nothing, from 3 to 4 applies the new count.
            if (previous && *previous != next)
                m_dueCount->apply();
        },
        [](const std::exception_ptr &error) {
            appLog(QString::fromLatin1(kRootTag) + QStringLiteral("today's count failed: ")
                   + toolkit::async::describeException(error));
        }));
    desktop::followCompletionSounds(m_watch);
    desktop::onSystemTrayChange(m_watch, [this](const bool *previous, const bool &next) {
        onTrayEnabledChanged(previous, next);
    });
    desktop::onQuickAddRequest(m_watch, [this](const int *previous, const int &next) {
        onQuickAddTrigger(previous, next);
    });
    // Comes last because the handlers installed there use m_dueCount, which has to exist before
    // any of them runs.
    rootStateInit();
}

// Deleting a null pointer does nothing, so the two deletes also hold when the root was never shown
// or the lifecycle step failed.
AppRoot::~AppRoot()
{
    // It lies over the window, which may outlive the root.
    delete m_updateOverlay.data();
    // Its events would reach the lifecycle handling after that is gone.
    delete m_lifecycleSource.data();
    // The lifetime ends before the subscriptions are dropped, so a guarded callback that arrives
    // in between finds its guard ended and leaves the members alone.
    m_lifetime.end();
    m_watch.clear();
    m_listeners.clear();
    m_streams.clear();
    m_completedSyncs = {};
}

// The navigator is stored in the container and may be called after the router is gone. Its
// functions hold a QPointer for that reason: push and go then do nothing, and location returns an
// empty string.
void AppRoot::publishNavigator()
{
    // Cards, results and menus outside the pages open their routes through it.
    const QPointer<toolkit::router::Router> router = m_router;
    entities::EntityNavigator navigator;
    navigator.push = [router](const QString &location) {
        if (router)
            router->push(location);
    };
    navigator.go = [router](const QString &location) {
        if (router)
            router->go(location);
    };
    navigator.location = [router] { return router ? router->location() : QString(); };
    // Tasks and notes open beside the page while the detail panel fits there.
    panels::addPanelNavigation(m_container, navigator);
    // Published after addPanelNavigation has had the navigator, since it is moved away here and a
    // later change to the local one would not reach the provider.
    m_container.notifier(entities::entityNavigatorProvider).set(std::move(navigator));
}

// The steps under stepLogged stand apart: if the lifecycle observer throws, quick capture, the
// session bridge and the completed syncs are still set up.
void AppRoot::rootStateInit()
{
    stepLogged(QStringLiteral("lifecycle observer"), [this] {
        core::sync::LifecycleHooks hooks;
        hooks.applyDueCountForced = [this] { refreshBadgeAndTooltip(); };
        m_lifecycle = auth::sessionLifecycle(m_container, std::move(hooks));
        // The source calls through this raw pointer while m_lifecycle holds the object. The
        // destructor body deletes the source first, and members are destroyed only after that
        // body.
        core::sync::AppLifecycle *lifecycle = m_lifecycle.get();
        m_lifecycleSource = new core::sync::QtLifecycleSource(
            this, [lifecycle](core::sync::LifecycleState state) { lifecycle->onStateChanged(state); },
            this);
    });
    // The service is optional; without it no tray or hotkey handlers are connected.
    if (desktop::QuickCaptureService *capture = m_services.quickCapture) {
        desktop::QuickCaptureHandlers callbacks;
        callbacks.quickAddTray = [this] { quickAddIfSignedIn(); };
        callbacks.quickAddHotkey = [this] { quickAddIfSignedIn(); };
        callbacks.scratchPad = [this] {
            if (!auth::signedIn(m_container))
                return;
            // A second press while the window is in front puts it away.
            if (window()->isVisible() && window()->isActiveWindow()) {
                window()->showMinimized();
                return;
            }
            // No scratch-pad window here: the window comes forward with its in-window panel.
            showMainWindow();
            refreshBadgeAndTooltip();
            desktop::showScratchPad(m_container);
        };
        callbacks.showApp = [this] { refreshBadgeAndTooltip(); };
        callbacks.quit = m_services.quit;
        callbacks.showMainWindow = [this] { showMainWindow(); };
        desktop::connectQuickCapture(*capture, std::move(callbacks));
    }
    if (m_services.messenger)
        stepLogged(QStringLiteral("session bridge"), [this] {
            m_authBridge = auth::installSessionBridge(m_services.messenger, m_container);
        });
    stepLogged(QStringLiteral("completed syncs"), [this] {
        // Listens to the provider and not to one service, so that a replacement service is
        // followed as well.
        m_listeners.push_back(m_container.listen(
            core::sync::syncServiceProvider,
            [this](const std::shared_ptr<core::sync::SyncService> *,
                   const std::shared_ptr<core::sync::SyncService> &sync) {
                // Drops the subscription to the former service before taking a new one, so a sync
                // there no longer applies the count. A null service leaves no subscription.
                m_completedSyncs = {};
                if (sync)
                    m_completedSyncs = sync->completedSyncChanges().listen(
                        [this](int) { m_dueCount->apply(); });
            },
            [](const std::exception_ptr &) {}, true));
    });
}

void AppRoot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again whenever a hidden window is shown, as when it returns from the
    // tray. The exchange reads and clears the flag in one step, so what follows runs for the first
    // show only.
    if (!std::exchange(m_firstShow, false))
        return;
    // The last layer of the window, over the routes and every other overlay.
    stepLogged(QStringLiteral("update overlay"), [this] {
        m_updateOverlay = updates::addUpdateOverlay(m_container, window(), m_services.quit, m_services.messenger);
    });
    // A zero timer fires once control is back in the event loop, so this work does not hold up the
    // show event. With this as its context, the call is dropped if the root is destroyed before
    // then.
    QTimer::singleShot(0, this, [this] { runAfterFirstFrame(); });
}

void AppRoot::runAfterFirstFrame()
{
    m_afterFirstFrame = true;
    // Comes before the badge refresh because it fills m_connectivity and m_queued, from which
    // trayStatus makes the text for the due-count hooks.
    wireTray();
    // Signed out, 0 goes straight to the sink and no count is asked for.
    if (auth::signedIn(m_container))
        refreshBadgeAndTooltip();
    else
        m_badgeSink->setBadge(0);
    stepLogged(QStringLiteral("update check"), [this] { updates::startUpdateController(m_container); });
    startLinks();
}

void AppRoot::wireTray()
{
    // Quietly without the services: the tray is a convenience.
    try {
        // Both services are read before any member changes. If either read throws, the
        // connectivity and queue length keep their values and no listener is added.
        const auto connectivity = m_container.read(core::sync::connectivityServiceProvider);
        const auto queue = m_container.read(core::sync::offlineQueueServiceProvider);
        // The current values are taken first so that the tray shows a state at once and does not
        // wait for the first change.
        m_connectivity = connectivity->status();
        m_queued = int(queue->operations().size());
        applySyncStateToTray();
        m_streams.push_back(connectivity->changes().listen([this](core::sync::ConnectivityStatus status) {
            m_connectivity = status;
            applySyncStateToTray();
        }));
        m_streams.push_back(queue->changes().listen(
            [this](const QList<core::sync::QueuedOperation> &operations) {
                m_queued = int(operations.size());
                applySyncStateToTray();
            }));
    } catch (...) {
    }
}

QString AppRoot::trayStatus() const
{
    // Only the offline status counts as offline; any other status is passed on as false.
    return desktop::trayStatusLine(m_connectivity == core::sync::ConnectivityStatus::offline,
                                   m_queued);
}

void AppRoot::applySyncStateToTray()
{
    if (!m_services.tray)
        return;
    // Uses the hand-off's last due count, so a change in connectivity or in the queue does not
    // call for today's count here.
    desktop::showTraySyncState(*m_services.tray, m_connectivity == core::sync::ConnectivityStatus::offline, m_queued,
                               core::sync::DueCountHandOff::tooltipText(trayStatus(), m_dueCount->lastDueCount()));
}

void AppRoot::refreshBadgeAndTooltip()
{
    // Sign-in, the first frame, the lifecycle hook and the quick-capture handlers come this way,
    // while a changed count or a completed sync calls apply directly.
    m_dueCount->applyForced();
}

void AppRoot::onAuthChanged(const AuthState *previous, const AuthState &next)
{
    // No previous state counts as signed out, so a first report of authenticated does the sign-in
    // work. A change between two authenticated states, such as new user details, matches neither
    // branch.
    const bool wasAuthenticated = previous && previous->status == AuthStatus::authenticated;
    if (next.status == AuthStatus::authenticated && !wasAuthenticated) {
        refreshBadgeAndTooltip();
        auth::refreshCurrentUser(m_container);
    } else if (wasAuthenticated && next.status != AuthStatus::authenticated) {
        // The next user must never see this user's count.
        m_dueCount->clear();
    }
}

void AppRoot::onTrayEnabledChanged(const bool *previous, bool next)
{
    // A first call has no previous value and goes through, so the setting also takes effect at the
    // start.
    if (previous && *previous == next)
        return;
    if (m_services.setCloseToTray)
        m_services.setCloseToTray(next);
    if (!m_services.quickCapture)
        return;
    // The callback tests the guard before it touches a member, as the root may be gone by then.
    // When the tray is being turned off there is no sync state to show.
    desktop::applyTray(*m_services.quickCapture, next, [this, guard = m_lifetime.guard(), next] {
        if (guard && next)
            applySyncStateToTray();
    });
}

void AppRoot::quickAddIfSignedIn()
{
    // Only asks for quick add; onQuickAddTrigger is the place that goes on to open the composer.
    if (auth::signedIn(m_container))
        desktop::requestQuickAdd(m_container);
}

void AppRoot::onQuickAddTrigger(const int *previous, int next)
{
    // Opens on a new value of at least 1: from 1 to 2 opens, from 2 to 2 does not, and a drop to 0
    // is ignored. A first report of 1 opens as well.
    if ((previous && *previous == next) || next < 1)
        return;
    // Tested here too, so a request that did not pass through quickAddIfSignedIn is also ignored
    // while signed out.
    if (!auth::signedIn(m_container))
        return;
    // After the next frame, from the page then on screen.
    QTimer::singleShot(0, this, [this] { openQuickAdd(); });
}

void AppRoot::openQuickAdd()
{
    // The page is looked up now and not when the request came, since it may have changed in
    // between. With no router or no page the request is dropped.
    QWidget *context = m_router ? m_router->currentPage() : nullptr;
    if (!context)
        return;
    // The seam opens one composer at a time.
    toolkit::async::runDetached(add_buttons::showComposer(context, m_container,
                                                          add_buttons::composerPresetFor(m_router->location())),
                                QStringLiteral("[QuickAdd] composer"));
}

void AppRoot::showMainWindow(const QString &activationToken)
{
    QWidget *top = window();
    // Only a minimised window takes showNormal, which would also undo a maximised or full-screen
    // state; otherwise show keeps the window as it was.
    if (top->isMinimized())
        top->showNormal();
    top->show();
    // A hotkey's press came on another X connection: its time lets the window come forward.
    const quint32 pressTime = m_services.quickCapture ? desktop::hotkeyActivationTime(*m_services.quickCapture) : 0;
    // Comes after the window is shown, because windowHandle returns null until the native window
    // exists. Without a quick-capture service the press time is 0.
    platform::activateWindow(top->windowHandle(), pressTime, activationToken);
}

void AppRoot::startLinks()
{
    // The handlers run only while the root is there.
    const auto guard = m_lifetime.guard();
    desktop::LaunchLinkHandlers handlers;
    handlers.task = [this, guard](const QString &taskId) {
        // The guard is tested first, since m_router can be read only while the root exists.
        if (!guard || !m_router)
            return;
        // A link opened from elsewhere is meant to be seen: the window comes forward first.
        showMainWindow();
        // An id of 42 opens /tasks/42.
        m_router->push(QStringLiteral("/tasks/") + taskId);
    };
    handlers.signIn = [this, guard](const QString &code, const QString &state) {
        if (guard)
            auth::completeSignInFromLink(m_container, this, code, state);
    };
    handlers.signInError = [this, guard](const QString &error) {
        if (guard)
            auth::failSignInFromLink(m_container, error);
    };
    handlers.calendar = [this, guard](const QString &code, const QString &state) {
        calendar::completeGoogleCalendarConnect(m_container, guard, code, state);
    };
    desktop::startLaunchLinks(*m_links, std::move(handlers));
    // The result is kept in a member, and the token from the click goes through showMainWindow to
    // the window's activation.
    m_notifications = reminders::startNotificationHandling(
        m_container, [this, guard](const QString &route, const QString &activationToken) {
            if (!guard || !m_router)
                return;
            // The window may be hidden in the tray or minimised: what was clicked is meant to be seen.
            showMainWindow(activationToken);
            m_router->replace(route);
        });
}

} // namespace shell
