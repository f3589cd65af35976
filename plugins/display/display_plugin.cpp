/*
 * Answers one method with a fresh description of every screen Qt reports. The handler reads the
 * screen list on each call and keeps nothing between calls, so a display plugged in or removed
 * shows up in the next answer. Each screen becomes a map built by describe, and the maps keep the
 * order of Qt's list.
 */
#include "plugins/display/display_plugin.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace plugins::display {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

// Widths and heights are integers in Qt but go out as doubles, like the positions and the scale
// factor, so the reader meets one number type.
EncodableValue sizeOf(QSize size)
{
    return EncodableMap{{EncodableValue("width"), EncodableValue(double(size.width()))},
                        {EncodableValue("height"), EncodableValue(double(size.height()))}};
}

// The index serves only as a fallback id: a second screen without a name gets "1", which can
// change when screens come or go. The maker and model are joined by a space and trimmed, so if
// both are empty nothing remains and the id doubles as the name.
EncodableValue describe(const QScreen *screen, int index)
{
    const QRect visible = screen->availableGeometry();
    // Connector names ("HDMI-1") tell displays apart; some platforms give none.
    const QString id = screen->name().isEmpty() ? QString::number(index) : screen->name();
    const QString model = (screen->manufacturer() + QLatin1Char(' ') + screen->model()).trimmed();
    return EncodableMap{
        {EncodableValue("id"), EncodableValue(id)},
        {EncodableValue("name"), EncodableValue(model.isEmpty() ? id : model)},
        {EncodableValue("visiblePosition"),
         EncodableMap{{EncodableValue("x"), EncodableValue(double(visible.x()))},
                      {EncodableValue("y"), EncodableValue(double(visible.y()))}}},
        {EncodableValue("visibleSize"), sizeOf(visible.size())},
        {EncodableValue("size"), sizeOf(screen->geometry().size())},
        {EncodableValue("scaleFactor"), EncodableValue(double(screen->devicePixelRatio()))},
    };
}

} // namespace

DisplayPlugin::DisplayPlugin(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(kChannel))
{
    // The lambda captures nothing, so it does not depend on the plug-in object's state.
    m_channel.setMethodCallHandler([](const MethodCall &call, MethodResult result) {
        if (call.method != QLatin1String("getAllDisplays")) {
            result.notImplemented();
            return;
        }
        EncodableList displays;
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i)
            displays.push_back(describe(screens[i], i));
        result.success(EncodableValue(std::move(displays)));
    });
}

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registrar->addPlugin(std::make_unique<DisplayPlugin>(registrar->messenger()));
}

} // namespace plugins::display
