#pragma once
// Opens web, mail and phone links with the desktop's default handler.

#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QUrl>

#include <functional>

namespace plugins::url_launcher {

inline constexpr char kRegistrarName[] = "UrlLauncherPlugin";
inline constexpr char kChannel[] = "varnoset/url_launcher";

// Only these reach the desktop's opener: a file or custom-scheme link handed to xdg-open could
// run a program.
[[nodiscard]] bool isLaunchable(const QUrl &url);

// Methods: "canLaunch" and "launch", each {"url": text} -> bool.
class UrlLauncherPlugin final : public toolkit::engine::Plugin {
public:
    using Opener = std::function<bool(const QUrl &url)>;
    // Without an opener, QDesktopServices opens the link.
    explicit UrlLauncherPlugin(toolkit::engine::BinaryMessenger *messenger, Opener opener = {});

private:
    toolkit::engine::MethodChannel m_channel;
    Opener m_opener;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::url_launcher
