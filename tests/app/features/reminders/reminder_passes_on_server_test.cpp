// The reminder passes over the lists a real server gave, on a fake clock, into the notification
// service's own schedule; the desktop's side of the channel answers for the plug-in.
#include "app/core/sync/sync_service_units.h"
#include "app/features/desktop/state/notification_service.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/reminders/state/notification_handler.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "plugins/notifications/notifications_channel.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/toolkit/time/zone_guard.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/method_call.h"
#include "toolkit/engine/method_result.h"

#include <gtest/gtest.h>

namespace reminder_passes_test {

using tasks::notificationIdOf;
using tasks_test::Json;
using tasks_test::runTask;
using tasks_test::waitUntil;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

// Runs the reminder passes against tasks and habits made on a test server, with a fake clock and a
// fake desktop end of the notification channel. A pass reads the lists and settings and fills the
// service's schedule, which pending() shows; what is shown at once or rings reaches the channel as
// a "show" call and lands in m_shown. A test makes its items on the server, loads the list, runs a
// pass and then looks at those two places. The preferences and the schedule outlive a scheduler,
// so building a second one stands for a restart.
class ReminderPassesOnServer : public tasks_test::TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }
    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // rest would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        setSignedIn(true);
        // Set before the service starts, so that its first calls already find an answer. Each call
        // succeeds with "available" true, and only the arguments of "show" are kept.
        m_desktop.setMethodCallHandler([this](const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result) {
            if (call.method == QLatin1String("show"))
                m_shown.push_back(call.arguments.toMap());
            result.success(EncodableMap{{EncodableValue("available"), EncodableValue(true)}});
        });
        m_service = std::make_unique<desktop::NotificationService>(&m_messenger, m_dir.path());
        runTask(m_service->start());
        // Comes last because the scheduler gets a raw pointer to the service and begins a first
        // pass by itself, which should find the account signed in.
        m_scheduler = makeScheduler();
    }
    void TearDown() override
    {
        // The scheduler goes before the service it points to, and both go before the base takes
        // down the window and the preferences.
        m_scheduler.reset();
        m_service.reset();
        TasksOnServer::TearDown();
    }
    // Assigning the result to m_scheduler builds the new scheduler before the old one is
    // destroyed, so for a moment both exist over the same service and preferences.
    std::unique_ptr<reminders::ReminderScheduler> makeScheduler()
    {
        return std::make_unique<reminders::ReminderScheduler>([this] { return &window(); }, m_service.get(),
                                                              m_prefs.get(), [] { return QTimeZone::utc(); });
    }
    // Sets a whole new wiring instead of changing a flag: the lambda holds its own copy of
    // signedIn, and replacing the notifier's value is what lets its watchers learn of the change.
    void setSignedIn(bool signedIn)
    {
        core::sync::SyncWiring wiring;
        wiring.watchSignedIn = [signedIn](const toolkit::state::Ref &) { return signedIn; };
        window().notifier(core::sync::syncWiringProvider).set(std::move(wiring));
    }
    // Counts from the fake clock at the moment of the call, so a due time stays fixed when the
    // clock moves on. Negative minutes lie in the past: dueIn(-9) was due nine minutes ago.
    QString dueIn(int minutes) const { return m_time.now().addSeconds(minutes * 60).toIso8601(); }
    // Gives a sorted copy, earliest first, so tests can index entries by time whatever order the
    // schedule keeps them in. The copy does not follow later passes; call again after each one.
    std::vector<desktop::ScheduledNotification> pending() const
    {
        std::vector<desktop::ScheduledNotification> all(m_service->schedule()->pending().begin(),
                                                        m_service->schedule()->pending().end());
        std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.fireAt.isBefore(b.fireAt); });
        return all;
    }
    // Both at() calls throw when the alert or its title is absent, so a wrong index fails the test
    // instead of reading past the end.
    QString shownTitle(std::size_t i) const { return m_shown.at(i).at(EncodableValue("title")).toString(); }

    // Declared first among these members, so UTC is in force while the others are built and until
    // they are destroyed.
    const ZoneGuard m_zone{"UTC"};
    toolkit::engine::BinaryMessenger m_messenger;
    // Takes the address of m_messenger in its initializer and therefore has to stay below it.
    toolkit::engine::MethodChannel m_desktop{&m_messenger, QString::fromLatin1(plugins::notifications::kChannel)};
    std::vector<EncodableMap> m_shown;
    std::unique_ptr<desktop::NotificationService> m_service;
    std::unique_ptr<reminders::ReminderScheduler> m_scheduler;
};

TEST_F(ReminderPassesOnServer, TheTaskPassSchedulesEachFutureOffsetWithItsText)
{
    // Due in 5 minutes with offsets 15 and 0: the first would have rung 10 minutes ago and is
    // dropped, the second rings in 5. With the one entry of "Plain" in 120 minutes and none for
    // the dateless task, that makes two.
    const models::Task soon = makeServerTask(QStringLiteral("Soon"), Json{{"due_date", tasks_test::text(dueIn(5))},
                                                                          {"has_due_time", true},
                                                                          {"reminder_offsets", Json::array({15, 0})}});
    const models::Task plain = makeServerTask(QStringLiteral("Plain"), Json{{"due_date", tasks_test::text(dueIn(120))},
                                                                            {"has_due_time", true}});
    (void)makeServerTask(QStringLiteral("Dateless"));
    (void)activeTasks();
    runTask(m_scheduler->rescheduleTaskReminders());
    const auto entries = pending();
    ASSERT_EQ(entries.size(), 2u);
    // The id is derived from the task id, an underscore and the offset in minutes, so each offset
    // of a task has an entry of its own.
    EXPECT_EQ(entries[0].id, notificationIdOf(soon.id + QStringLiteral("_0")));
    EXPECT_EQ(entries[0].title, QStringLiteral("Soon"));
    EXPECT_EQ(entries[0].body, QStringLiteral("Due now")) << "15 minutes before lies in the past";
    EXPECT_EQ(entries[1].id, notificationIdOf(plain.id + QStringLiteral("_0"))) << "the default offsets [0]";

    // Switched off, the pass takes every task reminder away.
    window().notifier(tasks::taskReminderNotificationsProvider).set(false);
    runTask(m_scheduler->rescheduleTaskReminders());
    EXPECT_TRUE(pending().empty());
}

// A new device's mirror holds only the defaults (on, at the due time): the first pass after a
// sign-in plans by the account's own settings, read from the server before anything is planned.
TEST_F(ReminderPassesOnServer, TheFirstTaskPassPlansByTheAccountsSettings)
{
    const models::Task dentist = makeServerTask(QStringLiteral("Book the dentist"),
                                                Json{{"due_date", tasks_test::text(dueIn(60))}, {"has_due_time", true}});
    (void)activeTasks();
    (void)send("PUT", QStringLiteral("/users/me/preferences"), Json{{"notify_task_reminders", false}});
    runTask(m_scheduler->rescheduleTaskReminders());
    EXPECT_TRUE(pending().empty()) << "switched off on the account";

    (void)send("PUT", QStringLiteral("/users/me/preferences"),
               Json{{"notify_task_reminders", true}, {"default_reminder_offsets", Json::array({30})}});
    // The old scheduler has had its first pass, so a new one is needed for the changed account
    // settings to be read in a first pass again.
    m_scheduler = makeScheduler();
    runTask(m_scheduler->rescheduleTaskReminders());
    const auto entries = pending();
    ASSERT_EQ(entries.size(), 1u);
    // The default of 30 from the account replaces the mirror's 0, which shows in the end of the
    // id.
    EXPECT_EQ(entries[0].id, notificationIdOf(dentist.id + QStringLiteral("_30")));
}

// Signed out while the pass waits for the account's settings: nothing of that account is planned.
TEST_F(ReminderPassesOnServer, ASignOutDuringThePassPlansNothing)
{
    (void)makeServerTask(QStringLiteral("Call the bank"),
                         Json{{"due_date", tasks_test::text(dueIn(60))}, {"has_due_time", true}});
    (void)activeTasks();
    // Keeps the settings request waiting, which stops the pass halfway and gives the test time to
    // sign out.
    hold("settings", "GET", QStringLiteral("/users/me/preferences"));
    bool done = false;
    // Started detached because the test has to act while the pass is suspended. The lambda
    // captures nothing and takes pointers as parameters: a coroutine copies its parameters into
    // its frame, while captures would be gone with the temporary lambda.
    toolkit::async::runDetached(
        [](reminders::ReminderScheduler *scheduler, bool *done) -> QCoro::Task<> {
            co_await scheduler->rescheduleTaskReminders();
            *done = true;
        }(m_scheduler.get(), &done),
        QStringLiteral("[Test] pass"));
    // Signing out before the request is caught could come ahead of the pass itself and would test
    // another case.
    ASSERT_TRUE(waitUntil([&] { return caught("settings"); }));
    setSignedIn(false);
    release("settings");
    // Waits for the pass to end; an empty schedule before that would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(pending().empty());
}

TEST_F(ReminderPassesOnServer, OnlyTheSixtyEarliestTaskRemindersAreKept)
{
    // Due times run from 10 to 70 minutes ahead, T0 to T60. The cap of 60 drops the latest, T60,
    // so T59 at 69 minutes is the last one left.
    for (int i = 0; i < 61; ++i)
        (void)makeServerTask(QStringLiteral("T%1").arg(i), Json{{"due_date", tasks_test::text(dueIn(10 + i))},
                                                                {"has_due_time", true}});
    (void)activeTasks();
    runTask(m_scheduler->rescheduleTaskReminders());
    const auto entries = pending();
    ASSERT_EQ(entries.size(), 60u);
    EXPECT_EQ(entries.back().title, QStringLiteral("T59"));
}

TEST_F(ReminderPassesOnServer, AnOverdueTaskIsAlertedOnceAcrossRestarts)
{
    const models::Task late = makeServerTask(QStringLiteral("Late"), Json{{"due_date", tasks_test::text(dueIn(-9))},
                                                                          {"has_due_time", true}});
    (void)activeTasks();
    runTask(m_scheduler->runOverdueAlerts());
    EXPECT_TRUE(m_shown.empty()) << "nine minutes is not yet overdue";
    // Takes the task from 9 minutes late to 10 minutes and 1 second, just past the ten-minute
    // limit.
    m_time.advance(std::chrono::seconds(61));
    runTask(m_scheduler->runOverdueAlerts());
    ASSERT_TRUE(waitUntil([&] { return !m_shown.empty(); }));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(shownTitle(0), QStringLiteral("Task overdue: Late"));
    // The id comes from a fixed text and not from the task; the payload is what names the task to
    // open.
    EXPECT_EQ(m_shown[0].at(EncodableValue("id")).toInt(), notificationIdOf(QStringLiteral("overdue_alert")));
    EXPECT_EQ(m_shown[0].at(EncodableValue("payload")).toString(), late.id);
    // Run twice more, by the same scheduler and then by a new one: the first shows that a pass
    // does not repeat an alert, the second that a restart does not either.
    runTask(m_scheduler->runOverdueAlerts());
    m_scheduler = makeScheduler();
    runTask(m_scheduler->runOverdueAlerts());
    EXPECT_EQ(m_shown.size(), 1u) << "the alerted keys are kept in the preferences";

    // Two more together: one alert with the count and no payload.
    (void)makeServerTask(QStringLiteral("A"), Json{{"due_date", tasks_test::text(dueIn(-30))}, {"has_due_time", true}});
    (void)makeServerTask(QStringLiteral("B"), Json{{"due_date", tasks_test::text(dueIn(-20))}, {"has_due_time", true}});
    // The new tasks were made on the server after the list was loaded, so the list has to be
    // fetched again before the pass can see them.
    runTask(active().refreshSilently());
    runTask(m_scheduler->runOverdueAlerts());
    ASSERT_EQ(m_shown.size(), 2u);
    // "Late" is still open and overdue but was alerted before, so the count is 2 and not 3.
    EXPECT_EQ(shownTitle(1), QStringLiteral("2 tasks are overdue"));
    EXPECT_EQ(m_shown[1].at(EncodableValue("payload")).toString(), QString());

    // Off: nothing is shown.
    window().notifier(reminders::overdueTaskAlertsProvider).set(false);
    (void)makeServerTask(QStringLiteral("C"), Json{{"due_date", tasks_test::text(dueIn(-40))}, {"has_due_time", true}});
    runTask(active().refreshSilently());
    runTask(m_scheduler->runOverdueAlerts());
    // C is 40 minutes late and would have raised a third alert with the setting on.
    EXPECT_EQ(m_shown.size(), 2u);
}

TEST_F(ReminderPassesOnServer, TheHabitPassFollowsTrackingAndSignIn)
{
    Json habit{{"id", tasks_test::text(tasks_test::newId())}, {"title", "Read"}, {"habit_kind", "boolean"}, {"period_target", 1}};
    const Json made = send("POST", QStringLiteral("/habits"), habit);
    const QString habitId = QString::fromStdString(made["id"].get<std::string>());
    (void)send("POST", QStringLiteral("/habits/") + habitId + QStringLiteral("/reminders"), Json{{"remind_at", "18:00"}});
    // Switched on before the pass, which plans habit reminders only while tracking is on.
    window().notifier(habits::habitTrackingProvider).set(true);
    runTask(m_scheduler->rescheduleAll(true));
    ASSERT_EQ(pending().size(), 1u);
    // The "habit:" prefix is what later tells a tap on the reminder to open the habit and not a
    // task.
    EXPECT_EQ(pending()[0].payload, QStringLiteral("habit:") + habitId);
    EXPECT_EQ(pending()[0].body, QStringLiteral("Time to check in"));

    setSignedIn(false);
    runTask(m_scheduler->rescheduleAll(false));
    EXPECT_TRUE(pending().empty()) << "signed out, the habit reminders go";
}

// A daily reminder of a habit never checked in rings each day with nothing syncing: each one that
// rings plans the next.
TEST_F(ReminderPassesOnServer, AHabitReminderRingsEveryDayOfAWeek)
{
    // One hour before the reminder time, so each step of 24 hours passes exactly one 08:00. It is
    // set before the habit is made, which keeps the habit from starting on another day.
    m_time.setNow(toolkit::time::Timestamp::utc(2026, 1, 15, 7));
    const Json made = send("POST", QStringLiteral("/habits"),
                           Json{{"id", tasks_test::text(tasks_test::newId())}, {"title", "Stretch"},
                                {"habit_kind", "boolean"}, {"period_target", 1}});
    const QString habitId = QString::fromStdString(made["id"].get<std::string>());
    (void)send("POST", QStringLiteral("/habits/") + habitId + QStringLiteral("/reminders"), Json{{"remind_at", "08:00"}});
    window().notifier(habits::habitTrackingProvider).set(true);
    runTask(m_scheduler->rescheduleAll(true));
    for (int day = 1; day <= 7; ++day) {
        m_time.advance(std::chrono::hours(24));
        QCoreApplication::processEvents();
        // Waits for both halves, since the next entry is planned only after the ring. A wait on
        // the count of shown alerts alone could read pending() too early.
        ASSERT_TRUE(waitUntil([&] { return m_shown.size() == std::size_t(day) && pending().size() == 1u; }))
            << "day " << day << ": " << m_shown.size() << " shown, " << pending().size() << " waiting";
        EXPECT_EQ(shownTitle(day - 1), QStringLiteral("Stretch"));
        // After step 1 the clock reads 07:00 on the 16th: the ring of the 15th is shown and the
        // one for 08:00 on the 16th waits. After step 7 the 22nd waits.
        EXPECT_EQ(pending()[0].fireAt, toolkit::time::Timestamp::utc(2026, 1, 15 + day, 8)) << "day " << day;
    }
}

// The overdue pass keeps its own time: with nothing syncing, a timed task left open is alerted ten
// minutes after it was due, once; a jump of the wall clock is caught up with within a minute.
TEST_F(ReminderPassesOnServer, AnOverdueTaskIsAlertedOnTimeWithNothingSyncing)
{
    (void)makeServerTask(QStringLiteral("Call the bank"), Json{{"due_date", tasks_test::text(dueIn(5))},
                                                               {"has_due_time", true}});
    (void)makeServerTask(QStringLiteral("Pay rent"), Json{{"due_date", tasks_test::text(dueIn(180))},
                                                          {"has_due_time", true}});
    (void)activeTasks();
    m_scheduler = makeScheduler(); // as a start: its first pass comes by itself
    m_time.advance(std::chrono::minutes(14));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_shown.empty()) << "fourteen minutes after the start it was due nine ago";
    // Now 15 minutes and 1 second after the start, so the task due at 5 is 10 minutes and 1 second
    // late.
    m_time.advance(std::chrono::minutes(1) + std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return !m_shown.empty(); }));
    EXPECT_EQ(shownTitle(0), QStringLiteral("Task overdue: Call the bank"));
    m_time.advance(std::chrono::minutes(30));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_shown.size(), 1u) << "alerted once";

    m_time.setNow(m_time.now().addSeconds(3 * 3600)); // the wall clock jumps; no timer ran
    // The jump puts the clock at about 225 minutes after the start, 45 past the due time of "Pay
    // rent". Timers run only in advance(), so a little over a minute is let pass for the next
    // check.
    m_time.advance(std::chrono::seconds(61));
    ASSERT_TRUE(waitUntil([&] { return m_shown.size() == 2u; }));
    EXPECT_EQ(shownTitle(1), QStringLiteral("Task overdue: Pay rent"));
}

// A start's first pass may come before the task list is in: it keeps the keys alerted in the last
// run, so their tasks are not alerted again once the list arrives.
TEST_F(ReminderPassesOnServer, APassBeforeTheListIsInForgetsNoAlert)
{
    const models::Task late = makeServerTask(QStringLiteral("Late"), Json{{"due_date", tasks_test::text(dueIn(-30))},
                                                                          {"has_due_time", true}});
    // Writes what an earlier run would have left: the task id, a bar and the due time in UTC. The
    // text has to match the key the pass builds, or the task would count as not yet alerted.
    m_prefs->setStringList(QString::fromLatin1(reminders::kAlertedOverdueKey),
                           {late.id + QLatin1Char('|') + late.dueDate->toUtc().toIso8601()});
    // Runs with no task list loaded. If this pass cleared keys whose tasks it cannot find, the
    // next one would alert "Late" again.
    runTask(m_scheduler->runOverdueAlerts());
    (void)activeTasks();
    runTask(m_scheduler->runOverdueAlerts());
    // Lets a "show" call still on its way arrive before the list is found empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_shown.empty());
}

TEST(NotificationRoutes, EachPayloadOpensItsScreen)
{
    struct Case {
        const char *payload;
        const char *route;
    };
    // A known prefix picks the screen: a habit opens by its id, an event opens the calendar
    // whatever its id, and a note opens as a task. Text without a known prefix is taken whole as a
    // task id, so ":odd" keeps its colon.
    const Case cases[] = {{"t1", "/tasks/t1"},           {"habit:h1", "/habits/h1"}, {"event:e1_10", "/calendar"},
                          {"note:n1", "/tasks/n1"},      {":odd", "/tasks/:odd"}};
    for (const Case &c : cases)
        EXPECT_EQ(reminders::notificationRoute(QString::fromLatin1(c.payload)), QString::fromLatin1(c.route)) << c.payload;
}

TEST_F(ReminderPassesOnServer, ButtonsCompleteOrSnoozeAndTapsOpenTheirItem)
{
    QStringList routes;
    // The callback only records routes, so the test sees where a tap would lead without any window
    // moving.
    reminders::NotificationHandler handler(window(), *m_service, [&](const QString &route, const QString &) { routes << route; });
    handler.attach();
    const models::Task snoozed = makeServerTask(QStringLiteral("Stretch"), Json{{"description", "Five minutes"}});
    const models::Task done = makeServerTask(QStringLiteral("Water plants"));
    (void)activeTasks();

    // An action is its name, a bar and the task id.
    runTask(handler.handleAction({QStringLiteral("SNOOZE_15_MIN|") + snoozed.id, QString()}));
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].kind, desktop::ScheduledKind::snooze);
    EXPECT_EQ(pending()[0].body, QStringLiteral("Five minutes"));
    EXPECT_EQ(pending()[0].fireAt.millisecondsSinceEpoch(), m_time.now().addSeconds(15 * 60).millisecondsSinceEpoch());
    // Neither task has a due date, so the pass plans nothing of its own and the one entry left is
    // the snooze.
    runTask(m_scheduler->rescheduleTaskReminders());
    EXPECT_EQ(pending().size(), 1u) << "the next task pass leaves the snooze";

    runTask(handler.handleAction({QStringLiteral("SNOOZE_2_HOURS|") + done.id, QString()}));
    // Two different reasons to do nothing: the line above has a real task but an unknown action,
    // this one a known action whose task does not exist. Its id holds a bar itself, which must not
    // lead to another task.
    runTask(handler.handleAction({QStringLiteral("SNOOZE_1_HOUR|missing|id"), QString()}));
    EXPECT_EQ(pending().size(), 1u) << "an unknown action and a task that is gone schedule nothing";

    runTask(handler.handleAction({QStringLiteral("COMPLETE_TASK|") + done.id, QString()}));
    // Asks the server and not the local list, and asks repeatedly because the completion may
    // arrive there after the action has returned.
    ASSERT_TRUE(waitUntil([&] { return !send("GET", "/tasks/" + done.id)["completed_at"].is_null(); }));

    m_service->setHandlers({}, {});
    handler.attach();
    handler.openTarget({QString(), QStringLiteral("habit:h9")});
    handler.openTarget({QString(), QString()});
    // Compares the whole list, so the empty payload must not have added a route, not even an empty
    // one.
    EXPECT_EQ(routes, QStringList{QStringLiteral("/habits/h9")}) << "an alert for several tasks opens nothing";
}

} // namespace reminder_passes_test
