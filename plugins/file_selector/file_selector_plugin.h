#pragma once
// File selection over the channel of file_selector_channels.h, through the one file dialog
// (file_chooser.h), the dialog placed over the application's active window.

#include "plugins/file_selector/file_selector_channels.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

namespace plugins::file_selector {

class FileSelectorPlugin final : public toolkit::engine::Plugin {
public:
    explicit FileSelectorPlugin(toolkit::engine::BinaryMessenger *messenger);

private:
    toolkit::engine::MethodChannel m_channel;
};

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar);

} // namespace plugins::file_selector
