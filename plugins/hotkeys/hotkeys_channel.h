#pragma once
// The hotkeys plug-in's channel names, for the application side without the plug-in.

namespace plugins::hotkeys {

inline constexpr char kRegistrarName[] = "HotkeysPlugin";
inline constexpr char kChannel[] = "varnoset/hotkeys";
inline constexpr char kEventChannel[] = "varnoset/hotkeys/events";
inline constexpr char kRefusedCode[] = "refused";

} // namespace plugins::hotkeys
