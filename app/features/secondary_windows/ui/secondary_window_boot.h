#pragma once
// The start of a secondary window's engine, in place of the main window's boot:
//
//   const WindowRole role = co_await secondary_windows::probeWindowRole(engine);
//   main      -> the main window's boot
//   secondary -> co_await secondary_windows::bootSecondaryWindow(role.record)
//   broken    -> nothing (it was logged, and a created window closed), or with `error` set
//                the fatal-start page in the window that stays
//
// The window's state (its container, services and screen) lives as long as its view.

#include "app/features/secondary_windows/state/secondary_window_probe.h"

#include <QCoroTask>

namespace toolkit::engine {
class Engine;
}

namespace secondary_windows {

[[nodiscard]] QCoro::Task<WindowRole> probeWindowRole(toolkit::engine::Engine *engine);

// Runs the stages of the window's start, each logging "[SEC] " lines with the window id and going
// on after a failure; never throws. Ends when the window's screen is up, or when the window went
// meanwhile.
[[nodiscard]] QCoro::Task<> bootSecondaryWindow(SecondaryBootRecord record);

} // namespace secondary_windows
