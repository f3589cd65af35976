#pragma once
// Display information: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::display {

inline constexpr char kRegistrarName[] = "DisplayInfoPlugin";
inline constexpr char kChannel[] = "varnoset/display";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::display
