#include "plugins/updater/updater_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::updater {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Automatic update"));
}

} // namespace plugins::updater
