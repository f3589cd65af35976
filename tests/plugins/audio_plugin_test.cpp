/*
 * Drives the audio plug-in through a method channel and checks the error code that comes back for
 * each call. The fixture registers the plug-in on a messenger, and a caller channel of the
 * plug-in's own name on the same messenger carries the requests.
 */
#include "plugins/audio/audio_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/method_call_exception.h"

#include <gtest/gtest.h>

namespace plugins::audio {
namespace {

using testing_support::runTask;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

class AudioPluginTest : public ::testing::Test {
protected:
    AudioPluginTest() { registerWithRegistrar(&m_registrar); }

    // The error code the plug-in answered, or "" on success.
    QString call(const char *method, EncodableValue arguments = {})
    {
        // A failed call arrives here as an exception; turning it into its code lets refusals and
        // successes be compared in the same way.
        try {
            (void)runTask(m_caller.invokeMethod(QString::fromLatin1(method), std::move(arguments)));
            return {};
        } catch (const toolkit::engine::MethodCallException &error) {
            return error.code();
        }
    }
    static EncodableValue asset(const char *path)
    {
        return EncodableMap{{EncodableValue("asset"), EncodableValue(path)}};
    }

    // Declared first because the registrar and the channel both take its address, so it has to
    // outlive them.
    toolkit::engine::BinaryMessenger m_messenger;
    toolkit::engine::PluginRegistrar m_registrar{&m_messenger};
    toolkit::engine::MethodChannel m_caller{&m_messenger, QString::fromLatin1(kChannel)};
};

TEST_F(AudioPluginTest, PlaysOnlyTheProgramsOwnSoundsThroughACreatedPlayer)
{
    // The same sound is asked for here and again after "dispose", so "no_player" follows from the
    // player's state and not from the path.
    EXPECT_EQ(call("play", asset("assets/sounds/bubble_button.wav")), QStringLiteral("no_player"));
    EXPECT_EQ(call("create"), QString());
    EXPECT_EQ(call("configure", EncodableMap{{EncodableValue("volume"), EncodableValue(0.3)}}), QString());
    struct Case {
        const char *asset;
        const char *code;
    };
    // A player exists by now, so these answers come from the path alone. The second row would
    // normalise to the very path used above, yet it must be refused as written.
    const Case cases[] = {
        {"assets/sounds/missing.wav", "asset_missing"},
        {"assets/../assets/sounds/bubble_button.wav", "asset_missing"},
        {"/etc/hostname", "asset_missing"},
        {"", "asset_missing"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call("play", asset(c.asset)), QString::fromLatin1(c.code)) << c.asset;
    EXPECT_EQ(call("dispose"), QString());
    EXPECT_EQ(call("play", asset("assets/sounds/bubble_button.wav")), QStringLiteral("no_player"));
}

} // namespace
} // namespace plugins::audio
