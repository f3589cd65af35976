/*
 * Sends the appcast updater's two calls over its method channel and builds the feed address from
 * the API base. Each call opens its own channel object, passes one named argument in a map and
 * drops the reply, so a caller learns of a failure only through the exception.
 */
#include "app/features/updates/state/appcast_updater.h"

#include "app/core/api/api_config.h"
#include "toolkit/engine/encodable_value.h"
#include "toolkit/engine/method_channel.h"

namespace updates {

namespace {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

} // namespace

AppcastUpdater::AppcastUpdater(toolkit::engine::BinaryMessenger *messenger) : m_messenger(messenger) {}

QCoro::Task<> AppcastUpdater::setFeedURL(QString url)
{
    const toolkit::engine::MethodChannel channel(m_messenger, QString::fromLatin1(kAppcastChannel));
    EncodableMap arguments;
    arguments[EncodableValue(QStringLiteral("feedURL"))] = EncodableValue(url);
    (void)co_await channel.invokeMethod(QStringLiteral("setFeedURL"), EncodableValue(std::move(arguments)));
}

QCoro::Task<> AppcastUpdater::checkForUpdates(bool inBackground)
{
    const toolkit::engine::MethodChannel channel(m_messenger, QString::fromLatin1(kAppcastChannel));
    EncodableMap arguments;
    arguments[EncodableValue(QStringLiteral("inBackground"))] = EncodableValue(inBackground);
    (void)co_await channel.invokeMethod(QStringLiteral("checkForUpdates"), EncodableValue(std::move(arguments)));
}

QString appcastFeedUrl()
{
    QString base = api::ApiConfig::baseUrl();
    // Removes every trailing slash: a base ending in "//" loses both, and the joined address has
    // exactly one before "api".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/api/v1/app/appcast.xml");
}

} // namespace updates
