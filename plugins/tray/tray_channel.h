#pragma once
// The tray plug-in's channel names, for the application side without the plug-in.

namespace plugins::tray {

inline constexpr char kRegistrarName[] = "TrayPlugin";
inline constexpr char kChannel[] = "varnoset/tray";
inline constexpr char kEventChannel[] = "varnoset/tray/events";

} // namespace plugins::tray
