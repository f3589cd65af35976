// The notifications plug-in against a notification server on a bus of the test's own.
#include "plugins/notifications/notifications_plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_notification_server.h"
#include "tests/support/private_dbus.h"

#include <gtest/gtest.h>

namespace plugins::notifications {
namespace {

using testing_support::FakeNotificationServer;
using testing_support::PrivateDbus;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

EncodableList taskButtons(const QString &taskId)
{
    return {EncodableList{EncodableValue("COMPLETE_TASK|" + taskId), EncodableValue("✓ Complete")},
            EncodableList{EncodableValue("SNOOZE_15_MIN|" + taskId), EncodableValue("Snooze 15m")},
            EncodableList{EncodableValue("SNOOZE_1_HOUR|" + taskId), EncodableValue("Snooze 1h")}};
}

class NotificationsPluginTest : public testing::Test {
protected:
    struct Response {
        qint64 id;
        QString actionId;
        QString payload;
        QString activationToken;
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_bus.started()) << "dbus-daemon";
        m_events.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            const EncodableMap &map = call.arguments.toMap();
            if (call.method == QLatin1String("onResponse"))
                m_responses.push_back({map.at(EncodableValue("id")).toInt(), map.at(EncodableValue("actionId")).toString(),
                                       map.at(EncodableValue("payload")).toString(),
                                       map.at(EncodableValue("activationToken")).toString()});
            else if (call.method == QLatin1String("onAvailability"))
                m_availability.push_back(map.at(EncodableValue("available")).toBool());
            result.success();
        });
    }

    std::unique_ptr<FakeNotificationServer> startServer(QStringList capabilities)
    {
        return std::make_unique<FakeNotificationServer>(m_bus.connect(QStringLiteral("server")), std::move(capabilities));
    }
    std::unique_ptr<NotificationsPlugin> startPlugin()
    {
        auto plugin = std::make_unique<NotificationsPlugin>(&m_messenger, m_bus.connect(QStringLiteral("app")));
        m_available = runTask(m_caller.invokeMethod(
                                  QStringLiteral("initialize"),
                                  EncodableMap{{EncodableValue("appName"), EncodableValue("Varnoset")},
                                               {EncodableValue("icon"), EncodableValue("/data/assets/images/logo.png")}}))
                          .toMap()
                          .at(EncodableValue("available"))
                          .toBool();
        return plugin;
    }
    void show(qint64 id, const QString &title, const QString &body, const QString &payload, EncodableList actions = {})
    {
        (void)runTask(m_caller.invokeMethod(QStringLiteral("show"),
                                            EncodableMap{{EncodableValue("id"), EncodableValue(id)},
                                                         {EncodableValue("title"), EncodableValue(title)},
                                                         {EncodableValue("body"), EncodableValue(body)},
                                                         {EncodableValue("payload"), EncodableValue(payload)},
                                                         {EncodableValue("actions"), EncodableValue(std::move(actions))}}));
    }

    PrivateDbus m_bus;
    toolkit::engine::BinaryMessenger m_messenger;
    toolkit::engine::MethodChannel m_caller{&m_messenger, QString::fromLatin1(kChannel)};
    toolkit::engine::MethodChannel m_events{&m_messenger, QString::fromLatin1(kEventChannel)};
    std::vector<Response> m_responses;
    std::vector<bool> m_availability;
    bool m_available = false;
};

TEST_F(NotificationsPluginTest, ATaskReminderCarriesOpenAndItsThreeButtonsWithTheirKeys)
{
    auto server = startServer({QStringLiteral("actions"), QStringLiteral("body")});
    auto plugin = startPlugin();
    ASSERT_TRUE(m_available);
    show(7, QStringLiteral("Pay rent"), QStringLiteral("Due now"), QStringLiteral("t1"), taskButtons(QStringLiteral("t1")));
    ASSERT_TRUE(waitUntil([&] { return server->notified().size() == 1; }));
    const FakeNotificationServer::Notified &n = server->notified().front();
    EXPECT_EQ(n.appName, QStringLiteral("Varnoset"));
    EXPECT_EQ(n.icon, QStringLiteral("/data/assets/images/logo.png"));
    EXPECT_EQ(n.summary, QStringLiteral("Pay rent"));
    EXPECT_EQ(n.body, QStringLiteral("Due now"));
    EXPECT_EQ(n.timeout, -1);
    EXPECT_EQ(n.replacesId, 0u);
    EXPECT_EQ(n.actions, (QStringList{"default", "Open", "COMPLETE_TASK|t1", "✓ Complete", "SNOOZE_15_MIN|t1",
                                      "Snooze 15m", "SNOOZE_1_HOUR|t1", "Snooze 1h"}));
    EXPECT_EQ(n.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("varnoset"));
    EXPECT_EQ(n.hints.value(QStringLiteral("urgency")).toInt(), 1);

    // A button, then a tap of another notification: the key, or an empty action, with the payload.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    server->pressAction(n.id, QStringLiteral("SNOOZE_15_MIN|t1"));
    ASSERT_TRUE(waitUntil([&] { return m_responses.size() == 1; }));
    EXPECT_EQ(m_responses[0].id, 7);
    EXPECT_EQ(m_responses[0].actionId, QStringLiteral("SNOOZE_15_MIN|t1"));
    EXPECT_EQ(m_responses[0].payload, QStringLiteral("t1"));
    EXPECT_EQ(m_responses[0].activationToken, QString()) << "the server sent none";
    // A server that sends an activation token before the action: it goes along with that one only.
    server->pressAction(n.id, QStringLiteral("default"), QStringLiteral("kwin-42_TIME8080"));
    ASSERT_TRUE(waitUntil([&] { return m_responses.size() == 2; }));
    EXPECT_EQ(m_responses[1].actionId, QString());
    EXPECT_EQ(m_responses[1].payload, QStringLiteral("t1"));
    EXPECT_EQ(m_responses[1].activationToken, QStringLiteral("kwin-42_TIME8080"));
    server->pressAction(n.id, QStringLiteral("default"));
    ASSERT_TRUE(waitUntil([&] { return m_responses.size() == 3; }));
    EXPECT_EQ(m_responses[2].activationToken, QString());
}

TEST_F(NotificationsPluginTest, WhatTheServerCannotDoIsLeftOut)
{
    struct Case {
        QStringList capabilities;
        QString body;
        QStringList actions;
    };
    const Case cases[] = {
        {{QStringLiteral("body")}, QStringLiteral("<b>&"), {}},
        {{QStringLiteral("body"), QStringLiteral("body-markup")}, QStringLiteral("&lt;b&gt;&amp;"), {}},
        {{QStringLiteral("actions"), QStringLiteral("body-markup")},
         QStringLiteral("&lt;b&gt;&amp;"),
         {QStringLiteral("default"), QStringLiteral("Open")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capabilities.join(QLatin1Char(',')).toStdString());
        auto server = startServer(c.capabilities);
        auto plugin = startPlugin();
        ASSERT_TRUE(m_available);
        show(1, QStringLiteral("Read"), QStringLiteral("<b>&"), QStringLiteral("habit:h"));
        ASSERT_TRUE(waitUntil([&] { return server->notified().size() == 1; }));
        EXPECT_EQ(server->notified().front().body, c.body);
        EXPECT_EQ(server->notified().front().actions, c.actions);
        plugin.reset();
        server.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    }
}

TEST_F(NotificationsPluginTest, AShowOfAnIdStillOnScreenReplacesItAndAClosedOneDoesNot)
{
    auto server = startServer({QStringLiteral("actions")});
    auto plugin = startPlugin();
    show(42, QStringLiteral("Task overdue: A"), QString(), QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return server->notified().size() == 1; }));
    const uint first = server->notified()[0].id;
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    show(42, QStringLiteral("2 tasks are overdue"), QStringLiteral("A, B"), QString());
    ASSERT_TRUE(waitUntil([&] { return server->notified().size() == 2; }));
    EXPECT_EQ(server->notified()[1].replacesId, first);

    server->dismiss(first);
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    show(42, QStringLiteral("Task overdue: C"), QString(), QStringLiteral("c"));
    ASSERT_TRUE(waitUntil([&] { return server->notified().size() == 3; }));
    EXPECT_EQ(server->notified()[2].replacesId, 0u) << "the closed one is forgotten";

    const uint third = server->notified()[2].id;
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    (void)runTask(m_caller.invokeMethod(QStringLiteral("close"), EncodableMap{{EncodableValue("id"), EncodableValue(42)}}));
    ASSERT_TRUE(waitUntil([&] { return server->closedIds().contains(third); }));
}

// A server that takes over from another (a daemon restarted with --replace) numbers its own
// notifications: the old one's id is never passed on as one to replace.
TEST_F(NotificationsPluginTest, AServerThatTakesOverIsNeverAskedToReplaceTheOldOnesIds)
{
    auto first = startServer({QStringLiteral("actions")});
    auto plugin = startPlugin();
    show(42, QStringLiteral("Task overdue: A"), QString(), QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return first->notified().size() == 1; }));

    auto second = std::make_unique<FakeNotificationServer>(m_bus.connect(QStringLiteral("server2")),
                                                           QStringList{QStringLiteral("actions")});
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    show(42, QStringLiteral("2 tasks are overdue"), QStringLiteral("A, B"), QString());
    ASSERT_TRUE(waitUntil([&] { return second->notified().size() == 1; }));
    EXPECT_EQ(second->notified()[0].replacesId, 0u);
    EXPECT_EQ(first->notified().size(), 1u);
    second.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("server2"));
}

TEST_F(NotificationsPluginTest, AvailabilityFollowsTheServerLeavingAndComingBack)
{
    auto plugin = startPlugin();
    EXPECT_FALSE(m_available) << "no server on the bus";
    show(1, QStringLiteral("Nobody"), QString(), QString());

    auto server = startServer({QStringLiteral("actions")});
    ASSERT_TRUE(waitUntil([&] { return plugin->available(); }));
    EXPECT_TRUE(server->notified().empty()) << "nothing was queued while no one listened";
    server->release();
    ASSERT_TRUE(waitUntil([&] { return !plugin->available(); }));
    ASSERT_TRUE(server->claim());
    ASSERT_TRUE(waitUntil([&] { return plugin->available(); }));
    EXPECT_EQ(m_availability, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(runTask(m_caller.invokeMethod(QStringLiteral("isAvailable"))).toBool());
}

} // namespace
} // namespace plugins::notifications
