/*
 * Passes the channel name and a feature label to the shared registerUnavailable() helper, which
 * does the rest.
 */
#include "runner/firebase_core_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace runner {

void registerFirebaseCore(toolkit::engine::PluginRegistrar *registrar)
{
    plugins::registerUnavailable(registrar, QString::fromLatin1(kFirebaseCoreChannel),
                                 QStringLiteral("Push messaging"));
}

} // namespace runner
