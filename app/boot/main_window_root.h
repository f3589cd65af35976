#pragma once
// What the main window keeps while it lives, and the root widget that owns it: its widgets go
// first, then the services and the state container they watch.

#include "app/core/platform/launch_at_startup.h"
#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/features/auth/auth_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/window_setup/window_setup_module.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QWidget>

#include <memory>

namespace platform {
class WindowManager;
}
namespace toolkit::engine {
class BinaryMessenger;
class Engine;
}

namespace boot {

struct MainWindowRuntime {
    explicit MainWindowRuntime(toolkit::engine::BinaryMessenger *messenger);
    ~MainWindowRuntime();

    // First member, so it goes last.
    std::unique_ptr<toolkit::state::Container> container;
    std::shared_ptr<core::sync::ConnectivityService> connectivity;
    std::shared_ptr<core::sync::OfflineQueueService> offlineQueue;
    std::unique_ptr<desktop::NotificationService> notifications;
    desktop::AudioService audio;
    std::unique_ptr<desktop::HotkeyService> hotkeys;
    std::unique_ptr<desktop::TrayService> tray;
    std::unique_ptr<desktop::QuickCaptureService> quickCapture;
    platform::LaunchAtStartup launchAtStartup;
    toolkit::prefs::PreferenceStore *preferences = nullptr;
    bool trayEnabled = true;
    // The process's one listener of the main window, once the desktop services are up.
    window_setup::MainWindowListener *windowListener = nullptr;
    platform::WindowManager *windows = nullptr;
    // Set by the first quit request; a second one (tray and close at once) does nothing.
    bool quitting = false;
    auth::SessionWiring session;
};

class MainWindowRoot final : public QWidget {
    Q_OBJECT
public:
    MainWindowRoot(QWidget *parent, std::unique_ptr<MainWindowRuntime> runtime,
                   toolkit::engine::Engine *engine);
    ~MainWindowRoot() override;

    [[nodiscard]] MainWindowRuntime &runtime() const { return *m_runtime; }
    // Saves what is pending, then closes the window (the close button, the tray's "Quit",
    // SIGTERM).
    void quit();
    // Alive while the root is: the callbacks the process's listener, signals and services hold
    // outlive it.
    [[nodiscard]] toolkit::async::Lifetime::Guard lifetime() const { return m_lifetime.guard(); }

private:
    std::unique_ptr<MainWindowRuntime> m_runtime;
    toolkit::async::Lifetime m_lifetime;
};

// Puts the root into the engine's view (or a window of its own when there is none) and
// reports frames to the engine.
MainWindowRoot *mountMainWindowRoot(toolkit::engine::Engine *engine,
                                    std::unique_ptr<MainWindowRuntime> runtime);
// The root of the engine's main window, when mounted.
[[nodiscard]] MainWindowRoot *mainWindowRoot(toolkit::engine::Engine *engine);

} // namespace boot
