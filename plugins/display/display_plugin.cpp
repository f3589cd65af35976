#include "plugins/display/display_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::display {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Display information"));
}

} // namespace plugins::display
