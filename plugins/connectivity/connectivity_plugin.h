#pragma once
// Connectivity: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::connectivity {

inline constexpr char kRegistrarName[] = "ConnectivityPlugin";
inline constexpr char kChannel[] = "varnoset/connectivity";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::connectivity
