/*
 * Registers the engine context channel by passing its name and a readable label to the shared
 * unavailable helper.
 */
#include "plugins/engine_context/engine_context_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::engine_context {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Engine context"));
}

} // namespace plugins::engine_context
