/*
 * Puts the shared UnavailablePlugin on the secure storage channel, with "Secure storage" as the
 * name its errors give.
 */
#include "plugins/secure_storage/secure_storage_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::secure_storage {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Secure storage"));
}

} // namespace plugins::secure_storage
