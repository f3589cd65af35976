#pragma once
// The local time zone: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::timezone {

inline constexpr char kRegistrarName[] = "TimezonePlugin";
inline constexpr char kChannel[] = "varnoset/timezone";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::timezone
