#pragma once
// The main window's set-up as the boot calls it: the window options, the ready-to-show step
// (state/prepare_main_window.h) and the one listener of the window's events, over the engine's
// window-management and display plug-ins.

#include "app/features/window_setup/state/main_window_environment.h"
#include "app/features/window_setup/state/main_window_listener.h"
#include "app/features/window_setup/state/prepare_main_window.h"
#include "toolkit/engine/binary_messenger.h"

#include <functional>

namespace window_setup {

// The environment of the window whose engine owns `messenger`.
[[nodiscard]] MainWindowEnvironment environmentFor(toolkit::engine::BinaryMessenger *messenger,
                                                   toolkit::prefs::PreferenceStore &preferences);

// The process's one listener of the main window. The first call makes it with the environment
// and the tray-icon question and adds it to the window manager (again once that manager has
// gone); every call sets close-to-tray to the tray flag.
MainWindowListener &installMainWindowListener(const MainWindowEnvironment &environment,
                                              bool trayFlag,
                                              std::function<bool()> trayIconShown = {});

} // namespace window_setup

// ---- what the features above may use of this one -------------------------------------
#include "app/features/window_setup/state/main_window_listener.h"
