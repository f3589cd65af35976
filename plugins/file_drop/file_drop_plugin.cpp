/*
 * Registers the file drop channel through the shared unavailable helper, giving it the channel
 * name and a label.
 */
#include "plugins/file_drop/file_drop_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::file_drop {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("File drop"));
}

} // namespace plugins::file_drop
