#include "app/features/window_setup/state/prepare_main_window.h"

#include "app/features/window_setup/state/window_bounds.h"

namespace window_setup {

platform::WindowOptions mainWindowOptions()
{
    platform::WindowOptions options;
    options.minimumSize = kMinimumWindowSize;
    options.hiddenTitleBar = true;
    return options;
}

QCoro::Task<> prepareMainWindow(MainWindowEnvironment environment, bool startHidden)
{
    platform::WindowManager &windows = *environment.windows;
    // The caption buttons are our own, drawn in the title bar.
    co_await windows.setTitleBarHidden(true);
    co_await windows.setResizable(true);
    co_await windows.setMaximizable(true);
    co_await windows.setClosable(true);
    MainWindowEnvironment forRestore = environment;
    co_await restoreWindowBounds(std::move(forRestore));
    // The close button only raises the close event; the main-window listener decides.
    co_await windows.setPreventClose(true);
    if (startHidden) {
        co_await windows.hide();
        co_return;
    }
    const bool minimized = co_await windows.isMinimized();
    if (minimized)
        co_await windows.restore();
    co_await windows.show();
    co_await windows.focus();
}

} // namespace window_setup
