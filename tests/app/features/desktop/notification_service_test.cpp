// The notification service with its schedule on a fake clock, through the real plug-in to a
// notification server on a bus of the test's own.
#include "app/features/desktop/state/notification_service.h"
#include "app/features/tasks/tasks_module.h"
#include "plugins/notifications/notifications_plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_notification_server.h"
#include "tests/support/private_dbus.h"
#include "toolkit/log/log.h"

#include <QDBusMessage>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using desktop::NotificationService;
using tasks::notificationIdOf;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::time::Timestamp;

// Wires the real plug-in between the service and a fake server, with one private bus for the
// session and one for the system. The clock is fake but the bus traffic is not, so tests step the
// time by hand and wait for what crosses a bus.
class NotificationServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.started());
        ASSERT_TRUE(m_folder.isValid());
        // The server and the logind name are in place before the plug-in connects, so it finds
        // both from the beginning.
        m_server = std::make_unique<testing_support::FakeNotificationServer>(m_bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(m_system.started());
        m_logind = m_system.connect(QStringLiteral("logind"));
        ASSERT_TRUE(m_logind.registerService(QStringLiteral("org.freedesktop.login1")));
        m_plugin = std::make_unique<plugins::notifications::NotificationsPlugin>(
            &m_messenger, m_bus.connect(QStringLiteral("app")), m_system.connect(QStringLiteral("app-system")));
        startService();
    }
    // Also serves as the restart in later tests, which reset the old service first. Without that,
    // the assignment would build the new one while the old one still lived on the same folder.
    void startService()
    {
        m_service = std::make_unique<NotificationService>(&m_messenger, m_folder.path());
        runTask(m_service->start());
    }
    QList<int> pendingIds() const
    {
        QList<int> ids;
        for (const desktop::PendingNotification &p : m_service->pendingNotificationRequests())
            ids << p.id;
        // Sorted so that tests can compare lists whatever order the schedule keeps; expected lists
        // with ids made from texts have to be sorted too.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void advance(std::chrono::seconds by)
    {
        // In steps the schedule's one-minute arm can follow.
        for (auto left = by; left.count() > 0; left -= std::chrono::seconds(30)) {
            // The last step is cut to what is left, so the clock moves by exactly the time asked
            // for. The events after each step let a timer that fired set the next one before the
            // clock moves on.
            m_time.advance(std::min(left, std::chrono::seconds(30)));
            testing_support::processEvents();
        }
    }

    toolkit::time::FakeTime m_time;
    testing_support::PrivateDbus m_bus;
    // Stands for the system bus, where logind says the machine woke.
    testing_support::PrivateDbus m_system;
    QDBusConnection m_logind{QString()};
    // Belongs to the fixture and not to the service, so a restarted service finds the schedule its
    // predecessor wrote.
    QTemporaryDir m_folder;
    toolkit::engine::BinaryMessenger m_messenger;
    // Destroyed in reverse order: the service goes first, then the plug-in it talks to, then the
    // server.
    std::unique_ptr<testing_support::FakeNotificationServer> m_server;
    std::unique_ptr<plugins::notifications::NotificationsPlugin> m_plugin;
    std::unique_ptr<NotificationService> m_service;
};

TEST_F(NotificationServiceTest, ATaskReminderFiresAtItsTimeWithItsButtonsAndTheDefaultBody)
{
    EXPECT_EQ(m_service->permissionState(), desktop::NotificationPermissionStatus::granted);
    // Due at 150 seconds: the first advance stops at 120 with nothing shown, the second reaches
    // 180 and passes the due time.
    const Timestamp at = m_time.now().addSeconds(150);
    runTask(m_service->scheduleTaskReminder(QStringLiteral("Pay rent"), std::nullopt, at, QStringLiteral("t1"),
                                            notificationIdOf(QStringLiteral("t1_0"))));
    runTask(m_service->scheduleTaskReminder(QStringLiteral("Past"), std::nullopt, m_time.now().addSeconds(-1),
                                            QStringLiteral("t2")));
    EXPECT_EQ(pendingIds(), QList<int>{notificationIdOf(QStringLiteral("t1_0"))}) << "a past time is skipped";
    // The key joins the task and its exact time, so the same task at another time has another key.
    EXPECT_TRUE(m_service->scheduledTaskKeys().contains(QStringLiteral("task:t1|") + at.toIso8601()));
    advance(std::chrono::seconds(120));
    EXPECT_TRUE(m_server->notified().empty());
    advance(std::chrono::seconds(60));
    // The fake clock only starts the notification; it still has to travel over the bus, which
    // takes real time.
    ASSERT_TRUE(waitUntil([&] { return m_server->notified().size() == 1; }));
    EXPECT_EQ(m_server->notified()[0].summary, QStringLiteral("Pay rent"));
    EXPECT_EQ(m_server->notified()[0].body, QStringLiteral("Click to view task"));
    // The button's key carries the task id after the bar, so a press tells which task it is for.
    EXPECT_TRUE(m_server->notified()[0].actions.contains(QStringLiteral("COMPLETE_TASK|t1")));
    // A reminder that has fired leaves the schedule, so it is not shown again.
    EXPECT_TRUE(pendingIds().isEmpty());
}

// Task reminders, snoozes, habits and events share one schedule, and each cancel may remove only
// its own kind.
TEST_F(NotificationServiceTest, EachCancelTakesItsOwnKind)
{
    const Timestamp later = m_time.now().addSeconds(3600);
    // Uses the same ids every time, so it can be called again after a cancel to bring back what
    // was removed.
    const auto scheduleAll = [&] {
        runTask(m_service->scheduleTaskReminder(QStringLiteral("A"), QStringLiteral("b"), later, QStringLiteral("abc"),
                                                notificationIdOf(QStringLiteral("abc_45"))));
        runTask(m_service->scheduleTaskReminder(QStringLiteral("O"), QStringLiteral("b"), later, QStringLiteral("other"),
                                                notificationIdOf(QStringLiteral("other_0"))));
        runTask(m_service->scheduleHabitReminder(QStringLiteral("H"), QStringLiteral("h"), later, 11));
        runTask(m_service->scheduleEventReminder(QStringLiteral("E"), QStringLiteral("b"), QStringLiteral("e"), later, 12));
    };
    scheduleAll();
    runTask(m_service->rescheduleTaskReminder(QStringLiteral("snz"), QStringLiteral("S"), std::nullopt, std::chrono::minutes(15)));
    const int snooze = notificationIdOf(QStringLiteral("snz"));

    // Takes abc_45 and other_0; the habit 11, the event 12 and the snooze stay.
    runTask(m_service->cancelTaskReminders());
    QList<int> kept{11, 12, snooze};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(pendingIds(), kept) << "a snooze outlives the task pass";
    EXPECT_TRUE(m_service->scheduledTaskKeys().isEmpty());

    scheduleAll();
    // Given the bare task id, while the reminder's id was made from "abc_45". The service has to
    // find it by its task, not by working out the id.
    runTask(m_service->cancelReminder(QStringLiteral("abc")));
    QList<int> left = pendingIds();
    EXPECT_FALSE(left.contains(notificationIdOf(QStringLiteral("abc_45")))) << "any offset of the task goes";
    EXPECT_TRUE(left.contains(notificationIdOf(QStringLiteral("other_0"))));
    runTask(m_service->cancelReminder(QStringLiteral("snz")));
    EXPECT_FALSE(pendingIds().contains(snooze)) << "completing a snoozed task takes its snooze";

    runTask(m_service->cancelHabitReminders());
    runTask(m_service->cancelEventReminders());
    // What remains is the one reminder that no call since the second scheduling was meant to take.
    EXPECT_EQ(pendingIds(), QList<int>{notificationIdOf(QStringLiteral("other_0"))});

    // Signing out leaves nothing of the user behind.
    scheduleAll();
    // The snooze is set again because the task cancel leaves snoozes in place; sign-out has to
    // take it too.
    runTask(m_service->rescheduleTaskReminder(QStringLiteral("snz"), QStringLiteral("S"), std::nullopt, std::chrono::minutes(15)));
    runTask(m_service->cancelForSignOut());
    EXPECT_TRUE(pendingIds().isEmpty());
    EXPECT_TRUE(m_service->scheduledTaskKeys().isEmpty());
}

TEST_F(NotificationServiceTest, TheScheduleOutlivesARestartInAnOwnerOnlyFile)
{
    runTask(m_service->scheduleHabitReminder(QStringLiteral("Read"), QStringLiteral("h"), m_time.now().addSeconds(3600), 5));
    // Lets work the service has queued finish before the file is looked for.
    testing_support::processEvents();
    const QString path = m_service->schedule()->filePath();
    ASSERT_TRUE(QFile::exists(path));
    // User, group and other bits: only the user's read and write.
    EXPECT_EQ(QFile::permissions(path) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The path was copied out above, since the schedule that gave it goes with the service.
    m_service.reset();
    startService();
    EXPECT_EQ(pendingIds(), QList<int>{5});

    // A corrupt file starts empty rather than failing the start.
    m_service.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Valid JSON up to the point where it breaks off in the middle of an entry, as a write cut
    // short would leave it.
    file.write("{\"version\": 1, \"pending\": [{\"id\": ");
    file.close();
    startService();
    EXPECT_TRUE(pendingIds().isEmpty());
}

// After the jump of 7200 seconds the first reminder is 7140 seconds late, the second 300 seconds
// late and the third still 60 seconds ahead. With a limit of ten minutes, the first is dropped,
// the second fires and the third stays pending.
TEST_F(NotificationServiceTest, AfterASuspendALittleLateFiresAndLongLateIsDropped)
{
    runTask(m_service->scheduleHabitReminder(QStringLiteral("Long ago"), QStringLiteral("b"), m_time.now().addSeconds(60), 2));
    runTask(m_service->scheduleHabitReminder(QStringLiteral("Late"), QStringLiteral("c"), m_time.now().addSeconds(7200 - 300), 3));
    runTask(m_service->scheduleHabitReminder(QStringLiteral("Later"), QStringLiteral("d"), m_time.now().addSeconds(7200 + 60), 4));
    // Taken before the clock is moved, or the text would name another time than the one in the
    // log.
    const QString longAgo = m_time.now().addSeconds(60).toIso8601();
    toolkit::log::Capture log;
    // The wall clock jumps two hours while the timers slept, then logind says the machine woke.
    m_time.setNow(m_time.now().addSeconds(7200));
    QDBusMessage woke = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                   QStringLiteral("org.freedesktop.login1.Manager"),
                                                   QStringLiteral("PrepareForSleep"));
    // logind sends true before the machine sleeps and false once it is awake again, so false is
    // what makes the service look at its schedule.
    woke << false;
    // Sent from the connection that owns logind's name, as a listener may match signals by their
    // sender.
    ASSERT_TRUE(m_logind.send(woke));
    ASSERT_TRUE(waitUntil([&] { return m_server->notified().size() == 1; }));
    EXPECT_EQ(m_server->notified()[0].summary, QStringLiteral("Late")) << "five minutes late fires, two hours late is dropped";
    // Neither the fired nor the dropped reminder stays behind; only the one still to come does.
    EXPECT_EQ(pendingIds(), QList<int>{4});
    EXPECT_TRUE(log.contains(QStringLiteral(
        "NotificationService: dropped 1 notification(s) more than ten minutes late: habit 2 due ") + longAgo))
        << log.lines().join(QStringLiteral("\n")).toStdString();
}

TEST_F(NotificationServiceTest, WithoutANotificationServerRemindersAreStillKept)
{
    m_server->release();
    // The loss of the server is learned through the bus, so the state changes some time after the
    // release.
    ASSERT_TRUE(waitUntil([&] { return !m_service->serverReachable(); }));
    // Unavailable is kept apart from denied: nobody refused, there is just no server at the
    // moment.
    EXPECT_EQ(m_service->permissionState(), desktop::NotificationPermissionStatus::unavailable);
    // Task writes keep scheduling: the server may come back before the reminders are due.
    EXPECT_FALSE(m_service->permissionDenied());
    EXPECT_TRUE(runTask(m_service->requestPermission()));
    EXPECT_FALSE(desktop::permissionsOf(*m_service)->notificationsInitialized()) << "the strip shows";
}

// A press of "default", the key desktop servers use for a click on the notification itself, goes
// to the tap handler; any other key goes to the action handler.
TEST_F(NotificationServiceTest, TapsAndButtonsReachTheirHandlers)
{
    std::vector<desktop::NotificationResponse> taps;
    std::vector<desktop::NotificationResponse> actions;
    m_service->setHandlers([&](const desktop::NotificationResponse &r) { taps.push_back(r); },
                           [&](const desktop::NotificationResponse &r) { actions.push_back(r); });
    runTask(m_service->show(QStringLiteral("Task overdue: A"), QStringLiteral("Was due"), QStringLiteral("overdue_alert"),
                            QStringLiteral("a")));
    ASSERT_TRUE(waitUntil([&] { return m_server->notified().size() == 1; }));
    // The presses below name the id the server gave out, so the app's side first gets a turn to
    // take in the server's reply.
    testing_support::processEvents();
    m_server->pressAction(m_server->notified()[0].id, QStringLiteral("default"));
    m_server->pressAction(m_server->notified()[0].id, QStringLiteral("SNOOZE_15_MIN|a"));
    // One of each shows that neither press reached both handlers.
    ASSERT_TRUE(waitUntil([&] { return taps.size() == 1 && actions.size() == 1; }));
    // The tap hands back the payload given to show, while the button is known by its whole key,
    // task id included.
    EXPECT_EQ(taps[0].payload, QStringLiteral("a"));
    EXPECT_EQ(actions[0].actionId, QStringLiteral("SNOOZE_15_MIN|a"));
}

} // namespace
