#pragma once
// Which plug-ins each window's engine gets, in registration order. A secondary window has no
// tray, hotkeys, audio, push messaging core, secure storage, connectivity, updater or launch
// links: calls to those find no handler there.

namespace toolkit::engine {
class Engine;
}

namespace runner {

inline constexpr char kCrashReportRegistrarName[] = "CrashReportPlugin";

// The main window's engine: 18 plug-ins.
void registerPlugins(toolkit::engine::Engine *engine);
// A secondary window's engine: 9 plug-ins.
void registerSubWindowPlugins(toolkit::engine::Engine *engine);
// Handed to the multiple-windows plug-in; registers the plug-ins of each window it creates.
void onSubWindowCreated(toolkit::engine::Engine *engine);

} // namespace runner
