#pragma once
// Audio playback: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::audio {

inline constexpr char kRegistrarName[] = "AudioPlugin";
inline constexpr char kChannel[] = "varnoset/audio";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::audio
