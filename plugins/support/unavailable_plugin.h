#pragma once
// A plug-in whose desktop service this system does not offer (yet): it takes its channel so the
// application's calls reach something, and answers each with the error "not_available".

#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QString>

namespace plugins {

inline constexpr char kNotAvailableCode[] = "not_available";

class UnavailablePlugin final : public toolkit::engine::Plugin {
public:
    UnavailablePlugin(toolkit::engine::BinaryMessenger *messenger, const QString &channel,
                      QString service);

private:
    toolkit::engine::MethodChannel m_channel;
};

void registerUnavailable(toolkit::engine::PluginRegistrar *registrar, const QString &channel,
                         const QString &service);

} // namespace plugins
