// Quick capture and the hotkey service over a stand-in hotkeys plug-in that refuses the
// combinations a test names, and a stand-in tray: presses reach the root's actions, refusals are
// logged and published, and the tray still comes up.

#include "app/features/desktop/desktop_module.h"
#include "app/features/desktop/state/desktop_services.h"
#include "app/features/desktop/state/desktop_units.h"

#include "plugins/hotkeys/hotkeys_channel.h"
#include "plugins/tray/tray_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace desktop;
using testing_support::runTask;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodChannel;
using toolkit::engine::MethodResult;

// Drives the desktop quick-capture and hotkey services against fake plug-in hosts that share one
// in-process messenger. Calls from the services arrive at the two host handlers, which write them
// down as text lines and answer with success, a refusal or a failure. Presses travel the other
// way, over the event channel, and end in callbacks that append to m_events. Tests usually name
// refusals first, since registration happens inside initialize, then act and compare the recorded
// lines, events and published states. In a HotkeyRegistrationState the first flag is create-task
// and the second scratch-pad.
class QuickCaptureTest : public ::testing::Test {
protected:
    QuickCaptureTest()
    {
        // Every tray call succeeds with an empty value except isAvailable, which has to answer
        // true for the service to go on and make an icon.
        m_trayHost.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            m_trayCalls.push_back(call.method);
            if (call.method == QLatin1String("setIcon"))
                m_iconPaths.push_back(call.arguments.toMap().at(EncodableValue("path")).toString());
            result.success(call.method == QLatin1String("isAvailable") ? EncodableValue(true)
                                                                       : EncodableValue());
        });
        m_hotkeysHost.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            // Missing keys give an empty value instead of throwing, so a call with fewer arguments
            // still produces a line.
            const auto field = [&call](const char *key) {
                const auto &map = call.arguments.toMap();
                const auto it = map.find(EncodableValue(key));
                return it == map.end() ? EncodableValue() : it->second;
            };
            QString line = call.method;
            if (call.method == QLatin1String("register")) {
                // The usage is written in hexadecimal without a prefix, so a usage of 44 appears
                // as 2c in the expected lines.
                line += QLatin1Char(' ') + field("name").toString() + QLatin1Char(' ')
                    + QString::number(field("usage").toInt(), 16);
                // The lambda returns by value, so the result is given a name here to keep it alive
                // for the whole loop.
                const EncodableValue modifiers = field("modifiers");
                for (const EncodableValue &modifier : modifiers.toList())
                    line += QLatin1Char(' ') + modifier.toString();
                // mid(9) drops the leading "register " (eight letters and a space), so "register
                // create-task 4 control shift" is looked up as "create-task 4 control shift". The
                // modifiers must be named in the order the service sends them.
                if (m_refused.contains(line.mid(9))) {
                    m_hotkeyCalls.push_back(line + QStringLiteral(" refused"));
                    result.error(QStringLiteral("refused"), QStringLiteral("BadAccess"));
                    return;
                }
                // Reached only when the combination was not refused. A refused registration
                // therefore leaves the identifier of an earlier one in place, or none at all.
                m_ids[field("name").toString()] = field("identifier").toString();
            } else if (call.method == QLatin1String("unregister")) {
                line += QLatin1Char(' ') + field("identifier").toString();
            }
            // Recorded before the failure check, so a call listed in m_failing still shows up
            // among the calls.
            m_hotkeyCalls.push_back(line);
            if (m_failing.contains(call.method))
                result.error(QStringLiteral("broken"), QStringLiteral("plug-in gone"));
            else
                result.success();
        });
        m_capture.setShowMainWindow([this] { m_events.push_back(QStringLiteral("window")); });
        // The listener hears changes only, not the state at the time it is added, so m_published
        // starts empty.
        m_hotkeys.addListener([this](const HotkeyRegistrationState &state) { m_published.push_back(state); });
    }

    void initialize(bool tray = true)
    {
        // The first presets are "create-task 4 control shift" and a scratch pad one with usage 2c;
        // tests that refuse a start-up hotkey must spell it that way.
        runTask(m_capture.initialize(createTaskHotkeyPresets().first(), tray, scratchPadHotkeyPresets().first()));
    }

    void setAllCallbacks()
    {
        // The inner lambda keeps the bare pointer, which works because the names passed in are
        // string literals and live as long as the program.
        const auto record = [this](const char *name) {
            return [this, name] { m_events.push_back(QString::fromLatin1(name)); };
        };
        // The callbacks are positional: tray quick add, scratch pad, hotkey quick add, show app,
        // quit. Two of them are quick adds, so the recorded names tell them apart.
        m_capture.setCallbacks({record("quick add (tray)"), record("scratch pad"),
                                record("quick add (hotkey)"), record("show app"),
                                record("quit")});
    }

    // As the plug-in reports a press of the hotkey last registered under the name.
    void pressHotkey(const QString &name, quint32 time = 1000)
    {
        // A name without a recorded identifier is sent as the identifier itself, which is how a
        // test presses a hotkey that was never registered.
        runTask(m_hotkeyEvents.invokeMethod(
            QStringLiteral("onHotkey"),
            toolkit::engine::EncodableMap{{EncodableValue("identifier"), EncodableValue(m_ids.value(name, name))},
                                          {EncodableValue("time"), EncodableValue(qint64(time))}}));
        // Lets work that the press left in the event queue run before the caller looks at the
        // events.
        testing_support::processEvents();
    }

    // Declared first because the channels and services below are built on its address; it is also
    // destroyed last.
    toolkit::engine::BinaryMessenger m_messenger;
    MethodChannel m_hotkeysHost{&m_messenger, QString::fromLatin1(plugins::hotkeys::kChannel)};
    // "name usage modifiers..." the stand-in plug-in refuses; methods it fails.
    QStringList m_refused;
    QStringList m_failing;
    QStringList m_hotkeyCalls;
    // Maps a hotkey name to the identifier of its latest accepted registration. Identifiers change
    // with each registration, so tests look them up here instead of writing them out.
    QHash<QString, QString> m_ids;
    std::vector<HotkeyRegistrationState> m_published;
    MethodChannel m_trayHost{&m_messenger, QString::fromLatin1(plugins::tray::kChannel)};
    // Carries calls from the plug-in side to the service, the opposite direction to m_hotkeysHost.
    MethodChannel m_hotkeyEvents{&m_messenger,
                                 QString::fromLatin1(plugins::hotkeys::kEventChannel)};
    std::vector<QString> m_trayCalls;
    QStringList m_iconPaths;
    std::vector<QString> m_events;
    HotkeyService m_hotkeys{&m_messenger};
    TrayService m_tray{&m_messenger};
    // Holds on to the two services above, so it must stay declared after them.
    QuickCaptureService m_capture{m_hotkeys, m_tray};
};

TEST_F(QuickCaptureTest, ARefusedHotkeyIsLoggedAndPublishedAndTheTrayStillComesUp)
{
    m_refused << QStringLiteral("create-task 4 control shift");
    toolkit::log::Capture log;
    initialize();
    EXPECT_TRUE(m_capture.isInitialized());
    EXPECT_TRUE(m_tray.iconShown());
    EXPECT_TRUE(log.contains(QStringLiteral("[HotkeyService] create-task hotkey (Ctrl+Shift+A) rejected by OS, likely in "
                                            "use by another app. Continuing without it. ")));
    // Create-task was refused and scratch-pad accepted, so a refusal clears its own flag and
    // leaves the other alone.
    EXPECT_EQ(m_hotkeys.registrationState(), (HotkeyRegistrationState{false, true}));
    // Cleared first, then the scratch pad, then quick add.
    EXPECT_EQ(m_hotkeyCalls, (QStringList{QStringLiteral("unregisterAll"), QStringLiteral("register scratch-pad 2c control shift"),
                                          QStringLiteral("register create-task 4 control shift refused")}));
    // The refused one is not pressed through the old name.
    pressHotkey(QStringLiteral("create-task"));
    // No identifier was recorded for the refused hotkey, so the press went out under the plain
    // name and found no handler.
    EXPECT_TRUE(m_events.empty());
}

TEST_F(QuickCaptureTest, ANewPresetReplacesTheHotkeyOnlyWhileQuickCaptureRuns)
{
    // Quick capture has not been initialized yet, so the change must not reach the plug-in.
    runTask(m_capture.updateCreateTaskHotkey(createTaskHotkeyPresets().at(1)));
    EXPECT_TRUE(m_hotkeyCalls.isEmpty());

    // Refusing the start-up combination means no create-task hotkey is held, which is why the
    // first update below registers without an unregister before it.
    m_refused << QStringLiteral("create-task 4 control shift");
    initialize();
    // Set after initialize on purpose: the handlers registered at start must look the callbacks up
    // when a press comes, not copy them at registration.
    setAllCallbacks();
    m_hotkeyCalls.clear();
    // Drops the states published during start-up, so that the comparison below sees the update
    // alone.
    m_published.clear();
    runTask(m_capture.updateCreateTaskHotkey(createTaskHotkeyPresets().at(1)));
    EXPECT_EQ(m_hotkeyCalls, QStringList{QStringLiteral("register create-task 4 control alt")});
    // The scratch pad flag was already true from start-up, so gaining create-task is a single
    // change from {false, true} to {true, true}.
    EXPECT_EQ(m_published, (std::vector<HotkeyRegistrationState>{{true, true}}));
    // The handler from start-up stays.
    pressHotkey(QStringLiteral("create-task"));
    EXPECT_EQ(m_events, (std::vector<QString>{QStringLiteral("window"), QStringLiteral("quick add (hotkey)")}));

    // A second change releases the held one first, and registers under a new identifier.
    const QString before = m_ids.value(QStringLiteral("create-task"));
    m_hotkeyCalls.clear();
    runTask(m_capture.updateCreateTaskHotkey(createTaskHotkeyPresets().at(2)));
    EXPECT_EQ(m_hotkeyCalls, (QStringList{QStringLiteral("unregister ") + before,
                                          QStringLiteral("register create-task 17 control shift")}));
    EXPECT_NE(m_ids.value(QStringLiteral("create-task")), before);
    // The released identifier must be forgotten on the service's side too, so a late press
    // carrying it is reported as unhandled.
    EXPECT_FALSE(m_hotkeys.press(before));
}

TEST_F(QuickCaptureTest, HotkeysDoNothingWhenClearingThemFailedAtStart)
{
    // Clearing old registrations is the first call of the start, so failing it stops the service
    // before it registers anything.
    m_failing << QStringLiteral("unregisterAll");
    toolkit::log::Capture log;
    initialize();
    EXPECT_TRUE(log.contains(QStringLiteral("[HotkeyService] initialize failed: ")));
    EXPECT_FALSE(m_hotkeys.isInitialized());
    // Had the service carried on after the failure, register lines would follow this one.
    EXPECT_EQ(m_hotkeyCalls, QStringList{QStringLiteral("unregisterAll")});
    EXPECT_EQ(m_hotkeys.registrationState(), HotkeyRegistrationState{});
}

TEST_F(QuickCaptureTest, DisposeReleasesEverythingAndClearsBothFlagsEvenWhenThePlugInFails)
{
    initialize();
    EXPECT_EQ(m_hotkeys.registrationState(), (HotkeyRegistrationState{true, true}));
    // Added after initialize, because the start itself calls unregisterAll and would fail with it.
    m_failing << QStringLiteral("unregisterAll") << QStringLiteral("unregister");
    toolkit::log::Capture log;
    // The plug-in reports an error, yet the scratch pad flag still goes down: {true, true} becomes
    // {true, false}.
    runTask(m_hotkeys.unregisterScratchPad());
    EXPECT_TRUE(log.contains(QStringLiteral("[HotkeyService] unregister scratch-pad failed: ")));
    // With scratch-pad already cleared, this takes down the one flag left, so the last published
    // state is {false, false}.
    runTask(m_capture.dispose());
    EXPECT_TRUE(log.contains(QStringLiteral("[HotkeyService] dispose unregisterAll failed: ")));
    EXPECT_EQ(m_published.back(), HotkeyRegistrationState{});
    // Every change was seen, one flag at a time.
    EXPECT_EQ(m_published, (std::vector<HotkeyRegistrationState>{{false, true}, {true, true}, {true, false}, {false, false}}));
    EXPECT_FALSE(m_capture.isInitialized());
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
    // The create-task hotkey, tray quick add and tray show bring the window forward before their
    // own action; the scratch pad and quit leave it alone. The last row presses a name without a
    // registration and expects nothing.
    const Case cases[] = {
        {"create-task hotkey", [this] { pressHotkey(QStringLiteral("create-task")); },
         {QStringLiteral("window"), QStringLiteral("quick add (hotkey)")}},
        {"scratch-pad hotkey", [this] { pressHotkey(QStringLiteral("scratch-pad")); },
         {QStringLiteral("scratch pad")}},
        {"tray quick add", [this] { m_capture.quickAddTask(); },
         {QStringLiteral("window"), QStringLiteral("quick add (tray)")}},
        {"tray show", [this] { m_capture.showApp(); },
         {QStringLiteral("window"), QStringLiteral("show app")}},
        {"tray quit", [this] { m_capture.quit(); }, {QStringLiteral("quit")}},
        {"unknown hotkey", [this] { pressHotkey(QStringLiteral("other")); }, {}},
    };
    for (const Case &c : cases) {
        // Each row compares the whole list, so events of the row before must not remain.
        m_events.clear();
        c.act();
        EXPECT_EQ(m_events, c.events) << c.name;
    }
}

TEST_F(QuickCaptureTest, CreateTaskHotkeyWithoutAQuickAddActionOnlyShowsTheWindow)
{
    initialize();
    // No callbacks were set, so the press has an empty quick add action to deal with; the window
    // handler comes from the fixture's constructor.
    pressHotkey(QStringLiteral("create-task"));
    EXPECT_EQ(m_events, std::vector<QString>{QStringLiteral("window")});
}

TEST_F(QuickCaptureTest, TheTraySwitchRemovesAndRemakesTheIcon)
{
    // Hotkeys start as usual here; only the icon is held back.
    initialize(false);
    EXPECT_FALSE(m_tray.iconShown());
    runTask(m_capture.applyTray(true));
    EXPECT_TRUE(m_tray.iconShown());
    runTask(m_capture.applyTray(false));
    EXPECT_FALSE(m_tray.iconShown());
    runTask(m_capture.applyTray(true));
    EXPECT_TRUE(m_tray.iconShown());
    // Switching on, off and on again makes the icon twice and destroys it once, so starting with
    // the tray off touches neither.
    EXPECT_EQ(std::count(m_trayCalls.begin(), m_trayCalls.end(), QStringLiteral("setIcon")), 2);
    EXPECT_EQ(std::count(m_trayCalls.begin(), m_trayCalls.end(), QStringLiteral("destroy")), 1);
}

// Focus-stealing prevention lets the window forward only with the press's own time, and only
// the press's activation may carry it.
TEST_F(QuickCaptureTest, TheWindowActivatedForAPressCarriesThePressTimeAndNothingElseDoes)
{
    initialize();
    std::vector<quint32> times;
    // Replaces the fixture's window handler, so the time is read at the moment the window would be
    // activated.
    m_capture.setShowMainWindow([this, &times] { times.push_back(m_capture.activationTime()); });
    // Only the scratch pad slot is filled, because that hotkey does not go through the window
    // handler. The others are empty, so each of the three actions below adds exactly one time.
    m_capture.setCallbacks({{}, [this, &times] { times.push_back(m_capture.activationTime()); }, {}, {}, {}});
    pressHotkey(QStringLiteral("create-task"), 81234);
    pressHotkey(QStringLiteral("scratch-pad"), 81300);
    m_capture.showApp();
    // The tray's show has no press behind it and reads 0, not the 81300 of the press before.
    EXPECT_EQ(times, (std::vector<quint32>{81234, 81300, 0}));
    // The time is also back to 0 once the handlers have returned.
    EXPECT_EQ(m_capture.activationTime(), 0u);
}

} // namespace

namespace {

TEST_F(QuickCaptureTest, ASyncStateThatComesWhileTheIconIsMadeIsShownOnceItIs)
{
    // A QCoro task starts running at once, so this gets as far as its first suspension and is
    // finished later by runTask.
    QCoro::Task<> initializing = m_tray.initialize({});
    // A recorded path means setIcon has reached the host while initialize is still unfinished,
    // which is the moment the test needs.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_iconPaths.isEmpty(); }));
    // The icon of the first state is on its way; the connection drops meanwhile.
    runTask(m_tray.setIconForSyncState(TrayIconState::offline));
    runTask(std::move(initializing));
    ASSERT_TRUE(m_tray.isInitialized());
    // The offline state must win over the icon requested first, so it has to be sent again after
    // the icon exists.
    EXPECT_EQ(m_iconPaths.last(), QStringLiteral("assets/images/logo_offline.ico"));
}

TEST_F(QuickCaptureTest, ChoosingAPresetStoresItsIndexAndRegistersItOnceQuickCaptureRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto store = std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("p.json")));
    // A string where an integer is expected makes the read fail, while the -1 below reads well but
    // is no valid index. Both end at the first preset.
    store->setString(QStringLiteral("create_task_hotkey_preset"), QStringLiteral("two"));
    store->setInt(QStringLiteral("scratch_pad_hotkey_preset"), -1);
    toolkit::state::Container c;
    c.notifier(core::sync::sharedPreferencesProvider).set(store);
    // The container is never handed m_capture, so this is what lets its binding units reach the
    // service.
    m_capture.makeCurrent();
    {
        toolkit::log::Capture log;
        EXPECT_EQ(c.read(createTaskBindingProvider), createTaskHotkeyPresets().first());
        EXPECT_TRUE(log.contains(QStringLiteral("[Preferences] Mirror read failed for create_task_hotkey_preset: ")));
    }
    EXPECT_EQ(c.read(scratchPadBindingProvider), scratchPadHotkeyPresets().first());

    const HotkeyPreset ctrlAltSpace = scratchPadHotkeyPresets().at(1);
    runTask(c.notifier(scratchPadBindingProvider).set(ctrlAltSpace));
    EXPECT_EQ(store->getInt(QStringLiteral("scratch_pad_hotkey_preset")), 1);
    EXPECT_EQ(c.read(scratchPadBindingProvider), ctrlAltSpace);
    // The choice is stored but not registered, as quick capture is not running yet.
    EXPECT_TRUE(m_hotkeyCalls.isEmpty());

    initialize();
    // The fixture's initialize registered the first presets whatever the store holds; those calls
    // are dropped here.
    m_hotkeyCalls.clear();
    runTask(c.notifier(scratchPadBindingProvider).set(scratchPadHotkeyPresets().at(2)));
    // One call releases the scratch pad hotkey held since start-up and one registers the new
    // preset.
    ASSERT_EQ(m_hotkeyCalls.size(), 2);
    EXPECT_EQ(m_hotkeyCalls.last(), QStringLiteral("register scratch-pad 37 control shift"));
    // A preset of the other list is not one of this unit's.
    m_hotkeyCalls.clear();
    runTask(c.notifier(scratchPadBindingProvider).set(createTaskHotkeyPresets().first()));
    EXPECT_TRUE(m_hotkeyCalls.isEmpty());
    // The foreign preset left the stored index at 2 as well as sending nothing.
    EXPECT_EQ(store->getInt(QStringLiteral("scratch_pad_hotkey_preset")), 2);
}

// What the settings' shortcut rows show: the unit follows every registration the service makes.
TEST_F(QuickCaptureTest, TheRegistrationUnitFollowsTheServiceFromStartToAnotherPreset)
{
    m_refused << QStringLiteral("create-task 4 control shift");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    toolkit::state::Container c;
    c.notifier(core::sync::sharedPreferencesProvider)
        .set(std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("p.json"))));
    // Connected before the start, so the unit sees the registrations made during initialize.
    publishHotkeyRegistration(c, m_hotkeys);
    EXPECT_EQ(c.read(hotkeyRegistrationProvider), HotkeyRegistrationState{});
    m_capture.makeCurrent();
    initialize();
    EXPECT_EQ(c.read(hotkeyRegistrationProvider), (HotkeyRegistrationState{false, true}));
    // The second preset is not among the refused ones, so choosing it turns the create-task flag
    // on and the unit shows it without being read anew from the service.
    runTask(c.notifier(createTaskBindingProvider).set(createTaskHotkeyPresets().at(1)));
    EXPECT_EQ(c.read(hotkeyRegistrationProvider), (HotkeyRegistrationState{true, true}));
}

} // namespace
