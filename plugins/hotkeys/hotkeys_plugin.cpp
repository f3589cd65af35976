#include "plugins/hotkeys/hotkeys_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::hotkeys {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Global hotkeys"));
}

} // namespace plugins::hotkeys
