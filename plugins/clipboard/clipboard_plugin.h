#pragma once
// Clipboard and drag and drop: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::clipboard {

inline constexpr char kRegistrarName[] = "ClipboardPlugin";
inline constexpr char kChannel[] = "varnoset/clipboard";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::clipboard
