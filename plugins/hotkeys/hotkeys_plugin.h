#pragma once
// System-wide hotkeys. On X11 the keys are grabbed on the root window through a connection of
// our own; on Wayland they are bound through the desktop portal's GlobalShortcuts; elsewhere
// every registration is refused.
//
// Methods on kChannel:
//   "register" {"identifier", "name", "usage": HID keyboard usage (page 0x07),
//               "modifiers": ["control" | "shift" | "alt" | "meta", ...]}
//     -> null, or the error "refused" (the key is another program's, or this desktop has none)
//   "unregister" {"identifier"}, "unregisterAll"
// Calls to the application on kEventChannel: "onHotkey" with the identifier, at key down.

#include "plugins/hotkeys/hotkeys_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace plugins::hotkeys {

struct Hotkey {
    QString identifier;
    // The portal's shortcut id ("scratch-pad", "create-task"); X11 does not need it.
    QString name;
    int usage = 0;
    QStringList modifiers;
};

// One desktop's way of holding keys.
class HotkeyBackend : public QObject {
public:
    // Empty: taken; otherwise why not.
    using Done = std::function<void(const QString &error)>;
    virtual void grab(const Hotkey &hotkey, Done done) = 0;
    virtual void release(const QString &identifier) = 0;
    virtual void releaseAll() = 0;
    // Set by the plug-in; runs with the identifier of the pressed hotkey and the X server's time
    // of the press (0 where the desktop gives none), which the window's activation needs.
    std::function<void(const QString &identifier, quint32 time)> pressed;
};

// Null when the display cannot be opened; an empty name is $DISPLAY.
[[nodiscard]] std::unique_ptr<HotkeyBackend> x11Backend(const QByteArray &display = {});
// Null when the bus has no desktop portal.
[[nodiscard]] std::unique_ptr<HotkeyBackend> portalBackend(QDBusConnection bus);

// The X keysym of a HID keyboard usage: letters, digits, space, punctuation 0x2D..0x38,
// F1..F12.
[[nodiscard]] std::optional<quint32> keysymForUsage(int usage);

class HotkeysPluginPrivate;

class HotkeysPlugin final : public toolkit::engine::Plugin {
public:
    // Without a backend every registration is refused.
    HotkeysPlugin(toolkit::engine::BinaryMessenger *messenger, std::unique_ptr<HotkeyBackend> backend);
    ~HotkeysPlugin() override;

private:
    std::unique_ptr<HotkeysPluginPrivate> d;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::hotkeys
