#pragma once
// Desktop notifications through the freedesktop notification server on the session bus. The
// application keeps its own schedule; this plug-in only shows, closes and reports what the user
// did with a notification.
//
// Methods on kChannel:
//   "initialize" {"appName", "icon"} -> {"available": bool}
//   "isAvailable" -> bool
//   "show" {"id": int, "title", "body", "payload", "actions": [[key, label], ...]} -> null
//   "close" {"id": int} -> null
// Calls to the application on kEventChannel:
//   "onResponse" {"id", "actionId" (empty for a tap), "payload"}
//   "onAvailability" {"available"}
//   "onWake" when the machine woke from sleep (logind on the system bus)

#include "plugins/notifications/notifications_channel.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <memory>

namespace plugins::notifications {

inline constexpr char kRegistrarName[] = "NotificationsPlugin";
inline constexpr char kService[] = "org.freedesktop.Notifications";
inline constexpr char kPath[] = "/org/freedesktop/Notifications";

// A server that reads markup in the body would take "<b>" as bold: the three markup characters
// become entities.
[[nodiscard]] QString escapeBodyMarkup(const QString &body);

class BusReceiver;

class NotificationsPlugin final : public toolkit::engine::Plugin {
public:
    NotificationsPlugin(toolkit::engine::BinaryMessenger *messenger, QDBusConnection bus,
                        std::optional<QDBusConnection> systemBus = std::nullopt);
    ~NotificationsPlugin() override;

    [[nodiscard]] bool available() const { return m_available; }
    [[nodiscard]] const QStringList &capabilities() const { return m_capabilities; }

private:
    friend class BusReceiver;
    struct Shown {
        uint serverId = 0;
        QString payload;
        // The server's activation token for the action about to be told, if it sent one.
        QString activationToken;
    };

    void askCapabilities(std::function<void()> then = {});
    void setCapabilities(std::optional<QStringList> capabilities);
    void show(const toolkit::engine::EncodableMap &arguments);
    void close(qint64 id);
    void actionInvoked(uint serverId, const QString &key);
    void activationToken(uint serverId, const QString &token);
    void closed(uint serverId);
    void woke();
    [[nodiscard]] std::optional<qint64> ourId(uint serverId) const;

    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    QDBusConnection m_bus;
    std::optional<QDBusConnection> m_systemBus;
    std::unique_ptr<BusReceiver> m_receiver;
    QString m_appName = QStringLiteral("Varnoset");
    QString m_icon;
    QStringList m_capabilities;
    bool m_available = false;
    std::map<qint64, Shown> m_shown;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::notifications
