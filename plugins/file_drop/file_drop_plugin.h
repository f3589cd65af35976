#pragma once
// File drop: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::file_drop {

inline constexpr char kRegistrarName[] = "FileDropPlugin";
inline constexpr char kChannel[] = "varnoset/file_drop";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::file_drop
