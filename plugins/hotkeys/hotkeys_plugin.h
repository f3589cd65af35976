#pragma once
// Global hotkeys: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::hotkeys {

inline constexpr char kRegistrarName[] = "HotkeysPlugin";
inline constexpr char kChannel[] = "varnoset/hotkeys";
// Presses go to the application as "onHotkey" with the hotkey's identifier.
inline constexpr char kEventChannel[] = "varnoset/hotkeys/events";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::hotkeys
