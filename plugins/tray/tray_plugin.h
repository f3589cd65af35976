#pragma once
// The tray icon: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::tray {

inline constexpr char kRegistrarName[] = "TrayPlugin";
inline constexpr char kChannel[] = "varnoset/tray";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::tray
