#include "plugins/file_selector/file_selector_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::file_selector {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("File selection"));
}

} // namespace plugins::file_selector
