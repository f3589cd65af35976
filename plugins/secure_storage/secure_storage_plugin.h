#pragma once
// Secure storage: registered so the application finds the channel; answers "not_available" until the
// desktop service behind it is built.

#include "toolkit/engine/plugin_registrar.h"

namespace plugins::secure_storage {

inline constexpr char kRegistrarName[] = "SecureStoragePlugin";
inline constexpr char kChannel[] = "varnoset/secure_storage";

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::secure_storage
