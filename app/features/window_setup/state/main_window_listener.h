#pragma once
// The listener of the main window's events: it keeps the stored bounds and maximised flag up to
// date and decides what the close button does (hide to the tray, or quit).

#include "app/features/window_setup/state/main_window_environment.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace window_setup {

// Bounds are saved this long after the last move or resize.
inline constexpr std::chrono::milliseconds kBoundsSaveDelay{500};

class MainWindowListener final {
public:
    using QuitCallback = std::function<QCoro::Task<>()>;

    // `trayIconShown` answers whether a tray icon is really there to bring the window back;
    // none means there is none.
    explicit MainWindowListener(MainWindowEnvironment environment,
                                std::function<bool()> trayIconShown = {});
    ~MainWindowListener();
    MainWindowListener(const MainWindowListener &) = delete;
    MainWindowListener &operator=(const MainWindowListener &) = delete;

    // Sets close-to-tray to the flag; the first call also adds the listener to the window
    // manager.
    void install(bool closeToTray);
    [[nodiscard]] bool isRegistered() const { return m_listenerId != 0; }
    [[nodiscard]] bool closeToTray() const { return m_closeToTray; }
    [[nodiscard]] platform::WindowManager *windows() const { return m_environment.windows; }

    // The quit sequence, set by the root screen.
    void setQuitCallback(QuitCallback quit) { m_quit = std::move(quit); }

    void onWindowEvent(platform::WindowEvent event);

private:
    void scheduleBoundsSave();
    QCoro::Task<> closeRequested();

    MainWindowEnvironment m_environment;
    std::function<bool()> m_trayIconShown;
    bool m_closeToTray = true;
    QuitCallback m_quit;
    int m_listenerId = 0;
    toolkit::time::Timer m_pendingSave;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace window_setup
