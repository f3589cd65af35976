#pragma once
// File selection: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::file_selector {

inline constexpr char kRegistrarName[] = "FileSelectorPlugin";
inline constexpr char kChannel[] = "varnoset/file_selector";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::file_selector
