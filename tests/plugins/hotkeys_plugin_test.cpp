// Global hotkeys on an X server of the test's own: grabs against a rival client that holds a
// combination, and presses made through XTEST reaching the application.
#include "plugins/hotkeys/hotkeys_plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/private_xvfb.h"
#include "tests/support/x_client.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/method_channel.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace plugins::hotkeys {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

using testing_support::XClient;
constexpr quint32 kNumLock = XClient::kNumLock;
// Key codes as the application sends them; the table test below shows 0x04 becoming 'a' and 0x2C
// becoming a space.
constexpr int kUsageA = 0x04;
constexpr int kUsageSpace = 0x2C;

// Puts two clients on one X server: the plug-in's backend and a rival. The server lets only one
// client hold a given key and modifier combination, so what the rival can or cannot grab tells
// what the plug-in holds.
class HotkeysPluginTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies use the rival
        // and the plug-in without checking them.
        ASSERT_TRUE(m_xvfb.started());
        m_rival = std::make_unique<XClient>(m_xvfb.display());
        std::unique_ptr<HotkeyBackend> backend = x11Backend(m_xvfb.display());
        ASSERT_TRUE(backend);
        m_plugin = std::make_unique<HotkeysPlugin>(&m_messenger, std::move(backend));
        // Stands in for the application's end of the event channel. Presses arrive as method calls
        // from the plug-in, and each one is answered so that its call completes.
        m_events.setMethodCallHandler([this](const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result) {
            const EncodableMap &press = call.arguments.toMap();
            m_pressed << press.at(EncodableValue("identifier")).toString();
            m_pressTimes.push_back(press.at(EncodableValue("time")).toInt());
            result.success();
        });
    }
    // Empty when registered, else the error code.
    QString registerHotkey(const char *identifier, int usage, QStringList modifiers = {"control", "shift"})
    {
        EncodableList list;
        for (const QString &modifier : modifiers)
            list.emplace_back(modifier);
        // A refusal comes back as an exception; it is reduced to its code so that one comparison
        // covers both outcomes.
        try {
            runTask(m_caller.invokeMethod(QStringLiteral("register"),
                                          EncodableMap{{EncodableValue("identifier"), EncodableValue(identifier)},
                                                       {EncodableValue("usage"), EncodableValue(usage)},
                                                       {EncodableValue("modifiers"), EncodableValue(std::move(list))}}));
        } catch (const toolkit::engine::MethodCallException &error) {
            return error.code();
        }
        return {};
    }
    void unregister(const char *identifier)
    {
        runTask(m_caller.invokeMethod(QStringLiteral("unregister"),
                                      EncodableMap{{EncodableValue("identifier"), EncodableValue(identifier)}}));
    }

    // Members are destroyed in reverse order, so the server outlives the rival and the plug-in,
    // which are clients of it, and the messenger outlives the plug-in and the channels that point
    // to it.
    testing_support::PrivateXvfb m_xvfb;
    std::unique_ptr<XClient> m_rival;
    toolkit::engine::BinaryMessenger m_messenger;
    toolkit::engine::MethodChannel m_caller{&m_messenger, QString::fromLatin1(kChannel)};
    toolkit::engine::MethodChannel m_events{&m_messenger, QString::fromLatin1(kEventChannel)};
    std::unique_ptr<HotkeysPlugin> m_plugin;
    QStringList m_pressed;
    std::vector<qint64> m_pressTimes;
};

TEST(HotkeyKeysyms, HidUsagesMapToTheirKeysyms)
{
    // The rows sit on the edges of each run. Letters go from 0x04 to 0x1D, and 'a' plus 25 is 'z'.
    // Digits run from '1' at 0x1E to '9' at 0x26, but '0' follows at 0x27, so plain addition would
    // give ':' there. 0x3A to 0x45 spans twelve keys, 0xFFBE to 0xFFC9, and 0x46 just past them
    // has no keysym.
    const std::pair<int, std::optional<quint32>> cases[] = {
        {0x04, 'a'}, {0x1D, 'z'}, {0x1E, '1'}, {0x26, '9'}, {0x27, '0'}, {0x2C, ' '}, {0x2D, '-'},
        {0x37, '.'}, {0x38, '/'}, {0x3A, 0xFFBE}, {0x45, 0xFFC9}, {0x28, std::nullopt}, {0x46, std::nullopt},
    };
    for (const auto &[usage, keysym] : cases)
        EXPECT_EQ(keysymForUsage(usage), keysym) << "usage 0x" << std::hex << usage;
}

TEST_F(HotkeysPluginTest, ACombinationARivalHoldsIsRefusedAndOthersStillRegister)
{
    ASSERT_TRUE(m_rival->grab('a', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    EXPECT_EQ(registerHotkey("create", kUsageA), QString::fromLatin1(kRefusedCode));
    // Registered after the refusal, to show that one refused combination does not stop the next.
    EXPECT_EQ(registerHotkey("scratch", kUsageSpace), QString());
    // Held by us now: the rival cannot take it.
    EXPECT_FALSE(m_rival->grab(' ', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
}

TEST_F(HotkeysPluginTest, ARefusedGrabLeavesNoVariantHeld)
{
    // The rival holds only the NumLock form, so the plain form is taken before the refusal.
    const quint16 numLocked = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2;
    // X matches a grab against the exact modifier state, so Ctrl+Shift+A with NumLock on is a
    // separate grab from the plain one and can be held by a different client.
    ASSERT_TRUE(m_rival->grab('a', numLocked));
    EXPECT_EQ(registerHotkey("create", kUsageA), QString::fromLatin1(kRefusedCode));
    // A fresh client holds nothing itself, so its success shows that the plain form was released
    // again after the refusal.
    XClient third(m_xvfb.display());
    EXPECT_TRUE(third.grab('a', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
}

TEST_F(HotkeysPluginTest, APressReachesTheApplicationWithNumLockOffAndOn)
{
    ASSERT_EQ(registerHotkey("scratch", kUsageSpace), QString());
    ASSERT_EQ(registerHotkey("create", kUsageA), QString());
    m_rival->chord(' ');
    ASSERT_TRUE(waitUntil([&] { return m_pressed.size() == 1; }));
    EXPECT_EQ(m_pressed, QStringList{QStringLiteral("scratch")});

    // The tap switches NumLock on, so the next chord carries an extra modifier bit and reaches the
    // plug-in only through the NumLock form of its grab. The second tap below switches it off
    // again.
    m_rival->tap(kNumLock);
    m_rival->chord('a');
    ASSERT_TRUE(waitUntil([&] { return m_pressed.size() == 2; }));
    EXPECT_EQ(m_pressed.last(), QStringLiteral("create"));
    m_rival->tap(kNumLock);
    // Each press brings the server's time along for the window's activation.
    ASSERT_EQ(m_pressTimes.size(), 2u);
    EXPECT_GT(m_pressTimes[0], 0);
    // Equal times are allowed because server time counts in milliseconds and two presses may share
    // one.
    EXPECT_GE(m_pressTimes[1], m_pressTimes[0]);
}

TEST_F(HotkeysPluginTest, UnregisteringGivesTheCombinationBack)
{
    ASSERT_EQ(registerHotkey("scratch", kUsageSpace), QString());
    ASSERT_EQ(registerHotkey("create", kUsageA), QString());
    unregister("scratch");
    EXPECT_TRUE(m_rival->grab(' ', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    // Unregistering one combination must leave the other held, so this grab is expected to fail
    // until "unregisterAll" has run.
    EXPECT_FALSE(m_rival->grab('a', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    runTask(m_caller.invokeMethod(QStringLiteral("unregisterAll")));
    EXPECT_TRUE(m_rival->grab('a', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    // A press after unregistering reaches nothing.
    m_rival->ungrab(' ', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    // The rival took this combination above to prove it was free and has just let it go, so its
    // own grab cannot be what swallows the press.
    m_rival->chord(' ');
    m_rival->sync();
    // The absence of a press cannot be waited for, so pending events are given a chance to deliver
    // one before the list is checked.
    testing_support::processEvents();
    EXPECT_TRUE(m_pressed.isEmpty());
}

TEST(HotkeysPluginWithoutDesktop, EveryRegistrationIsRefused)
{
    toolkit::engine::BinaryMessenger messenger;
    // A null backend is a valid state: registering answers with the refusal code, the same one a
    // taken combination gives, while "unregisterAll" still succeeds.
    HotkeysPlugin plugin(&messenger, nullptr);
    toolkit::engine::MethodChannel caller(&messenger, QString::fromLatin1(kChannel));
    try {
        runTask(caller.invokeMethod(QStringLiteral("register"),
                                    EncodableMap{{EncodableValue("identifier"), EncodableValue("x")},
                                                 {EncodableValue("usage"), EncodableValue(kUsageA)}}));
        // Reached only when the call did not throw; without it, a registration that went through
        // would pass unnoticed.
        ADD_FAILURE() << "registered without a desktop";
    } catch (const toolkit::engine::MethodCallException &error) {
        EXPECT_EQ(error.code(), QString::fromLatin1(kRefusedCode));
    }
    EXPECT_NO_THROW(runTask(caller.invokeMethod(QStringLiteral("unregisterAll"))));
}

} // namespace
} // namespace plugins::hotkeys
