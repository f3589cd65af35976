#pragma once
// The main window's set-up once the engine can show it: our own title bar, resizable,
// maximisable and closable, the stored bounds, close requests handed to the application, then
// shown (or kept hidden in the tray).

#include "app/core/platform/window_manager.h"
#include "app/features/window_setup/state/main_window_environment.h"

#include <QCoroTask>

namespace window_setup {

// What the boot asks the window manager to apply before the first show: at least 400 x 300
// and no system title bar.
[[nodiscard]] platform::WindowOptions mainWindowOptions();

// The ready-to-show step; `startHidden` when started at log-in with the tray on.
QCoro::Task<> prepareMainWindow(MainWindowEnvironment environment, bool startHidden);

} // namespace window_setup
