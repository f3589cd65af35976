#pragma once
// Window management of the engine's own top-level window: showing, hiding, focus, bounds,
// options, and close requests the application may take over ("setPreventClose").
//
// Events go to the application on kEventChannel, method "onWindowEvent" with {"event": name}:
// "close" (a close that was prevented), "focus", "blur", "move", "resize", "minimize",
// "maximize", "unmaximize" (left the maximised state for the normal one; a "restore" follows),
// "restore" (left the minimised or maximised state).
//
// Before the application's first frame a show (or focus) waits for that frame, so no empty
// window is ever shown, and a hide keeps the host from showing the window then. A state change
// (minimise, maximise, restore) of a hidden window is kept for its next show.

#include "plugins/window/window_channels.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

namespace toolkit::engine {
class Engine;
}

namespace plugins::window {

class WindowPlugin final : public QObject, public toolkit::engine::Plugin {
public:
    using WindowLookup = std::function<QWidget *()>;
    // Without an engine there is no first frame to wait for: shows happen at once.
    WindowPlugin(toolkit::engine::BinaryMessenger *messenger, WindowLookup window,
                 toolkit::engine::Engine *engine = nullptr);
    ~WindowPlugin() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Wanted { none, shown, focused, hidden };

    void handle(const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result);
    QWidget *target();
    void sendEvent(const char *name);

    // Show, focus or hide now, or (before the first frame) once the frame is there.
    void setVisibility(QWidget *window, Wanted wanted);
    void applyWanted();
    void applyOptions(QWidget *window, const toolkit::engine::MethodCall &call);
    void applyWindowFlags(QWidget *window);
    void applySizeLimits(QWidget *window);
    void setState(QWidget *window, Qt::WindowStates state);
    void center(QWidget *window);

    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    WindowLookup m_lookup;
    toolkit::engine::Engine *m_engine;
    QPointer<QWidget> m_watched;
    bool m_preventClose = false;
    bool m_closing = false;
    bool m_hiddenTitleBar = false;
    bool m_resizable = true;
    bool m_maximizable = true;
    bool m_closable = true;
    QSize m_minimumSize{0, 0};
    Wanted m_wanted = Wanted::none;
    bool m_waitingForFrame = false;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::window
