// The sound service over a stand-in audio plug-in: the switch, the fallbacks of missing sounds,
// the once-per-path asset check, the player set up once, and nothing after it was disposed.

#include "app/features/desktop/state/desktop_services.h"

#include "plugins/audio/audio_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using desktop::AudioService;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

// Stands in for the audio plug-in on its own channel. Every call the service makes is written down
// in the order received, so the tests compare plain lists of texts.
class AudioServiceTest : public ::testing::Test {
protected:
    AudioServiceTest()
    {
        m_player.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            // A play is recorded with its asset path and other calls by name alone, as in "play
            // assets/sounds/bubble_button.wav". The volume is kept apart in m_volume.
            QString entry = call.method;
            if (call.method == QLatin1String("play"))
                entry += QLatin1Char(' ') + call.arguments.toMap().at(EncodableValue("asset")).toString();
            if (call.method == QLatin1String("configure"))
                m_volume = call.arguments.toMap().at(EncodableValue("volume")).toDouble();
            m_calls.append(entry);
            // The call is recorded before this choice, so a failed play also appears in the list.
            if (m_failPlays && call.method == QLatin1String("play"))
                result.error(QStringLiteral("playback_failed"), QStringLiteral("no output device"));
            else
                result.success(EncodableValue());
        });
    }

    // A service whose asset bundle holds only `present`; counts the checks per path.
    std::unique_ptr<AudioService> service(std::set<QString> present)
    {
        // The set is captured by value because the check runs long after this function has
        // returned. The fixture is captured by pointer and outlives the service, which each test
        // holds as a local.
        auto audio = std::make_unique<AudioService>(&m_messenger, [this, present](const QString &path) {
            ++m_checks[path];
            return present.count(path) > 0;
        });
        audio->initialize();
        return audio;
    }

    QStringList calls()
    {
        for (int turn = 0; turn < 3; ++turn)
            testing_support::processEvents();
        return m_calls;
    }

    // Declared before the channel, which holds its address, and so destroyed after it.
    toolkit::engine::BinaryMessenger m_messenger;
    toolkit::engine::MethodChannel m_player{&m_messenger, QString::fromLatin1(plugins::audio::kChannel)};
    QStringList m_calls;
    std::map<QString, int> m_checks;
    double m_volume = 0;
    bool m_failPlays = false;
};

const QString kBubble = QStringLiteral("sounds/bubble_button.wav");
const QString kGoal = QStringLiteral("sounds/goal_complete.wav");
const QString kStreak = QStringLiteral("sounds/streak_milestone.wav");

// Both sounds are asked for before the event loop has run. The second request must therefore share
// the setup under way instead of starting another.
TEST_F(AudioServiceTest, TheFirstSoundSetsThePlayerUpOnceThenEachPlaysFromTheBundle)
{
    auto audio = service({kBubble});
    audio->playBubble();
    audio->playBubble();
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("create"), QStringLiteral("configure"),
                                    QStringLiteral("play assets/sounds/bubble_button.wav"),
                                    QStringLiteral("play assets/sounds/bubble_button.wav")}));
    EXPECT_DOUBLE_EQ(m_volume, 0.3);
    EXPECT_TRUE(audio->hasPlayer());
}

TEST_F(AudioServiceTest, WithSoundsOffOrBeforeStartNothingPlaysAndNoPlayerIsMade)
{
    auto off = service({kBubble, kGoal, kStreak});
    off->setEnabled(false);
    off->playBubble();
    off->playGoalComplete();
    off->playStreakMilestone();
    // Never initialised, and its check says that every asset is present, so the silence can only
    // come from the missing start.
    AudioService notStarted(&m_messenger, [](const QString &) { return true; });
    notStarted.playBubble();
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(off->hasPlayer());
    // Counts the checks of the switched-off service alone; the other one has a check that counts
    // nothing.
    EXPECT_TRUE(m_checks.empty()) << "not even an asset is looked for";
}

// The milestone falls back to the goal sound and that to the bubble. With only the bubble present,
// both requests end at the bubble.
TEST_F(AudioServiceTest, AMissingSoundFallsBackToThePlainerOne)
{
    struct Case {
        std::set<QString> present;
        const char *milestonePlays;
        const char *goalPlays;
    };
    const Case cases[] = {
        {{kBubble, kGoal, kStreak}, "play assets/sounds/streak_milestone.wav", "play assets/sounds/goal_complete.wav"},
        {{kBubble, kGoal}, "play assets/sounds/goal_complete.wav", "play assets/sounds/goal_complete.wav"},
        {{kBubble}, "play assets/sounds/bubble_button.wav", "play assets/sounds/bubble_button.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.milestonePlays);
        // Every round makes a new service, which sets up its own player. The list must then be
        // create, configure and two plays, so the plays stand at 2 and 3.
        m_calls.clear();
        auto audio = service(c.present);
        audio->playStreakMilestone();
        audio->playGoalComplete();
        const QStringList seen = calls();
        ASSERT_EQ(seen.size(), 4);
        EXPECT_EQ(seen.at(2), QString::fromLatin1(c.milestonePlays));
        EXPECT_EQ(seen.at(3), QString::fromLatin1(c.goalPlays));
    }
}

// Every request for the milestone walks the whole fallback chain, yet each path is checked once. A
// miss is remembered as well as a hit, and hasAsset answers from the same memory.
TEST_F(AudioServiceTest, EachAssetIsCheckedOnce)
{
    auto audio = service({kBubble});
    for (int i = 0; i < 3; ++i)
        audio->playStreakMilestone();
    EXPECT_FALSE(audio->hasAsset(kGoal));
    EXPECT_EQ(m_checks[kStreak], 1);
    EXPECT_EQ(m_checks[kGoal], 1);
}

TEST_F(AudioServiceTest, AfterDisposeRequestsDoNothing)
{
    auto audio = service({kBubble});
    audio->playBubble();
    // The goal sound is absent, so after this both requests below would play the bubble if they
    // got through; the count of one play covers them both.
    audio->dispose();
    audio->playBubble();
    audio->playGoalComplete();
    // calls() has to come first, as it runs the event loop that fills m_calls for the count on the
    // next line.
    EXPECT_EQ(calls().last(), QStringLiteral("dispose"));
    EXPECT_EQ(m_calls.count(QStringLiteral("play assets/sounds/bubble_button.wav")), 1);
    EXPECT_FALSE(audio->isInitialized());
    EXPECT_FALSE(audio->hasPlayer());
}

TEST_F(AudioServiceTest, APlaybackFailureIsLoggedAndSwallowed)
{
    // Only play fails; create and configure still succeed, so the error comes from the playback
    // itself.
    m_failPlays = true;
    toolkit::log::Capture log;
    auto audio = service({kBubble});
    audio->playBubble();
    (void)calls();
    EXPECT_TRUE(log.contains(QStringLiteral("[AudioService] Audio playback failed: playback_failed")));
}

TEST(AudioServiceBundle, TheThreeSoundsShipWithTheProgram)
{
    toolkit::engine::BinaryMessenger messenger;
    // Without a check of its own the service looks in the real bundle, so this fails if a sound is
    // missing from the build.
    AudioService audio(&messenger);
    for (const char *sound : {AudioService::kBubble, AudioService::kGoalComplete, AudioService::kStreakMilestone})
        EXPECT_TRUE(audio.hasAsset(QString::fromLatin1(sound))) << sound;
    EXPECT_FALSE(audio.hasAsset(QStringLiteral("sounds/none.wav")));
}

TEST(AudioServiceBundle, TheCurrentServiceIsForgottenWithIt)
{
    // The messenger lives outside the inner block so that only the service is destroyed there. Its
    // destructor has to clear current(), or later callers would hold a dangling pointer.
    toolkit::engine::BinaryMessenger messenger;
    {
        AudioService audio(&messenger);
        audio.makeCurrent();
        EXPECT_EQ(AudioService::current(), &audio);
    }
    EXPECT_EQ(AudioService::current(), nullptr);
}

} // namespace
