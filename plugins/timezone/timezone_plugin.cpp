/*
 * Puts the shared UnavailablePlugin on the time zone channel; its errors name "The local time
 * zone".
 */
#include "plugins/timezone/timezone_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::timezone {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("The local time zone"));
}

} // namespace plugins::timezone
