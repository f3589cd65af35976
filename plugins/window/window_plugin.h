#pragma once
// Window management of the engine's own top-level window: showing, hiding, focus, bounds,
// options, and close requests the application may take over ("setPreventClose").
//
// Events go to the application on kEventChannel, method "onWindowEvent" with {"event": name}:
// "close" (a close that was prevented), "focus", "blur", "move", "resize", "minimize",
// "maximize", "restore".

#include "plugins/window/window_channels.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace plugins::window {

class WindowPlugin final : public QObject, public toolkit::engine::Plugin {
public:
    using WindowLookup = std::function<QWidget *()>;
    WindowPlugin(toolkit::engine::BinaryMessenger *messenger, WindowLookup window);
    ~WindowPlugin() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle(const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result);
    QWidget *target();
    void sendEvent(const char *name);

    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    WindowLookup m_lookup;
    QPointer<QWidget> m_watched;
    bool m_preventClose = false;
    bool m_closing = false;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::window
