/*
 * Registers the connectivity channel by handing its name and a readable label to the shared
 * unavailable helper.
 */
#include "plugins/connectivity/connectivity_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::connectivity {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Connectivity"));
}

} // namespace plugins::connectivity
