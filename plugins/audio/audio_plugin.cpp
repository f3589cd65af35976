#include "plugins/audio/audio_plugin.h"

#include "plugins/support/unavailable_plugin.h"

namespace plugins::audio {

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registerUnavailable(registrar, QString::fromLatin1(kChannel), QStringLiteral("Audio playback"));
}

} // namespace plugins::audio
