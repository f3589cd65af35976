#pragma once
// The names the application and the multi-window plug-in share; no Qt Widgets here, so state
// code can include it.

namespace plugins::multi_window {

inline constexpr char kRegistrarName[] = "MultiWindowPlugin";
inline constexpr char kChannel[] = "varnoset/multi_window";
inline constexpr char kEventChannel[] = "varnoset/multi_window/events";

} // namespace plugins::multi_window
