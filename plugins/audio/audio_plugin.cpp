/*
 * Answers method calls that load, play and release bundled sounds. Every call enters through the
 * channel handler and is dispatched by method name in handle. Create only raises a flag that play
 * requires; the sounds themselves are loaded one by one, each on the first play of its asset, and
 * then kept for reuse. Configure changes the volume that loaded and later sounds share. Dispose
 * drops the sounds and the flag, so another create must come before the next play, but the volume
 * carries over.
 */
#include "plugins/audio/audio_plugin.h"

#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/plugin.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include <map>
#include <memory>

namespace plugins::audio {

namespace {

using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

class AudioPlugin final : public toolkit::engine::Plugin {
public:
    explicit AudioPlugin(toolkit::engine::BinaryMessenger *messenger)
        : m_channel(messenger, QString::fromLatin1(kChannel))
    {
        // The handler keeps a raw this, so the plug-in must stay at one address; registration
        // holds it on the heap behind a unique_ptr.
        m_channel.setMethodCallHandler(
            [this](const MethodCall &call, MethodResult result) { handle(call, std::move(result)); });
    }

private:
    void handle(const MethodCall &call, MethodResult result)
    {
        const QString &method = call.method;
        if (method == QLatin1String("create")) {
            m_created = true;
            result.success();
        } else if (method == QLatin1String("configure")) {
            const EncodableValue volume = argument(call, "volume");
            // A volume that is missing or not a double leaves the current one in force; 1.5 is
            // stored as 1.0 and -0.2 as 0.0.
            if (volume.type() == EncodableValue::Type::Double)
                m_volume = std::clamp(volume.toDouble(), 0.0, 1.0);
            for (auto &[asset, effect] : m_effects)
                effect->setVolume(float(m_volume));
            result.success();
        } else if (method == QLatin1String("play")) {
            play(argument(call, "asset").toString(), std::move(result));
        } else if (method == QLatin1String("dispose")) {
            m_effects.clear();
            m_created = false;
            result.success();
        } else {
            result.notImplemented();
        }
    }

    static EncodableValue argument(const MethodCall &call, const char *key)
    {
        if (call.arguments.type() != EncodableValue::Type::Map)
            return {};
        const auto &map = call.arguments.toMap();
        const auto found = map.find(EncodableValue(key));
        return found == map.end() ? EncodableValue() : found->second;
    }

    void play(const QString &asset, MethodResult result)
    {
        if (!m_created) {
            result.error(QStringLiteral("no_player"), QStringLiteral("play before create"));
            return;
        }
        // Only the program's own files: an asset path never reaches outside ":/assets/".
        if (!asset.startsWith(QLatin1String("assets/")) || asset.contains(QLatin1String(".."))
            || !QFile::exists(QStringLiteral(":/") + asset)) {
            result.error(QStringLiteral("asset_missing"), asset);
            return;
        }
        // For a new asset the lookup inserts a null pointer, which the block below fills. An
        // effect that fails to load stays in the map, so later plays of it report the error again
        // until dispose.
        auto &effect = m_effects[asset];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl(QStringLiteral("qrc:/") + asset));
            effect->setVolume(float(m_volume));
        }
        if (effect->status() == QSoundEffect::Error) {
            result.error(QStringLiteral("playback_failed"), QStringLiteral("the sound could not be loaded"));
            return;
        }
        // Each asset has a single effect, so a repeated play cuts off the running sound and
        // restarts it instead of layering a second copy.
        effect->stop();
        effect->play();
        result.success();
    }

    toolkit::engine::MethodChannel m_channel;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    double m_volume = 1.0;
    bool m_created = false;
};

} // namespace

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registrar->addPlugin(std::make_unique<AudioPlugin>(registrar->messenger()));
}

} // namespace plugins::audio
