#include "plugins/tray/tray_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::tray {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("The tray icon"));
}

} // namespace plugins::tray
