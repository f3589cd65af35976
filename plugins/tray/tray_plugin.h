#pragma once
// The tray icon. Where the desktop runs a StatusNotifierWatcher the icon is our own
// StatusNotifierItem with its menu over com.canonical.dbusmenu; elsewhere Qt's own tray icon
// when the desktop has an old-style tray; with neither, initialising fails.
//
// Methods on kChannel:
//   "isAvailable" -> bool
//   "setIcon" {"path"}: an image file (a .ico holds several sizes) -> null, or the error
//     "icon_unreadable"
//   "setToolTip" {"tooltip"}
//   "setContextMenu" {"items": [{"id": int, "key", "label", "separator": bool}, ...]}
//   "popUpContextMenu", "destroy"
// Calls to the application on kEventChannel:
//   "onTrayIconMouseDown" {"button": "left" | "right"}
//   "onTrayMenuItemClick" {"id": int}

#include "plugins/tray/tray_channel.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace plugins::tray {

inline constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";
inline constexpr char kItemPath[] = "/StatusNotifierItem";
inline constexpr char kMenuPath[] = "/MenuBar";

struct TrayMenuItem {
    int id = 0;
    QString key;
    QString label;
    bool separator = false;
};

class TrayPluginPrivate;

class TrayPlugin final : public toolkit::engine::Plugin {
public:
    // `bus` reaches the StatusNotifierWatcher; none: only Qt's own tray.
    TrayPlugin(toolkit::engine::BinaryMessenger *messenger, std::optional<QDBusConnection> bus);
    ~TrayPlugin() override;

    // Which form the icon took: "status-notifier", "system-tray" or none.
    [[nodiscard]] QString form() const;
    [[nodiscard]] bool registered() const;
    [[nodiscard]] QString serviceName() const;

private:
    std::unique_ptr<TrayPluginPrivate> d;
};

// The sizes the item offers, as the watcher's hosts expect them: 16, 22, 32 and 48 px, ARGB32 in
// network byte order.
[[nodiscard]] QList<QByteArray> statusNotifierPixmaps(const QImage &source, const QList<int> &sides);

// Today's due count as the host's badge painter drew it, laid over the tray icon's corner (most
// docks never show the launcher's count); a null image takes it away.
void setTrayBadge(const QImage &badge);

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::tray
