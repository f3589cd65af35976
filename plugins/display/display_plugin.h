#pragma once
// Display information from the screens Qt knows. "getAllDisplays" answers a list with, per
// display: "id" and "name" (texts), "visiblePosition" {"x", "y"} and "visibleSize"
// {"width", "height"} (the area windows may use, without panels and docks), "size"
// {"width", "height"} (the whole display) and "scaleFactor", all in logical pixels.

#include "plugins/display/display_channels.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

namespace plugins::display {

class DisplayPlugin final : public toolkit::engine::Plugin {
public:
    explicit DisplayPlugin(toolkit::engine::BinaryMessenger *messenger);

private:
    toolkit::engine::MethodChannel m_channel;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::display
