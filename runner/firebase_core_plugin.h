#pragma once
// The push-messaging core. No push service reaches this desktop, so it registers its channel
// and reports itself unavailable to every call.

#include "toolkit/engine/plugin_registrar.h"

namespace runner {

inline constexpr char kFirebaseCoreRegistrarName[] = "FirebaseCorePlugin";
inline constexpr char kFirebaseCoreChannel[] = "varnoset/firebase_core";

void registerFirebaseCore(toolkit::engine::PluginRegistrar *registrar);

} // namespace runner
