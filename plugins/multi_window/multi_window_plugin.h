#pragma once
// Secondary windows: each is a top-level window of this process with an engine of its own, on
// which the application's entry point runs again and learns its role from "getWindowDefinition".
//
// kChannel methods:
//   "createWindow" {"arguments": text, "hiddenAtLaunch": bool}
//                                                    -> window id (the main window is 0); the
//                     window shows after its first frame unless hidden at launch, when it waits
//                     until its own engine shows it
//   "getWindowDefinition"                            -> {"windowId", "windowArgument"}
//   "getAllSubWindowIds"                             -> [ids]
//   "getAllWindows"                                  -> [{"windowId", "windowArgument"}], the
//                     main window first (with its empty argument) when it has the plug-in
//   "invokeMethod" {"windowId", "method", "arguments"} -> the target window's answer
//   "closeWindow" / "showWindow" {"windowId"}
//   "connectChannel" {"name", "windowId"}            -> this engine's messages on the channel
//                     named go to that window's engine, on the same name, and its replies back
// A window receives "invokeMethod" calls on kEventChannel, with {"fromWindowId", "arguments"}.

#include "plugins/multi_window/multi_window_channels.h"
#include "toolkit/engine/entry_point.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace plugins::multi_window {

// Called with the engine of every secondary window, before the application runs on it; the
// host registers that window's plug-ins here.
using WindowCreatedCallback = void (*)(toolkit::engine::Engine *engine);
void setWindowCreatedCallback(WindowCreatedCallback callback);
// The application's entry point, run on each secondary window's engine.
void setApplicationEntry(toolkit::engine::AppMainFunction entry);
// The engine of a secondary window that is still open, or none.
[[nodiscard]] toolkit::engine::Engine *engineOfWindow(std::int64_t windowId);

class MultiWindowPlugin final : public toolkit::engine::Plugin {
public:
    MultiWindowPlugin(toolkit::engine::BinaryMessenger *messenger, std::int64_t windowId,
                      QString windowArgument);
    ~MultiWindowPlugin() override;

    [[nodiscard]] std::int64_t windowId() const { return m_windowId; }

private:
    void handle(const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result);

    void connectChannel(const QString &name, std::int64_t target);

    toolkit::engine::BinaryMessenger *m_messenger;
    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    std::int64_t m_windowId;
    QString m_windowArgument;
    QStringList m_connected;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::multi_window
