/*
 * Exposes global hotkeys to the application over a method channel and leaves the key handling to a
 * HotkeyBackend picked by the Qt platform name. A register call becomes a Hotkey for the backend's
 * grab, whose callback answers the call, at once or later. Presses travel the other way: the
 * backend runs its pressed callback, which sends onHotkey on the events channel. The backend may
 * be null; register is then refused, while both unregister calls succeed without effect.
 */
#include "plugins/hotkeys/hotkeys_plugin.h"

#include "toolkit/engine/method_channel.h"
#include "toolkit/log/log.h"

#include <QGuiApplication>

namespace plugins::hotkeys {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

class HotkeysPluginPrivate {
public:
    HotkeysPluginPrivate(toolkit::engine::BinaryMessenger *messenger, std::unique_ptr<HotkeyBackend> backend)
        : channel(messenger, QString::fromLatin1(kChannel)), events(messenger, QString::fromLatin1(kEventChannel)),
          backend(std::move(backend))
    {
    }
    toolkit::engine::MethodChannel channel;
    toolkit::engine::MethodChannel events;
    // Declared after the channels and so destroyed before them: the pressed callback sends on
    // events, which must outlive the backend.
    std::unique_ptr<HotkeyBackend> backend;
};

HotkeysPlugin::HotkeysPlugin(toolkit::engine::BinaryMessenger *messenger, std::unique_ptr<HotkeyBackend> backend)
    : d(std::make_unique<HotkeysPluginPrivate>(messenger, std::move(backend)))
{
    if (d->backend)
        d->backend->pressed = [this](const QString &identifier, quint32 time) {
            // The time is widened to qint64 because an X server time can exceed the signed 32-bit
            // range. No answer is awaited.
            d->events.invokeMethod(QStringLiteral("onHotkey"),
                                   EncodableMap{{EncodableValue("identifier"), EncodableValue(identifier)},
                                                {EncodableValue("time"), EncodableValue(qint64(time))}},
                                   [](const toolkit::engine::MethodResponse &) {});
        };
    d->channel.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        const auto field = [&call](const char *key) { return call.arguments.field(key); };
        if (call.method == QLatin1String("register")) {
            if (!d->backend) {
                result.error(QString::fromLatin1(kRefusedCode), QStringLiteral("This desktop offers no global hotkeys"));
                return;
            }
            Hotkey hotkey{field("identifier").toString(), field("name").toString(), int(field("usage").toInt()), {}};
            // A missing or non-list value leaves the hotkey without modifiers.
            if (const EncodableValue modifiers = field("modifiers"); modifiers.type() == EncodableValue::Type::List)
                for (const EncodableValue &modifier : modifiers.toList())
                    hotkey.modifiers << modifier.toString();
            // The lambda keeps its own copy of result, since the portal backend answers long after
            // this handler has returned.
            d->backend->grab(hotkey, [result](const QString &error) {
                if (error.isEmpty())
                    result.success();
                else
                    result.error(QString::fromLatin1(kRefusedCode), error);
            });
        } else if (call.method == QLatin1String("unregister")) {
            if (d->backend)
                d->backend->release(field("identifier").toString());
            // Success is also the answer for an identifier that was never registered.
            result.success();
        } else if (call.method == QLatin1String("unregisterAll")) {
            if (d->backend)
                d->backend->releaseAll();
            result.success();
        } else {
            result.notImplemented();
        }
    });
}

HotkeysPlugin::~HotkeysPlugin()
{
    if (d->backend)
        d->backend->releaseAll();
}

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    const QString platform = QGuiApplication::platformName();
    std::unique_ptr<HotkeyBackend> backend;
    if (platform == QLatin1String("xcb"))
        backend = x11Backend();
    else if (platform.startsWith(QLatin1String("wayland")))
        backend = portalBackend(QDBusConnection::sessionBus());
    // The plug-in is added even without a backend, so register gets the refused error instead of
    // finding no handler.
    if (!backend)
        appLog(QStringLiteral("[Hotkeys] no global hotkeys on platform ") + platform);
    registrar->addPlugin(std::make_unique<HotkeysPlugin>(registrar->messenger(), std::move(backend)));
}

} // namespace plugins::hotkeys
