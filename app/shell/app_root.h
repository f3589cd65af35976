#pragma once
// The main window's root: the router inside the page wrapper, the theme, the effect units that
// run the realtime stream, sync and the time-zone sync while signed in, and the application-wide
// reactions: the badge and tray tooltip, the tray switch, quick add from the tray or a hotkey
// (the root publishes the capture bar behind the composer seam; in the shell Q and Ctrl+N open
// it too), the navigator that opens items (tasks and notes beside the page where the detail panel
// fits), launch links, the lifecycle observer, and the update banner and forced-update screen as
// the window's top-most layer.

#include "app/core/sync/app_lifecycle.h"
#include "app/core/sync/connectivity_service.h"
#include "app/models/auth.h"
#include "app/components/add_buttons/state/composer_preset.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/async/stream.h"
#include "toolkit/router/router.h"
#include "toolkit/state/state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace auth {
class AuthBridgePrimary;
}
namespace desktop {
class BadgeService;
class DeepLinkService;
class QuickCaptureService;
class TrayService;
}
namespace reminders {
class NotificationHandling;
}
namespace platform {
class WindowManager;
}
namespace toolkit::engine {
class BinaryMessenger;
}
namespace theme {
class ThemeController;
}

namespace shell {

class PageWrapper;
class RouteFrameHost;

// What the root reaches of the window that mounts it; unset parts are skipped.
struct RootServices {
    // The host's channels: the badge, launch links and the session bridge.
    toolkit::engine::BinaryMessenger *messenger = nullptr;
    desktop::TrayService *tray = nullptr;
    desktop::QuickCaptureService *quickCapture = nullptr;
    // The main window's close handler: close to the tray or quit.
    std::function<void(bool closeToTray)> setCloseToTray;
    std::function<void()> quit;
    // Builds the router under the page wrapper; unset: the application's router with its redirects.
    std::function<toolkit::router::Router *(QWidget *parent)> makeRouter;
    // The host's window without a system frame: our own title bars move and close it.
    platform::WindowManager *windows = nullptr;
};

class AppRoot final : public QWidget {
    Q_OBJECT
public:
    AppRoot(toolkit::state::Container &container, RootServices services, QWidget *parent = nullptr);
    ~AppRoot() override;

    [[nodiscard]] toolkit::router::Router *router() const { return m_router; }
    [[nodiscard]] RouteFrameHost *frames() const { return m_frames; }
    [[nodiscard]] desktop::BadgeService &badge() { return *m_badge; }
    [[nodiscard]] desktop::DeepLinkService &links() { return *m_links; }
    [[nodiscard]] bool afterFirstFrameRan() const { return m_afterFirstFrame; }
    // The updates' layer over the window; made at the first show.
    [[nodiscard]] QWidget *updateOverlay() const { return m_updateOverlay; }

    // Sign-in, the window shown from the tray: the count is sent even when unchanged.
    void refreshBadgeAndTooltip();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rootStateInit();
    void publishNavigator();
    void runAfterFirstFrame();
    void wireTray();
    void applySyncStateToTray();
    [[nodiscard]] QString trayStatus() const;
    void onAuthChanged(const models::AuthState *previous, const models::AuthState &next);
    void onTrayEnabledChanged(const bool *previous, bool next);
    void onQuickAddTrigger(const int *previous, int next);
    void openQuickAdd();
    void quickAddIfSignedIn();
    // Shown, restored and brought forward; a notification's activation token lets it come forward.
    void showMainWindow(const QString &activationToken = {});
    void startLinks();

    toolkit::state::Container &m_container;
    RootServices m_services;
    std::shared_ptr<desktop::BadgeService> m_badge;
    std::shared_ptr<desktop::DeepLinkService> m_links;
    std::unique_ptr<core::sync::BadgeSink> m_badgeSink;
    std::unique_ptr<core::sync::DueCountHandOff> m_dueCount;
    std::unique_ptr<theme::ThemeController> m_theme;
    PageWrapper *m_wrapper = nullptr;
    toolkit::router::Router *m_router = nullptr;
    RouteFrameHost *m_frames = nullptr;
    QPointer<QWidget> m_updateOverlay;
    std::shared_ptr<auth::AuthBridgePrimary> m_authBridge;
    std::unique_ptr<core::sync::AppLifecycle> m_lifecycle;
    QPointer<QObject> m_lifecycleSource;
    // Tray state: the last connection status and number of queued writes seen.
    core::sync::ConnectivityStatus m_connectivity = core::sync::ConnectivityStatus::unknown;
    int m_queued = 0;
    bool m_firstShow = true;
    bool m_afterFirstFrame = false;
    std::vector<toolkit::async::StreamSubscription> m_streams;
    toolkit::async::StreamSubscription m_completedSyncs;
    std::vector<toolkit::state::Subscription> m_listeners;
    std::shared_ptr<reminders::NotificationHandling> m_notifications;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

} // namespace shell
