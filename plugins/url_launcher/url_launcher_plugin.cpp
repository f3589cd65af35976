#include "plugins/url_launcher/url_launcher_plugin.h"

#include <QDesktopServices>

#include <memory>

namespace plugins::url_launcher {

using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

bool isLaunchable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return !url.path().isEmpty();
    return false;
}

UrlLauncherPlugin::UrlLauncherPlugin(toolkit::engine::BinaryMessenger *messenger, Opener opener)
    : m_channel(messenger, QString::fromLatin1(kChannel)), m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        const QString text =
            call.arguments.toMap().contains(EncodableValue("url"))
                ? call.arguments.toMap().at(EncodableValue("url")).toString()
                : QString();
        const QUrl url(text, QUrl::StrictMode);
        if (call.method == QLatin1String("canLaunch"))
            result.success(isLaunchable(url));
        else if (call.method == QLatin1String("launch"))
            result.success(isLaunchable(url) && m_opener(url));
        else
            result.notImplemented();
    });
}

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registrar->addPlugin(std::make_unique<UrlLauncherPlugin>(registrar->messenger()));
}

} // namespace plugins::url_launcher
