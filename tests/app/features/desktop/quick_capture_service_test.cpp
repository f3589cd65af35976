// Quick capture over the hotkeys plug-in as this desktop has it (it answers not available) and a
// stand-in tray: presses reach the root's actions, and the tray still comes up.

#include "app/features/desktop/state/desktop_services.h"

#include "plugins/hotkeys/hotkeys_plugin.h"
#include "plugins/support/unavailable_plugin.h"
#include "plugins/tray/tray_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace desktop;
using testing_support::runTask;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodChannel;
using toolkit::engine::MethodResult;

class QuickCaptureTest : public ::testing::Test {
protected:
    QuickCaptureTest()
    {
        m_trayHost.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            m_trayCalls.push_back(call.method);
            if (call.method == QLatin1String("setIcon"))
                m_iconPaths.push_back(call.arguments.toMap().at(EncodableValue("path")).toString());
            result.success(call.method == QLatin1String("isAvailable") ? EncodableValue(true)
                                                                       : EncodableValue());
        });
        m_capture.setShowMainWindow([this] { m_events.push_back(QStringLiteral("window")); });
    }

    void initialize(bool tray = true)
    {
        runTask(m_capture.initialize(preset(QStringLiteral("space")), tray,
                                     preset(QStringLiteral("period"))));
    }

    void setAllCallbacks()
    {
        const auto record = [this](const char *name) {
            return [this, name] { m_events.push_back(QString::fromLatin1(name)); };
        };
        m_capture.setCallbacks({record("quick add (tray)"), record("scratch pad"),
                                record("quick add (hotkey)"), record("show app"),
                                record("quit")});
    }

    // As the plug-in reports a press.
    void pressHotkey(const QString &identifier)
    {
        runTask(m_hotkeyEvents.invokeMethod(QStringLiteral("onHotkey"), EncodableValue(identifier)));
        testing_support::processEvents();
    }

    static HotkeyPreset preset(const QString &key)
    {
        return HotkeyPreset{{QStringLiteral("control"), QStringLiteral("alt")}, key, key};
    }

    toolkit::engine::BinaryMessenger m_messenger;
    plugins::UnavailablePlugin m_hotkeysPlugin{&m_messenger,
                                               QString::fromLatin1(plugins::hotkeys::kChannel),
                                               QStringLiteral("Global hotkeys")};
    MethodChannel m_trayHost{&m_messenger, QString::fromLatin1(plugins::tray::kChannel)};
    MethodChannel m_hotkeyEvents{&m_messenger,
                                 QString::fromLatin1(plugins::hotkeys::kEventChannel)};
    std::vector<QString> m_trayCalls;
    QStringList m_iconPaths;
    std::vector<QString> m_events;
    HotkeyService m_hotkeys{&m_messenger};
    TrayService m_tray{&m_messenger};
    QuickCaptureService m_capture{m_hotkeys, m_tray};
};

TEST_F(QuickCaptureTest, HotkeysThisDesktopLacksAreLoggedOnceAndTheTrayStillComesUp)
{
    toolkit::log::Capture log;
    initialize();
    EXPECT_TRUE(m_capture.isInitialized());
    EXPECT_TRUE(m_tray.iconShown());
    EXPECT_EQ(log.lines().filter(QStringLiteral("[HotkeyService] global hotkeys not available")).size(), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("[QuickCaptureService] initialize failed")));
}

TEST_F(QuickCaptureTest, EachPressAndMenuEntryRunsItsAction)
{
    initialize();
    setAllCallbacks();
    struct Case {
        const char *name;
        std::function<void()> act;
        std::vector<QString> events;
    };
    const Case cases[] = {
        {"create-task hotkey", [this] { pressHotkey(QStringLiteral("create_task")); },
         {QStringLiteral("window"), QStringLiteral("quick add (hotkey)")}},
        {"scratch-pad hotkey", [this] { pressHotkey(QStringLiteral("scratch_pad")); },
         {QStringLiteral("scratch pad")}},
        {"tray quick add", [this] { m_capture.quickAddTask(); },
         {QStringLiteral("window"), QStringLiteral("quick add (tray)")}},
        {"tray show", [this] { m_capture.showApp(); },
         {QStringLiteral("window"), QStringLiteral("show app")}},
        {"tray quit", [this] { m_capture.quit(); }, {QStringLiteral("quit")}},
        {"unknown hotkey", [this] { pressHotkey(QStringLiteral("other")); }, {}},
    };
    for (const Case &c : cases) {
        m_events.clear();
        c.act();
        EXPECT_EQ(m_events, c.events) << c.name;
    }
}

TEST_F(QuickCaptureTest, CreateTaskHotkeyWithoutAQuickAddActionOnlyShowsTheWindow)
{
    initialize();
    pressHotkey(QStringLiteral("create_task"));
    EXPECT_EQ(m_events, std::vector<QString>{QStringLiteral("window")});
}

TEST_F(QuickCaptureTest, TheTraySwitchRemovesAndRemakesTheIcon)
{
    initialize(false);
    EXPECT_FALSE(m_tray.iconShown());
    runTask(m_capture.applyTray(true));
    EXPECT_TRUE(m_tray.iconShown());
    runTask(m_capture.applyTray(false));
    EXPECT_FALSE(m_tray.iconShown());
    runTask(m_capture.applyTray(true));
    EXPECT_TRUE(m_tray.iconShown());
    EXPECT_EQ(std::count(m_trayCalls.begin(), m_trayCalls.end(), QStringLiteral("setIcon")), 2);
    EXPECT_EQ(std::count(m_trayCalls.begin(), m_trayCalls.end(), QStringLiteral("destroy")), 1);
}

} // namespace

namespace {

TEST_F(QuickCaptureTest, ASyncStateThatComesWhileTheIconIsMadeIsShownOnceItIs)
{
    QCoro::Task<> initializing = m_tray.initialize({});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_iconPaths.isEmpty(); }));
    // The icon of the first state is on its way; the connection drops meanwhile.
    runTask(m_tray.setIconForSyncState(TrayIconState::offline));
    runTask(std::move(initializing));
    ASSERT_TRUE(m_tray.isInitialized());
    EXPECT_EQ(m_iconPaths.last(), QStringLiteral("assets/images/logo_offline.ico"));
}

} // namespace
