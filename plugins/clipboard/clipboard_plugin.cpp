/*
 * Registers the clipboard channel through the shared unavailable helper, which receives the
 * channel name and a readable label.
 */
#include "plugins/clipboard/clipboard_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::clipboard {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Clipboard and drag and drop"));
}

} // namespace plugins::clipboard
