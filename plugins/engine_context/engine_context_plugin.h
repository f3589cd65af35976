#pragma once
// Engine context: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::engine_context {

inline constexpr char kRegistrarName[] = "EngineContextPlugin";
inline constexpr char kChannel[] = "varnoset/engine_context";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::engine_context
