#pragma once
// The names the application and the window plug-in share; no Qt Widgets here, so state code
// can include it.

namespace plugins::window {

inline constexpr char kRegistrarName[] = "WindowManagerPlugin";
inline constexpr char kChannel[] = "varnoset/window_manager";
inline constexpr char kEventChannel[] = "varnoset/window_manager/events";

} // namespace plugins::window
