#include "app/features/window_setup/state/main_window_listener.h"

#include "app/features/window_setup/state/window_bounds.h"
#include "toolkit/async/detached.h"

namespace window_setup {

MainWindowListener::MainWindowListener(MainWindowEnvironment environment,
                                       std::function<bool()> trayIconShown)
    : m_environment(std::move(environment)), m_trayIconShown(std::move(trayIconShown))
{
}

MainWindowListener::~MainWindowListener()
{
    m_lifetime.end();
    m_pendingSave.cancel();
    if (m_listenerId != 0 && platform::WindowManager::isLive(m_environment.windows))
        m_environment.windows->removeListener(m_listenerId);
}

void MainWindowListener::install(bool closeToTray)
{
    m_closeToTray = closeToTray;
    if (m_listenerId != 0)
        return;
    m_listenerId = m_environment.windows->addListener(
        [this](platform::WindowEvent event) { onWindowEvent(event); });
}

void MainWindowListener::onWindowEvent(platform::WindowEvent event)
{
    using platform::WindowEvent;
    switch (event) {
    case WindowEvent::maximize:
        saveMaximizedState(*m_environment.preferences, true);
        break;
    case WindowEvent::unmaximize:
        saveMaximizedState(*m_environment.preferences, false);
        scheduleBoundsSave();
        break;
    case WindowEvent::move:
    case WindowEvent::resize:
        scheduleBoundsSave();
        break;
    case WindowEvent::close:
        toolkit::async::runDetached(closeRequested(), QStringLiteral("MainWindowListener: close"));
        break;
    default:
        break;
    }
}

void MainWindowListener::scheduleBoundsSave()
{
    m_pendingSave.start(kBoundsSaveDelay, [this] {
        // The window may have gone with its engine while the save waited.
        if (!platform::WindowManager::isLive(m_environment.windows))
            return;
        toolkit::async::runDetached(saveWindowBounds(m_environment),
                                    QStringLiteral("MainWindowListener: bounds save"));
    });
}

QCoro::Task<> MainWindowListener::closeRequested()
{
    platform::WindowManager *windows = m_environment.windows;
    // Hidden to the tray only when an icon is there to bring the window back.
    const bool toTray = m_closeToTray && m_trayIconShown && m_trayIconShown();
    if (toTray) {
        co_await windows->hide();
        co_return;
    }
    if (!m_quit) {
        co_await windows->setPreventClose(false);
        co_await windows->destroy();
        co_return;
    }
    const QuitCallback quit = m_quit;
    co_await quit();
}

} // namespace window_setup
