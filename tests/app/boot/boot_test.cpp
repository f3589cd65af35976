/*
 * Tests how the desktop app starts. BootTest runs bootApplication on a host window against the
 * test server, with preferences and folders in a temporary directory, and judges the result by the
 * log lines, the widget the window ends up with and the preferences left behind. BootStepsTest
 * checks single steps with neither window nor server. Tests shape a start by editing the
 * BootEnvironment from environment() or by preparing files and preferences first. A log capture
 * has to exist before the boot runs, or the lines it is asked about are missed.
 */
#include "app/boot/boot.h"
#include "app/boot/boot_steps.h"
#include "app/boot/fatal_start_page.h"
#include "app/boot/main_window_root.h"
#include "app/core/api/api_config.h"
#include "app/core/platform/launch_at_startup.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/desktop/state/hotkey_preset.h"
#include "plugins/multi_window/multi_window_channels.h"
#include "runner/host_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/async/uncaught_error.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QCoroTimer>
#include <QTimer>

namespace boot {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::prefs::PreferenceStore;

// Keeps the tagged lines in the order they were logged, so that output from other parts cannot
// disturb an exact comparison.
QStringList bootLines(const toolkit::log::Capture &log)
{
    QStringList lines;
    for (const QString &line : log.lines())
        if (line.startsWith(QLatin1String("[BOOT] ")))
            lines << line;
    return lines;
}

// A failure that happens after the given time.
QCoro::Task<> failingAfter(int ms, const char *message)
{
    // The sleep suspends the coroutine, so the error reaches whoever awaits the task and does not
    // come straight from the call.
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    throw std::runtime_error(message);
}

// The main window's start-up against a real server, on a host window with the real plug-ins.
class BootTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // lines below would go on with no server running.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        // Plays the folder the program is installed in, which is also where the installer marker
        // is looked for.
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        m_prefs = PreferenceStore::open(m_dir.filePath(QStringLiteral("preferences.json")));
        // Stored before the boot, which takes the server address from this preference.
        m_prefs->setString(QStringLiteral("server_url"), server().baseUrlText());
        ASSERT_TRUE(m_host.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(900, 600)));
    }
    void TearDown() override
    {
        // ApiConfig is state shared by the whole process, so this server's address would otherwise
        // carry over into the next test.
        api::ApiConfig::resetToDefault();
        ServerTest::TearDown();
    }

    // Keeps the boot away from the real machine: the preferences, the program path and the
    // autostart folder all lie in m_dir. The callbacks hold plain pointers to the fixture and its
    // store, so the environment must not outlive the test.
    BootEnvironment environment(QStringList arguments = {})
    {
        BootEnvironment env;
        env.arguments = std::move(arguments);
        env.programPath = programFolder() + QStringLiteral("/varnoset");
        PreferenceStore *prefs = m_prefs.get();
        env.preferences = [prefs]() -> PreferenceStore & { return *prefs; };
        env.autostartFolder = m_dir.filePath(QStringLiteral("autostart"));
        env.onMounted = [this] { m_mounted = true; };
        return env;
    }
    // A failed assertion in here returns from this helper only; the test that called it carries on
    // with its own checks.
    void boot(BootEnvironment env)
    {
        runTask(bootApplication(m_host.engine(), std::move(env)));
        ASSERT_TRUE(m_mounted);
    }
    [[nodiscard]] QString programFolder() const { return m_dir.filePath(QStringLiteral("bin")); }

    // Members are destroyed in reverse order: the window goes first, then the preferences, and
    // last the folder their file lies in. Keep that order when adding members.
    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_prefs;
    runner::HostWindow m_host;
    bool m_mounted = false;
};

TEST_F(BootTest, LogsEveryStepOnceInOrderAndMountsTheRoot)
{
    toolkit::log::Capture log;
    boot(environment());

    // Compares the whole list, so an extra, missing, repeated or moved line fails. A new boot step
    // that logs has to be added here.
    EXPECT_EQ(bootLines(log),
              (QStringList{
                  QStringLiteral("[BOOT] ApiConfig.initialize\u2026"),
                  QStringLiteral("[BOOT] ApiConfig done"),
                  QStringLiteral("[BOOT] parallel init (connectivity, cache, prefs, tz, "
                                 "notifications, audio)\u2026"),
                  QStringLiteral("[BOOT] parallel init done"),
                  QStringLiteral("[BOOT] cache scope restored (scoped=false)"),
                  QStringLiteral("[BOOT] desktopServices\u2026"),
                  QStringLiteral("[BOOT] desktopServices done"),
              }));
    EXPECT_EQ(api::ApiConfig::baseUrl(), server().baseUrlText());

    MainWindowRoot *root = mainWindowRoot(m_host.engine());
    ASSERT_NE(root, nullptr);
    toolkit::state::Container &container = *root->runtime().container;
    EXPECT_NE(container.read(core::sync::offlineQueueServiceProvider), nullptr);
    // Compares addresses: the container must hand out the very store the fixture opened, not a
    // second one on the same file.
    EXPECT_EQ(container.read(core::sync::sharedPreferencesProvider).get(), m_prefs.get());
    // Not started at log-in: the window shows once the root has drawn.
    EXPECT_TRUE(waitUntil([&] { return m_host.isVisible(); }));
    // Set up, never switched on by itself.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("autostart/varnoset.desktop"))));
}

TEST_F(BootTest, TheEarlierOfTwoFailingParallelStartsFailsTheBoot)
{
    toolkit::log::Capture log;
    BootEnvironment env = environment();
    // Set in the catch block of the slower start, so it shows whether that start was awaited to
    // its end.
    bool lateFinished = false;
    // Fails after 60 ms, well after the cache. The error is noted and thrown again, so both starts
    // really do fail.
    env.startConnectivity = [&lateFinished]() -> QCoro::Task<> {
        try {
            co_await failingAfter(60, "late failure");
        } catch (...) {
            lateFinished = true;
            throw;
        }
    };
    // Fails after 5 ms, so this message has to be the one the boot reports.
    env.openCache = [] { return failingAfter(5, "early failure"); };
    // Runs the boot directly, because boot() would also assert that onMounted was called.
    runTask(bootApplication(m_host.engine(), std::move(env)));

    EXPECT_TRUE(lateFinished) << "every parallel start is awaited before the boot fails";
    const QStringList fatal = bootLines(log).filter(QStringLiteral("[BOOT] FATAL: "));
    ASSERT_EQ(fatal.size(), 1);
    // The newline right after the message pins the whole error text, so "late failure" cannot have
    // been joined to it.
    EXPECT_TRUE(fatal.front().startsWith(QStringLiteral("[BOOT] FATAL: early failure\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("[BOOT] parallel init done")));
    EXPECT_NE(m_host.findChild<FatalStartPage *>(), nullptr);
}

TEST_F(BootTest, UnreadablePreferencesEndInTheFatalPage)
{
    toolkit::log::Capture log;
    // A folder stands where the file should be. It exists but cannot be read as a file, which
    // makes opening fail without changing permissions, which a root user would get past.
    const QString folder = m_dir.filePath(QStringLiteral("preferences-folder.json"));
    QDir().mkpath(folder);
    BootEnvironment env = environment();
    env.preferences = [folder]() -> PreferenceStore & {
        // Static because the callback returns a reference, which must stay valid after the
        // callback has ended.
        static std::unique_ptr<PreferenceStore> store;
        store = PreferenceStore::open(folder);
        return *store;
    };
    runTask(bootApplication(m_host.engine(), std::move(env)));

    const QStringList fatal = bootLines(log).filter(QStringLiteral("[BOOT] FATAL: "));
    ASSERT_EQ(fatal.size(), 1);
    EXPECT_TRUE(fatal.front().contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(fatal.front().contains(QLatin1Char('\n'))) << "the stack follows the error";
    EXPECT_FALSE(log.contains(QStringLiteral("[BOOT] ApiConfig done")));

    auto *page = m_host.findChild<FatalStartPage *>();
    ASSERT_NE(page, nullptr);
    const auto labels = page->findChildren<QLabel *>();
    // One label with the fixed text and no button: the page offers no action and shows no error
    // detail, which goes to the log instead.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), QString::fromUtf8(kFatalStartText));
    EXPECT_TRUE(page->findChildren<QAbstractButton *>().isEmpty());
    // The fatal page stands in place of the root and not on top of it.
    EXPECT_EQ(mainWindowRoot(m_host.engine()), nullptr);
    // The hidden host window shows the page.
    EXPECT_TRUE(waitUntil([&] { return m_host.isVisible(); }));
}

// Started at log-in, the window hides only when a tray icon can bring it back; this desktop
// has none.
TEST_F(BootTest, StartedAtLogInWithoutATrayIconShowsTheWindow)
{
    boot(environment({QString::fromLatin1(kAutostartArgument)}));
    EXPECT_TRUE(waitUntil([&] { return m_host.isVisible(); }));
}

TEST_F(BootTest, AStoredScopeThatIsNoUserIdIsForgotten)
{
    // Holds a path step and so is not shaped like an id, unlike "user-1" in the next test.
    m_prefs->setString(QString::fromLatin1(kLastActiveUserKey), QStringLiteral("../other"));
    toolkit::log::Capture log;
    boot(environment());
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] cache scope restored (scoped=false)")));
    // The value is removed and not just passed over, so the next start does not meet it again.
    EXPECT_FALSE(m_prefs->contains(QString::fromLatin1(kLastActiveUserKey)));
}

// The boot opens the cache on the stored user before the session is read; with no stored
// session the sign-in state then drops that unproven scope, and the mirror forgets the user.
// The drop races the end of the boot, so the test waits for it rather than reading in between.
TEST_F(BootTest, AStoredUserOpensTheCacheOnThatUserUntilNoSessionIsFound)
{
    m_prefs->setString(QString::fromLatin1(kLastActiveUserKey), QStringLiteral("user-1"));
    toolkit::log::Capture log;
    boot(environment());
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] cache scope restored (scoped=true)")));
    // An ASSERT, because the two checks after it say nothing until this line has been logged.
    ASSERT_TRUE(waitUntil(
        [&] { return log.contains(QStringLiteral("[AuthStateNotifier] no session: ")); }));
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthStateNotifier] dropping unproven cache scope")));
    EXPECT_FALSE(m_prefs->contains(QString::fromLatin1(kLastActiveUserKey)));
}

TEST_F(BootTest, RetiredKeysAreSweptWithOneLine)
{
    struct Case {
        QStringList stored;
        QString line; // empty: no line
    };
    // The first case stores no retired key and expects no line: a start with nothing to sweep
    // stays silent. The second stores three and expects one line that counts them.
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("editor_width_v1_note"), QStringLiteral("sidebar_item_3"),
          QStringLiteral("bottom_bar_enabled_order")},
         QStringLiteral("[Preferences] removed 3 retired key(s)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(',')).toStdString());
        for (const QString &key : c.stored)
            m_prefs->setBool(key, true);
        // A key still in use. It begins like the retired "sidebar_item_3", so it shows that the
        // sweep does not remove everything that starts with "sidebar_".
        m_prefs->setBool(QStringLiteral("sidebar_width"), true);
        // A new capture for each case, so the line of one case is not counted in another.
        toolkit::log::Capture log;
        runTask(sweepRetiredPreferences(*m_prefs));
        const QStringList lines = log.lines().filter(QStringLiteral("[Preferences] removed"));
        EXPECT_EQ(lines, c.line.isEmpty() ? QStringList() : QStringList{c.line});
        for (const QString &key : c.stored)
            EXPECT_FALSE(m_prefs->contains(key));
        EXPECT_TRUE(m_prefs->contains(QStringLiteral("sidebar_width")));
    }
}

TEST_F(BootTest, TheInstallerMarkerSwitchesLaunchAtStartupOnOnce)
{
    // The marker is left empty: that it exists is the whole message.
    QFile marker(programFolder() + QStringLiteral("/install-autostart.flag"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    toolkit::log::Capture log;
    boot(environment());

    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] applied installer launch-at-startup")));
    // Deleting the marker is what makes this happen once. The next start finds none and leaves the
    // user's own choice alone.
    EXPECT_FALSE(marker.exists());
    EXPECT_EQ(m_prefs->getBool(QString::fromLatin1(kLaunchAtStartupKey)), true);
    QFile entry(m_dir.filePath(QStringLiteral("autostart/varnoset.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The newlines on both sides pin a whole line, so a longer name would not match. The Exec
    // check below does the same and so rules out further arguments.
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Varnoset\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + programFolder()
                              + QStringLiteral("/varnoset --autostart\n")))
        << text.toStdString();
}

// The marker stays, so applying it anyway would switch launch at start-up back on at every
// start, whatever the user chose since.
TEST_F(BootTest, AMarkerThatCannotBeDeletedIsLoggedAndTheBootGoesOn)
{
    // A folder under the marker's name cannot be removed as a file.
    QDir(programFolder()).mkpath(QStringLiteral("install-autostart.flag/inside"));
    // Stands for a choice the user made earlier; the boot must leave it at false.
    m_prefs->setBool(QString::fromLatin1(kLaunchAtStartupKey), false);
    toolkit::log::Capture log;
    boot(environment());
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] installer autostart marker failed: ")));
    // The failure stays within its own step: the desktop services still finish, and the root is
    // still mounted.
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] desktopServices done")));
    EXPECT_NE(mainWindowRoot(m_host.engine()), nullptr);
    EXPECT_EQ(m_prefs->getBool(QString::fromLatin1(kLaunchAtStartupKey)), false);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("autostart/varnoset.desktop"))));
}

// Which window this engine is cannot be told: neither boot runs, and the window says so.
TEST_F(BootTest, AWindowDefinitionThatCannotBeReadEndsInTheFatalPage)
{
    // Takes over the channel the boot asks for its window definition and answers with an empty
    // value. The call itself succeeds, so what is tested is a reply that holds no definition. It
    // must be in place before the boot starts.
    toolkit::engine::MethodChannel windows(m_host.engine()->messenger(),
                                           QString::fromLatin1(plugins::multi_window::kChannel));
    windows.setMethodCallHandler([](const toolkit::engine::MethodCall &, toolkit::engine::MethodResult result) {
        result.success(toolkit::engine::EncodableValue());
    });
    toolkit::log::Capture log;
    boot(environment());

    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] probe failed: ")));
    const QStringList fatal = bootLines(log).filter(QStringLiteral("[BOOT] FATAL: "));
    ASSERT_EQ(fatal.size(), 1);
    EXPECT_TRUE(fatal.front().startsWith(QStringLiteral("[BOOT] FATAL: Failed to get window definition\n")))
        << fatal.front().toStdString();
    // The first line of the main window's boot is missing, which shows that the failure came
    // before that boot began.
    EXPECT_FALSE(log.contains(QStringLiteral("[BOOT] ApiConfig.initialize\u2026")));
    EXPECT_NE(m_host.findChild<FatalStartPage *>(), nullptr);
    EXPECT_EQ(mainWindowRoot(m_host.engine()), nullptr);
    EXPECT_TRUE(waitUntil([&] { return m_host.isVisible(); }));
}

TEST(BootStepsTest, HotkeyPresetsFallBackToTheFirst)
{
    struct Case {
        std::optional<qint64> index;
        const char *scratchPad;
        const char *createTask;
    };
    // Presets 0, 1 and 2 exist. Index 3 is the first one past the end, and it gives the first
    // preset just as 7, -1 and no index do. The same index is used for both hotkeys.
    const Case cases[] = {
        {std::nullopt, "Ctrl+Shift+Space", "Ctrl+Shift+A"},
        {0, "Ctrl+Shift+Space", "Ctrl+Shift+A"},
        {1, "Ctrl+Alt+Space", "Ctrl+Alt+A"},
        {2, "Ctrl+Shift+.", "Ctrl+Shift+T"},
        {3, "Ctrl+Shift+Space", "Ctrl+Shift+A"},
        {7, "Ctrl+Shift+Space", "Ctrl+Shift+A"},
        {-1, "Ctrl+Shift+Space", "Ctrl+Shift+A"},
    };
    for (const Case &c : cases) {
        // An unset index is shown as -100, a number no case uses, so a failure message stays
        // clear.
        SCOPED_TRACE(c.index ? *c.index : -100);
        EXPECT_EQ(desktop::shortcutLabel(desktop::hotkeyPresetAt(c.index, desktop::scratchPadHotkeyPresets())),
                  QString::fromUtf8(c.scratchPad));
        EXPECT_EQ(desktop::shortcutLabel(desktop::hotkeyPresetAt(c.index, desktop::createTaskHotkeyPresets())),
                  QString::fromUtf8(c.createTask));
    }
}

// The Exec line must start the program whatever its path holds.
TEST(BootStepsTest, ExecArgumentsAreQuotedByTheDesktopEntryRules)
{
    struct Case {
        const char *argument;
        const char *exec;
    };
    // Two rules apply in turn. Inside quotes a special character gets a backslash, and then each
    // backslash is doubled because the value is a string in the file. So a dollar sign ends up
    // behind two backslashes, and one backslash becomes four. A percent sign starts a field code
    // and is doubled, which needs no quotes. An empty argument is written as a pair of quotes, or
    // it would vanish. The C++ literals below double the backslashes once more.
    const Case cases[] = {
        {"/usr/bin/varnoset", "/usr/bin/varnoset"},
        {"--autostart", "--autostart"},
        {"/opt/My Apps/varnoset", "\"/opt/My Apps/varnoset\""},
        {"/opt/a\"b", "\"/opt/a\\\\\"b\""},
        {"/opt/$HOME/x", "\"/opt/\\\\$HOME/x\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%", "/opt/100%%"},
        {"", "\"\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::desktopExecArgument(QString::fromUtf8(c.argument)),
                  QString::fromUtf8(c.exec))
            << c.argument;
}

// The filter goes in front of the handler that was there (the crash reporter's): the stuck-key
// assertion reaches neither it nor the log, anything else reaches it as before.
TEST(BootStepsTest, TheKeyboardFilterDropsOnlyTheStuckKeyAssertion)
{
    QStringList received;
    // The earlier handler is kept and put back after the reports, since this one refers to a list
    // that ends with the test.
    const auto previous = toolkit::async::setUncaughtErrorHandler(
        [&received](const toolkit::async::ErrorDetails &details) { received << details.error; });
    // The filter passes errors on to the handler that is set at this moment, so the recording one
    // has to be in place first.
    installKeyboardAssertionFilter();
    toolkit::log::Capture log;
    const auto report = [](const char *text) {
        toolkit::async::ErrorDetails details;
        details.error = QString::fromUtf8(text);
        // Carries the error text, so a stuck-key error that got through to the log would be found
        // by the last check.
        details.logLine = QStringLiteral("[Engine] event handler failed (ignored): ") + details.error;
        toolkit::async::reportUncaughtError(details);
    };
    report("A KeyDownEvent is dispatched, but the state shows that the physical key is already "
           "pressed.");
    report("boom");
    (void)toolkit::async::setUncaughtErrorHandler(previous);

    EXPECT_EQ(received, QStringList{QStringLiteral("boom")});
    EXPECT_FALSE(log.contains(QStringLiteral("KeyDownEvent")));
}

TEST(BootStepsTest, StuckKeyAssertionsAreRecognised)
{
    // The sentence is recognised inside a longer text, with words before and after it.
    EXPECT_TRUE(isStuckKeyAssertion(QStringLiteral(
        "Assertion failed: A KeyDownEvent is dispatched, but the state shows that the physical "
        "key is already pressed. If this occurs in real application, please report")));
    // Part of the sentence is not enough, so other errors about key events are still reported.
    EXPECT_FALSE(isStuckKeyAssertion(QStringLiteral("KeyDownEvent is dispatched")));
}

TEST(BootStepsTest, ServiceUnitsReadBeforeTheBootSaySo)
{
    // Has no overrides, like a container that is read before the boot has supplied its services.
    toolkit::state::Container container;
    // A generic lambda, since the two units may differ in type. It returns the exception's text,
    // or an empty string if the read succeeds, which then fails the comparison.
    const auto message = [&container](const auto &unit) -> std::string {
        try {
            (void)container.read(unit);
        } catch (const std::exception &error) {
            return error.what();
        }
        return {};
    };
    EXPECT_EQ(message(core::sync::offlineQueueServiceProvider),
              "offlineQueueService must be overridden with a SharedPreferences instance");
    EXPECT_EQ(message(core::sync::sharedPreferencesProvider),
              "sharedPreferencesProvider must be overridden in main()");
}

} // namespace
} // namespace boot
