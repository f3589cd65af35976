/*
 * Answers each call on a given channel with one fixed error, whatever the method, for plug-ins
 * that have no service behind them.
 */
#include "plugins/support/unavailable_plugin.h"

#include <memory>

namespace plugins {

using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

UnavailablePlugin::UnavailablePlugin(toolkit::engine::BinaryMessenger *messenger,
                                     const QString &channel, QString service)
    : m_channel(messenger, channel)
{
    // The name is copied into the handler, which outlives the constructor's parameter; "Secure
    // storage" gives "Secure storage is not available on this desktop".
    m_channel.setMethodCallHandler([service](const MethodCall &call, MethodResult result) {
        result.error(QString::fromLatin1(kNotAvailableCode),
                     QStringLiteral("%1 is not available on this desktop").arg(service));
    });
}

void registerUnavailable(toolkit::engine::PluginRegistrar *registrar, const QString &channel,
                         const QString &service)
{
    registrar->addPlugin(
        std::make_unique<UnavailablePlugin>(registrar->messenger(), channel, service));
}

} // namespace plugins
