#pragma once
// The D-Bus shapes of the desktop portal's GlobalShortcuts, shared with the tests' fake portal.

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace plugins::hotkeys {

inline constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
inline constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";

// One entry of a(sa{sv}): the shortcut's id and its properties ("description", "preferred_trigger").
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);
void registerPortalTypes();

// The portal's trigger text for a combination: "CTRL+SHIFT+space".
[[nodiscard]] QString portalTrigger(int usage, const QStringList &modifiers);

} // namespace plugins::hotkeys

Q_DECLARE_METATYPE(plugins::hotkeys::PortalShortcut)
