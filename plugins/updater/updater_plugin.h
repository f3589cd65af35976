#pragma once
// Automatic update: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::updater {

inline constexpr char kRegistrarName[] = "AutoUpdatePlugin";
inline constexpr char kChannel[] = "varnoset/auto_update";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::updater
