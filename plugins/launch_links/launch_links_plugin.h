#pragma once
// Launch links of the "varnoset" scheme: the link the program was started with, and links that
// later starts hand over to the running instance.
//
// The application asks kChannel "getInitialLink" (-> text or null) and receives later links on
// kEventChannel, method "onLink" with the link text.

#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

class QLocalSocket;

namespace plugins::launch_links {

inline constexpr char kRegistrarName[] = "LaunchLinksPlugin";
inline constexpr char kChannel[] = "varnoset/launch_links";
inline constexpr char kEventChannel[] = "varnoset/launch_links/events";
// A hand-off larger than this is not a command line; it is refused unread.
inline constexpr qsizetype kMaxHandOffBytes = 64 * 1024;

// The first argument of the "varnoset" scheme, or an empty text.
[[nodiscard]] QString linkFromArguments(const QStringList &arguments);
// The link as a log may show it: what follows "?" or "#" (codes, tokens) is left out.
[[nodiscard]] QString linkForLog(const QString &link);

// The hand-off message: one line of JSON {"arguments": [...]}.
[[nodiscard]] QByteArray encodeHandOff(const QStringList &arguments);
[[nodiscard]] std::optional<QStringList> decodeHandOff(const QByteArray &message);
// Second start: sends the arguments over a connected socket and waits until the running
// instance has them (it answers one byte). False when it did not.
bool handOff(QLocalSocket &socket, const QStringList &arguments, int timeoutMs = 2000);

class LaunchLinksPlugin final : public toolkit::engine::Plugin {
public:
    LaunchLinksPlugin(toolkit::engine::BinaryMessenger *messenger, QStringList arguments);
    ~LaunchLinksPlugin() override;

    // The instance of the main window's engine, which receives hand-offs; none before.
    [[nodiscard]] static LaunchLinksPlugin *receiver();

    // The arguments of a later start: their link, if any, goes to the application.
    void deliver(const QStringList &arguments);

private:
    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    QString m_initialLink;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::launch_links
