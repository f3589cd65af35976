// The tray service through the real tray plug-in to a StatusNotifierWatcher on a bus of the
// test's own: the icon follows the sync state, the menu's clicks reach their actions.
#include "app/features/desktop/state/desktop_services.h"
#include "app/features/desktop/state/tray_tooltip.h"
#include "plugins/tray/tray_plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_status_notifier_watcher.h"
#include "tests/support/private_dbus.h"
#include "toolkit/log/log.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

namespace tray_service_test {

namespace {

using desktop::TrayIconState;
using testing_support::runTask;
using testing_support::waitUntil;

// Checks the tray's texts and icons as plain functions, then the tray service end to end over a
// private D-Bus. Service calls go through the messenger to the real plug-in, which puts the icon
// and menu on the bus; menu clicks come back from a separate host connection and end in m_actions.
// The fake watcher has to be present for the tray to count as available.
TEST(TrayTooltip, StatusAndDueCount)
{
    struct Case {
        bool offline;
        int queued;
        TrayIconState icon;
        const char *text;
    };
    const Case cases[] = {{true, 3, TrayIconState::offline, "Varnoset (offline, 3 changes queued)"},
                          {true, 0, TrayIconState::offline, "Varnoset (offline)"},
                          {false, 1, TrayIconState::syncing, "Varnoset (syncing 1 change)"},
                          {false, 0, TrayIconState::synced, "Varnoset"}};
    for (const Case &c : cases) {
        EXPECT_EQ(desktop::trayStatusText(c.offline, c.queued), QString::fromLatin1(c.text));
        EXPECT_EQ(desktop::traySyncState(c.offline, c.queued), c.icon) << c.text;
    }
    EXPECT_EQ(desktop::trayIconAsset(TrayIconState::offline), QStringLiteral("assets/images/logo_offline.ico"));
    EXPECT_EQ(desktop::trayIconAsset(TrayIconState::synced), QStringLiteral("assets/images/logo.ico"));
}

class TrayServiceTest : public testing::Test {
protected:
    // The work is done here and not in a constructor because ASSERT_TRUE can only leave a function
    // that returns void. The watcher joins the bus before the plug-in, so the plug-in finds it.
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.started());
        m_watcher = std::make_unique<testing_support::FakeStatusNotifierWatcher>(m_bus.connect(QStringLiteral("watcher")));
        m_host = m_bus.connect(QStringLiteral("host"));
        m_plugin = std::make_unique<plugins::tray::TrayPlugin>(&m_messenger, m_bus.connect(QStringLiteral("app")));
    }
    desktop::TrayService::Actions recording()
    {
        const auto record = [this](const char *name) { return [this, name] { m_actions << QString::fromLatin1(name); }; };
        return {record("quick add"), record("scratch pad"), record("show"), record("quit")};
    }
    // Plays the desktop's side of the menu. The call blocks for up to three seconds but keeps the
    // event loop turning, which the plug-in needs to answer from the same thread.
    void clickMenu(int id)
    {
        QDBusMessage event = QDBusMessage::createMethodCall(m_plugin->serviceName(), QStringLiteral("/MenuBar"),
                                                            QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
        // The dbusmenu Event arguments are the entry id, the event name, a variant with data and
        // an unsigned timestamp, hence the wrapped QDBusVariant and the 0u.
        event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString())) << 0u;
        (void)m_host.call(event, QDBus::BlockWithGui, 3000);
    }

    testing_support::PrivateDbus m_bus;
    std::unique_ptr<testing_support::FakeStatusNotifierWatcher> m_watcher;
    // QDBusConnection has no default constructor, so a placeholder stands here until SetUp assigns
    // the real connection.
    QDBusConnection m_host{QString()};
    toolkit::engine::BinaryMessenger m_messenger;
    std::unique_ptr<plugins::tray::TrayPlugin> m_plugin;
    desktop::TrayService m_tray{&m_messenger};
    QStringList m_actions;
};

TEST_F(TrayServiceTest, TheMenuIsBuiltInOrderAndEachEntryRunsItsAction)
{
    toolkit::log::Capture log;
    // Called before there is an icon, so the service has to keep the state and use it in
    // initialize.
    runTask(m_tray.setIconForSyncState(TrayIconState::offline));
    runTask(m_tray.initialize(recording()));
    ASSERT_TRUE(m_tray.isInitialized());
    EXPECT_FALSE(log.contains(QStringLiteral("[TrayService] setIcon failed"))) << "the icons ship with the program";
    EXPECT_EQ(m_tray.iconState(), TrayIconState::offline) << "remembered until the icon existed";
    QStringList keys;
    for (const auto &entry : m_tray.menu())
        keys << (entry.separator ? QStringLiteral("-") : entry.key);
    EXPECT_EQ(keys, (QStringList{"quick_add_task", "scratch_pad", "-", "show_app", "-", "quit"}));
    for (const auto &entry : m_tray.menu())
        if (!entry.separator)
            clickMenu(entry.id);
    // Four clicks are expected: six menu entries less the two separators.
    ASSERT_TRUE(waitUntil([&] { return m_actions.size() == 4; }));
    EXPECT_EQ(m_actions, (QStringList{"quick add", "scratch pad", "show", "quit"}));

    // Switched off and on again: a fresh menu, separators with new ids.
    const int firstSeparator = m_tray.menu()[2].id;
    runTask(m_tray.dispose());
    EXPECT_TRUE(m_plugin->form().isEmpty());
    runTask(m_tray.initialize(recording()));
    EXPECT_NE(m_tray.menu()[2].id, firstSeparator);
}

TEST_F(TrayServiceTest, WithNoTrayOnTheDesktopInitialisingFailsSoClosingQuits)
{
    // Destroying the watcher leaves the bus without a tray. The plug-in may learn of it a little
    // later, so availability is polled before initialize is tried.
    m_watcher.reset();
    toolkit::log::Capture log;
    // The bus of the test has no watcher left, and offscreen there is no old-style tray.
    ASSERT_TRUE(waitUntil([&] { return !runTask(m_tray.isAvailable()); }));
    runTask(m_tray.initialize(recording()));
    EXPECT_FALSE(m_tray.iconShown());
    EXPECT_TRUE(log.contains(QStringLiteral("[TrayService] initialize failed: ")));
}

} // namespace
} // namespace tray_service_test

