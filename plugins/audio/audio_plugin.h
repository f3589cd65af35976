#pragma once
// Audio playback of the application's bundled sounds through one player.
//
// Methods on kChannel: "create" (the player), "configure" {"volume": 0..1, ...} (the remaining
// keys describe the audio context; this desktop mixes every sound with other audio anyway),
// "play" {"asset": "assets/..."} (from its start; "asset_missing" when the program carries no
// such file), "dispose" (releases every loaded sound).

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::audio {

inline constexpr char kRegistrarName[] = "AudioPlugin";
inline constexpr char kChannel[] = "varnoset/audio";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::audio
