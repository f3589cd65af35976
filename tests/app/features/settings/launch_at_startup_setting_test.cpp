// Launch at start-up against a real server and an autostart folder under a temporary
// XDG_CONFIG_HOME: the system's entry is asked first and takes a change first.
#include "app/components/feedback/state/toast_notices.h"
#include "app/features/desktop/state/desktop_units.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "toolkit/log/log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace launch_setting_test {

using tasks_test::Json;
using tasks_test::runTask;
using tasks_test::waitUntil;

// Sends the autostart entry into a temporary folder by setting XDG_CONFIG_HOME for the length of a
// test. The entry is made in SetUp but handed to the container by useEntry, so a test can also run
// without one. The helpers look at the four places a change can show: the unit's state, the
// device's mirror, the server's map and the notice.
class LaunchAtStartupSetting : public settings_test::SettingsOnServer {
protected:
    void SetUp() override
    {
        SettingsOnServer::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be checked here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_config.isValid());
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Set before defaultFolder is asked below, so that the folder is worked out from the
        // temporary path and not from the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_entry = std::make_shared<platform::LaunchAtStartup>(platform::LaunchAtStartup::defaultFolder());
        m_entry->setup(QStringLiteral("Varnoset"), QStringLiteral("/opt/varnoset/varnoset"), {});
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        SettingsOnServer::TearDown();
    }
    void useEntry() { window().notifier(desktop::launchAtStartupEntryProvider).set(m_entry); }
    bool state() { return window().read(desktop::launchAtStartupProvider); }
    // Gives nullopt while nothing has been stored, which is different from a stored false.
    std::optional<bool> mirror() { return m_store->getBool(QStringLiteral("launch_at_startup_enabled")); }
    Json serverValue() { return send("GET", QStringLiteral("/users/me/preferences"))["desktop_launch_at_startup"]; }
    void putServer(bool value) { (void)send("PUT", QStringLiteral("/users/me/preferences"), Json{{"desktop_launch_at_startup", value}}); }
    std::optional<QString> notice()
    {
        const auto &toast = window().read(feedback::currentToastProvider);
        return toast ? std::optional<QString>(toast->message()) : std::nullopt;
    }

    QTemporaryDir m_config;
    QByteArray m_savedConfig;
    // Shared with the container once useEntry has run, so the tests can inspect the same entry
    // that the unit changes.
    std::shared_ptr<platform::LaunchAtStartup> m_entry;
};

TEST_F(LaunchAtStartupSetting, AnExistingEntryWinsOverTheServersFalse)
{
    // Enabled directly on the entry, past the unit, as if it had been there before the application
    // started.
    m_entry->enable();
    putServer(false);
    setSignedIn(true);
    useEntry();
    EXPECT_TRUE(state());
    // The load is run to its end so that the server's false has had its chance to be applied
    // before the state is checked again.
    runTask(window().notifier(desktop::launchAtStartupProvider).load());
    EXPECT_TRUE(state());
    EXPECT_EQ(mirror(), true);
    // The load corrects the mirror but does not write the system's answer to the server.
    EXPECT_EQ(serverValue(), false);
}

TEST_F(LaunchAtStartupSetting, WithoutAnEntryToAskTheServersValueIsTaken)
{
    putServer(true);
    setSignedIn(true);
    toolkit::log::Capture log;
    // No useEntry call here: asking the system fails, which is logged, and the server's true is
    // used instead.
    EXPECT_TRUE(waitUntil([&] { return state(); }));
    EXPECT_EQ(mirror(), true);
    EXPECT_TRUE(log.contains(QStringLiteral("[LaunchAtStartup] OS state read failed: ")));
}

TEST_F(LaunchAtStartupSetting, SwitchingOnWritesTheEntryThenTellsTheServer)
{
    setSignedIn(true);
    useEntry();
    ASSERT_FALSE(state());
    runTask(window().notifier(desktop::launchAtStartupProvider).set(true));
    EXPECT_TRUE(state());
    EXPECT_TRUE(QFile::exists(m_entry->entryPath()));
    EXPECT_EQ(mirror(), true);
    EXPECT_EQ(serverValue(), true);
    runTask(window().notifier(desktop::launchAtStartupProvider).set(false));
    // Switching off removes the entry file itself.
    EXPECT_FALSE(QFile::exists(m_entry->entryPath()));
    EXPECT_EQ(serverValue(), false);
}

// The folder cannot be made (a file stands where it would go; as root, no mode bit stops a write).
TEST_F(LaunchAtStartupSetting, AnEntryThatCannotBeWrittenPutsTheSwitchBackWithTheDevicesNotice)
{
    QFile blocker(m_config.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setSignedIn(true);
    useEntry();
    toolkit::log::Capture log;
    runTask(window().notifier(desktop::launchAtStartupProvider).set(true));
    EXPECT_FALSE(state());
    // Either nothing stored or false is accepted, as long as the failed change has not been kept.
    EXPECT_NE(mirror(), true);
    EXPECT_EQ(notice(), QStringLiteral("Couldn't change launch-at-startup on this device."));
    EXPECT_TRUE(log.contains(QStringLiteral("[LaunchAtStartup] OS registration failed: ")));
    // The system is changed first, so a failure there must stop the change before it reaches the
    // server.
    EXPECT_NE(serverValue(), true);
}

// The system took the change; the server's refusal shows the notice and takes nothing back.
TEST_F(LaunchAtStartupSetting, AServerRefusalShowsOnlyTheNotice)
{
    setSignedIn(true);
    useEntry();
    (void)send("POST", QStringLiteral("/_test/refuse"),
               Json{{"method", "PUT"}, {"path", "/users/me/preferences"}, {"status", 422}});
    toolkit::log::Capture log;
    runTask(window().notifier(desktop::launchAtStartupProvider).set(true));
    EXPECT_TRUE(state());
    EXPECT_EQ(mirror(), true);
    EXPECT_TRUE(QFile::exists(m_entry->entryPath()));
    // The general save message, not the device's own one, shows that it was the server step that
    // failed.
    EXPECT_EQ(notice(), feedback::kSaveFailedMessage);
    EXPECT_TRUE(log.contains(QStringLiteral("[LaunchAtStartup] Server sync failed: ")));
}

} // namespace launch_setting_test
