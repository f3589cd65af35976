#include "app/shell/app_root.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/theme_controller.h"
#include "app/core/services/timezone_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/google_sign_in.h"
#include "app/features/auth/state/session_bridge.h"
#include "app/features/auth/state/session_wiring.h"
#include "app/features/desktop/state/desktop_services.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/desktop/state/tray_tooltip.h"
#include "app/features/panels/state/panel_actions.h"
#include "app/features/panels/ui/open_note.h"
#include "app/features/quick_add/ui/capture_bar.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/navigation/navigation_module.h"
#include "app/shell/page_wrapper.h"
#include "app/shell/route_frame_host.h"
#include "app/shell/route_anchor.h"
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

// The badge as the due-count hand-off sees it; sends are not awaited.
class BadgeServiceSink final : public core::sync::BadgeSink {
public:
    explicit BadgeServiceSink(desktop::BadgeService &badge) : m_badge(badge) {}
    void setBadge(int count) override
    {
        toolkit::async::runDetached(m_badge.setBadge(count), QStringLiteral("[BadgeService] setBadge"));
    }
    void forgetDelivered() override { m_badge.forgetApplied(); }

private:
    desktop::BadgeService &m_badge;
};

// Raises a request counter by one; the value before.
int bumpTrigger(ts::Container &container, const ts::NotifierUnit<desktop::RequestCounter> &unit)
{
    const int previous = container.read(unit);
    container.notifier(unit).request();
    return previous;
}

bool setFlag(ts::Container &container, const ts::NotifierUnit<desktop::FlagNotifier> &unit)
{
    container.notifier(unit).set(true);
    return true;
}

// Logs what a step threw instead of letting it reach the build.
template<typename F>
void stepLogged(const QString &step, F &&run)
{
    try {
        run();
    } catch (...) {
        appLog(QString::fromLatin1(kRootTag) + step + QStringLiteral(" failed (continuing): ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

} // namespace

AppRoot::AppRoot(ts::Container &container, RootServices rootServices, QWidget *parent)
    : QWidget(parent), m_container(container), m_services(std::move(rootServices)),
      m_badge(m_services.messenger), m_links(m_services.messenger), m_watch(container)
{
    setObjectName(QStringLiteral("appRoot"));
    setWindowTitle(QStringLiteral("Varnoset"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The theme follows the mode at once, without a transition.
    m_theme = std::make_unique<theme::ThemeController>(container);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_wrapper = new PageWrapper(container, this);
    layout->addWidget(m_wrapper);
    m_router = m_services.makeRouter ? m_services.makeRouter(m_wrapper) : navigation::appRouter(container);
    m_frames = new RouteFrameHost(container, m_router, m_services.windows, m_wrapper);
    m_wrapper->setPages(m_frames);
    publishNavigator();

    m_badgeSink = std::make_unique<BadgeServiceSink>(m_badge);
    core::sync::DueCountHooks hooks;
    hooks.isMounted = [guard = m_lifetime.guard()] { return guard.alive(); };
    hooks.todayCount = [&container] {
        try {
            return container.read(task_views::todayCountProvider);
        } catch (...) {
            appLog(QString::fromLatin1(kRootTag) + QStringLiteral("today's count failed: ")
                   + toolkit::async::describeException(std::current_exception()));
            return 0;
        }
    };
    hooks.isAuthenticated = [&container] {
        return container.read(auth::authStateProvider).status == AuthStatus::authenticated;
    };
    hooks.trayStatusText = [this] { return trayStatus(); };
    hooks.setTooltip = [this](const QString &text) {
        if (m_services.tray)
            toolkit::async::runDetached(m_services.tray->setTooltip(text),
                                        QStringLiteral("[TrayService] setTooltip"));
    };
    m_dueCount = std::make_unique<core::sync::DueCountHandOff>(std::move(hooks), m_badgeSink.get());

    // The capture bar opens behind the composer seam.
    ts::Container *state = &container;
    container.notifier(add_buttons::composerOpenerProvider)
        .set([state](QWidget *context, add_buttons::ComposerPreset preset) {
            return quick_add_ui::CaptureBar::openUntilClosed(context, state, std::move(preset));
        });

    // The effect units are watched only to keep them alive while the root lives.
    const auto ignoreError = [](const std::exception_ptr &error) {
        appLog(QString::fromLatin1(kRootTag) + QStringLiteral("effect failed: ")
               + toolkit::async::describeException(error));
    };
    m_watch.on(services::timezoneSyncEffectProvider, [](const auto &) {});
    m_watch.on(core::sync::syncServiceEffectProvider, [](const auto &) {}, ignoreError);
    m_watch.on(core::sync::realtimeServiceEffectProvider, [](const auto &) {}, ignoreError);

    m_watch.onChange(auth::authStateProvider,
                     [this](const AuthState *previous, const AuthState &next) {
                         onAuthChanged(previous, next);
                     },
                     true);
    m_listeners.push_back(container.listen(
        task_views::todayCountProvider,
        [this](const int *previous, const int &next) {
            if (previous && *previous != next)
                m_dueCount->apply();
        },
        [](const std::exception_ptr &error) {
            appLog(QString::fromLatin1(kRootTag) + QStringLiteral("today's count failed: ")
                   + toolkit::async::describeException(error));
        },
        false));
    m_watch.onChange(
        desktop::completionSoundsProvider,
        [](const bool *, const bool &enabled) {
            if (desktop::AudioService *audio = desktop::AudioService::current())
                audio->setEnabled(enabled);
        },
        true);
    m_watch.onChange(desktop::systemTrayEnabledProvider,
                     [this](const bool *previous, const bool &next) {
                         onTrayEnabledChanged(previous, next);
                     });
    m_watch.onChange(desktop::quickAddTaskTriggerProvider,
                     [this](const int *previous, const int &next) {
                         onQuickAddTrigger(previous, next);
                     });
    rootStateInit();
}

AppRoot::~AppRoot()
{
    // Its events would reach the lifecycle handling after that is gone.
    delete m_lifecycleSource.data();
    m_lifetime.end();
    m_watch.clear();
    m_listeners.clear();
    m_streams.clear();
    m_completedSyncs = {};
}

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
    ts::Container *container = &m_container;
    navigator.openTask = [container, router](const QString &taskId) {
        if (panels::canShowDetailPanel(*container))
            panels::openTaskInDetailPanel(*container, taskId);
        else if (router)
            router->push(QStringLiteral("/tasks/") + taskId);
    };
    navigator.openNote = [container](const QString &noteId) { panels::openNote(*container, noteId); };
    navigator.closeAssistant = [container] {
        (void)container->read(panels::panelLayoutCoordinatorProvider);
        container->notifier(panels::panelLayoutCoordinatorProvider).closeAssistant();
    };
    m_container.notifier(entities::entityNavigatorProvider).set(std::move(navigator));
}

void AppRoot::rootStateInit()
{
    stepLogged(QStringLiteral("lifecycle observer"), [this] {
        core::sync::LifecycleHooks hooks;
        hooks.applyDueCountForced = [this] { refreshBadgeAndTooltip(); };
        m_lifecycle = auth::makeSessionLifecycle(m_container, std::move(hooks));
        core::sync::AppLifecycle *lifecycle = m_lifecycle.get();
        m_lifecycleSource = new core::sync::QtLifecycleSource(
            this, [lifecycle](core::sync::LifecycleState state) { lifecycle->onStateChanged(state); },
            this);
    });
    if (desktop::QuickCaptureService *capture = m_services.quickCapture) {
        desktop::QuickCaptureService::Callbacks callbacks;
        callbacks.quickAddTray = [this] { quickAddIfSignedIn(); };
        callbacks.quickAddHotkey = [this] { quickAddIfSignedIn(); };
        callbacks.scratchPad = [this] {
            if (!auth::isSignedIn(m_container.read(auth::authStateProvider)))
                return;
            // A second press while the window is in front puts it away.
            if (window()->isVisible() && window()->isActiveWindow()) {
                window()->showMinimized();
                return;
            }
            // No scratch-pad window here: the window comes forward with its in-window panel.
            showMainWindow();
            refreshBadgeAndTooltip();
            setFlag(m_container, desktop::scratchPadVisibilityProvider);
            bumpTrigger(m_container, desktop::scratchPadFocusRequestProvider);
        };
        callbacks.showApp = [this] { refreshBadgeAndTooltip(); };
        callbacks.quit = m_services.quit;
        capture->setCallbacks(std::move(callbacks));
        capture->setShowMainWindow([this] { showMainWindow(); });
    }
    if (m_services.messenger)
        stepLogged(QStringLiteral("session bridge"), [this] {
            m_authBridge = auth::installPrimaryAuthBridge(m_services.messenger, m_container);
        });
    stepLogged(QStringLiteral("completed syncs"), [this] {
        m_listeners.push_back(m_container.listen(
            core::sync::syncServiceProvider,
            [this](const std::shared_ptr<core::sync::SyncService> *,
                   const std::shared_ptr<core::sync::SyncService> &sync) {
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
    if (!std::exchange(m_firstShow, false))
        return;
    QTimer::singleShot(0, this, [this] { runAfterFirstFrame(); });
}

void AppRoot::runAfterFirstFrame()
{
    m_afterFirstFrame = true;
    wireTray();
    if (auth::isSignedIn(m_container.read(auth::authStateProvider)))
        refreshBadgeAndTooltip();
    else
        toolkit::async::runDetached(m_badge.setBadge(0), QStringLiteral("[BadgeService] setBadge"));
    // Its check does nothing on Linux: the controller stays idle.
    stepLogged(QStringLiteral("update check"),
               [this] { (void)m_container.notifier(desktop::updateControllerProvider); });
    toolkit::async::runDetached(m_links.start([this, guard = m_lifetime.guard()](const desktop::LaunchLink &link) {
        if (guard)
            handleLink(link);
    }),
                                QStringLiteral("DeepLinkService"));
}

void AppRoot::wireTray()
{
    // Quietly without the services: the tray is a convenience.
    try {
        const auto connectivity = m_container.read(core::sync::connectivityServiceProvider);
        const auto queue = m_container.read(core::sync::offlineQueueServiceProvider);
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
    return desktop::trayStatusText(m_connectivity == core::sync::ConnectivityStatus::offline,
                                   m_queued);
}

void AppRoot::applySyncStateToTray()
{
    if (!m_services.tray)
        return;
    const QString text =
        core::sync::DueCountHandOff::tooltipText(trayStatus(), m_dueCount->lastDueCount());
    toolkit::async::runDetached(m_services.tray->setTooltip(text),
                                QStringLiteral("[TrayService] setTooltip"));
}

void AppRoot::refreshBadgeAndTooltip()
{
    m_dueCount->applyForced();
}

void AppRoot::onAuthChanged(const AuthState *previous, const AuthState &next)
{
    const bool wasAuthenticated = previous && previous->status == AuthStatus::authenticated;
    if (next.status == AuthStatus::authenticated && !wasAuthenticated) {
        refreshBadgeAndTooltip();
        toolkit::async::runDetached(
            m_container.notifier(auth::authStateProvider).refreshCurrentUser(3),
            QStringLiteral("[AuthStateNotifier] current-user refresh"));
    } else if (wasAuthenticated && next.status != AuthStatus::authenticated) {
        // The next user must never see this user's count.
        m_dueCount->clear();
    }
}

void AppRoot::onTrayEnabledChanged(const bool *previous, bool next)
{
    if (previous && *previous == next)
        return;
    if (m_services.setCloseToTray)
        m_services.setCloseToTray(next);
    toolkit::async::runDetached(switchTray(next), QStringLiteral("[TrayService] switch"));
}

QCoro::Task<> AppRoot::switchTray(bool enabled)
{
    if (!m_services.quickCapture)
        co_return;
    const auto guard = m_lifetime.guard();
    QCoro::Task<> switching = m_services.quickCapture->applyTray(enabled);
    co_await std::move(switching);
    if (guard && enabled)
        applySyncStateToTray();
}

void AppRoot::quickAddIfSignedIn()
{
    if (auth::isSignedIn(m_container.read(auth::authStateProvider)))
        bumpTrigger(m_container, desktop::quickAddTaskTriggerProvider);
}

void AppRoot::onQuickAddTrigger(const int *previous, int next)
{
    if ((previous && *previous == next) || next < 1)
        return;
    if (!auth::isSignedIn(m_container.read(auth::authStateProvider)))
        return;
    // After the next frame, from the page then on screen.
    QTimer::singleShot(0, this, [this] { openQuickAdd(); });
}

void AppRoot::openQuickAdd()
{
    QWidget *context = m_router ? m_router->currentPage() : nullptr;
    if (!context)
        return;
    // The seam opens one composer at a time.
    toolkit::async::runDetached(add_buttons::showComposer(context, m_container,
                                                          composerPresetFor(m_router->location())),
                                QStringLiteral("[QuickAdd] composer"));
}

void AppRoot::showMainWindow()
{
    QWidget *top = window();
    if (top->isMinimized())
        top->showNormal();
    top->show();
    top->raise();
    top->activateWindow();
}

void AppRoot::handleLink(const desktop::LaunchLink &link)
{
    if (const auto *task = std::get_if<desktop::TaskLink>(&link)) {
        if (m_router)
            m_router->push(QStringLiteral("/tasks/") + task->taskId);
    } else if (const auto *signIn = std::get_if<desktop::SignInCallbackLink>(&link)) {
        ts::Container *container = &m_container;
        services::ErrorToast toast = [container](const QString &text,
                                                 std::chrono::milliseconds duration) {
            feedback::showErrorToast(*container, text, {}, duration);
        };
        toolkit::async::runDetached(
            auth::completeSignInLink(m_container, this, std::move(toast), signIn->code, signIn->state),
            QStringLiteral("[GoogleSignIn] completion link"));
    } else if (const auto *error = std::get_if<desktop::SignInErrorLink>(&link)) {
        auth::handleGoogleSignInCallback(m_container, error->error);
    } else {
        appLog(QStringLiteral("DeepLinkService: calendar callback ignored: Google Calendar is not "
                              "connected in this build"));
    }
}

} // namespace shell
