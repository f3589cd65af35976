// A notification clicked while the window is away: an overdue alert comes from the start's own
// pass (nothing syncs), the window is hidden in the tray, and a click on the alert at the
// desktop's notification server brings the window back on the task.
#include "runner/host_window.h"
#include "tests/flows/flow_test.h"
#include "tests/support/fake_notification_server.h"
#include "tests/support/x_client.h"
#include "toolkit/time/clock.h"

#include <QDBusConnection>
#include <QFile>

#include <algorithm>

namespace flows {
namespace {

using testing_support::FakeNotificationServer;

class NotificationFlow : public FlowTest {};

TEST_P(NotificationFlow, AClickOnAnAlertBringsTheHiddenWindowBackOnItsTask)
{
    const QString busName = QStringLiteral("flow-notification-server");
    QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), busName);
    ASSERT_TRUE(bus.isConnected()) << "no session bus of the program's own";
    {
        FakeNotificationServer notifications(bus);
        createAccount();
        const QString due = toolkit::time::clock().now().addSeconds(-11 * 60).toUtc().toIso8601();
        const QString id = createTask(QStringLiteral("Call the bank"),
                                      Json{{"due_date", due.toStdString()}, {"has_due_time", true}});
        signInThroughApi();
        const auto alert = [&]() -> const FakeNotificationServer::Notified * {
            const auto &all = notifications.notified();
            const auto found = std::find_if(all.begin(), all.end(), [](const FakeNotificationServer::Notified &n) {
                return n.summary == QLatin1String("Task overdue: Call the bank");
            });
            return found == all.end() ? nullptr : &*found;
        };
        ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }, std::chrono::seconds(20)))
            << "no overdue alert without a sync";
        // Beside it, the committed mark.
        QFile shownIcon(alert()->icon);
        QFile committed(QStringLiteral(":/assets/images/logo.png"));
        ASSERT_TRUE(shownIcon.open(QIODevice::ReadOnly)) << alert()->icon.toStdString();
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
        EXPECT_EQ(shownIcon.readAll(), committed.readAll());

        window()->hide();
        ASSERT_TRUE(waitUntil([&] { return !window()->isVisible(); }));
        settle(std::chrono::milliseconds(300)); // the click comes later than the hide
        // Clicked now: the server's token carries the click's time, past any focus change before.
        testing_support::XClient desktop(qgetenv("DISPLAY"));
        const QString token = QStringLiteral("flow-1_TIME") + QString::number(desktop.serverTime());
        notifications.pressAction(alert()->id, QStringLiteral("default"), token);
        EXPECT_TRUE(waitUntil([&] { return window()->isVisible() && location() == QStringLiteral("/tasks/") + id; }))
            << "visible " << window()->isVisible() << " at " << location().toStdString();
        EXPECT_TRUE(waitUntil([&] { return window()->isActiveWindow(); })) << "the window stayed behind";
    }
    QDBusConnection::disconnectFromBus(busName);
}

VARNOSET_FLOW_WIDTHS(NotificationFlow);

} // namespace
} // namespace flows
