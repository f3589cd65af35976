// The repeat editor of a task against a real server: the picker opened on the task, the rule
// and the day saved when it closes, in zones on both sides of UTC.

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/schedule/ui/month_grid.h"
#include "app/components/schedule/ui/schedule_picker.h"
#include "app/core/services/timezone_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/tasks/state/task_reminders.h"
#include "app/features/tasks/ui/task_schedule_picker.h"
#include "app/models/task_changes.h"

#include "tests/app/features/tasks/task_test_support.h"
#include "tests/toolkit/time/zone_guard.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace tasks_test {
namespace {

using toolkit::time::Timestamp;

// Dates are compared as instants, so the checks do not depend on how the server spells a
// timestamp. A null or missing text gives nullopt, which fails a comparison with a real date
// instead of throwing.
std::optional<Timestamp> instantOf(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return Timestamp::parse(QString::fromStdString(value.get<std::string>()));
}

// Adds a shown host window to the signed-in server fixture, since the picker opens as an overlay
// in the window of the field it is anchored to.
class EditRecurrenceOnServer : public TasksOnServer {
protected:
    void SetUp() override
    {
        // The base comes first: it starts the server, registers the user and opens the container
        // that the editor works on.
        TasksOnServer::SetUp();
        services::TimezoneService::instance().resetForTesting();
        m_host.resize(900, 700);
        auto *layout = new QVBoxLayout(&m_host);
        m_field = new QLineEdit(&m_host);
        layout->addWidget(m_field);
        m_host.show();
        // The tests send mouse clicks to widgets of this window, so it has to be on screen before
        // they begin.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }
    void TearDown() override
    {
        services::TimezoneService::instance().resetForTesting();
        TasksOnServer::TearDown();
    }

    // Opens the editor on the task, lets `act` tap the picker, closes it and waits for the save.
    void edit(const Task &task, const std::function<void(schedule::SchedulePicker *)> &act)
    {
        // A QCoro task starts running at the call, up to its first wait, so the picker is already
        // on the overlay stack when the next line looks for it.
        QCoro::Task<> editing = tasks::editTaskRecurrence(m_field, QRectF(20, 40, 80, 24), window(), task);
        auto *stack = overlay::OverlayStack::existing(&m_host);
        ASSERT_TRUE(stack && stack->top());
        auto *picker = stack->top()->findChild<schedule::SchedulePicker *>(QStringLiteral("schedulePicker"));
        ASSERT_NE(picker, nullptr);
        act(picker);
        QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("scheduleClose")), Qt::LeftButton);
        // The editing task ends only after the picker has closed and the save is through, so
        // callers can read the server right after this.
        runTask(std::move(editing));
    }

    static void tap(schedule::SchedulePicker *picker, const char *name)
    {
        // Finds the control by object name, so renaming one in the picker breaks these tests. The
        // function returns void because the ASSERT below needs that.
        auto *target = picker->findChild<interaction::Pressable *>(QString::fromLatin1(name));
        ASSERT_NE(target, nullptr) << name;
        target->activate();
    }

    // Keeps animations out of the way of the lookups and clicks. Being declared before the host,
    // it is destroyed after it.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    QWidget m_host;
    QLineEdit *m_field = nullptr;
};

// Etc/GMT+5 lies five hours behind UTC, as the sign in these zone names is reversed; Tokyo is nine
// hours ahead. A day read through local time would slip to the 14th in the first.
TEST_F(EditRecurrenceOnServer, AnAllDayTaskKeepsItsDayInEveryZone)
{
    for (const char *zone : {"Etc/GMT+5", "Asia/Tokyo"}) {
        ZoneGuard guard(zone);
        // Thursday 15 January 2026, date-only as the server keeps it.
        const Task task = makeServerTask(QStringLiteral("Water the plants"),
                                         Json{{"due_date", "2026-01-15T00:00:00Z"}, {"has_due_time", false}});
        (void)activeTasks();
        // Turning the repeat on takes the weekday from the due day. Thursday the 15th gives {3}; a
        // slip to Wednesday would give {2}.
        edit(task, [](schedule::SchedulePicker *picker) { tap(picker, "repeatRow"); });
        // The server is asked directly, past the client under test, so this shows what was stored.
        // The last check of the loop covers the window's own list.
        const std::optional<Json> stored = serverTask(task.id);
        ASSERT_TRUE(stored) << zone;
        EXPECT_EQ(instantOf((*stored)["due_date"]), Timestamp::parse(QStringLiteral("2026-01-15T00:00:00Z"))) << zone;
        EXPECT_EQ((*stored)["has_due_time"], false) << zone;
        EXPECT_EQ((*stored)["recurrence_frequency"], "weekly") << zone;
        EXPECT_EQ((*stored)["recurrence_weekdays"], Json::array({3})) << zone;
        EXPECT_EQ(activeTask(task.id)->dueDate, toolkit::time::Timestamp::utc(2026, 1, 15)) << zone;
    }
}

// Local midnight of the 9th is 05:00 UTC that day in the first zone, but 15:00 UTC on the 8th in
// Tokyo. Both have to be stored as 00:00 UTC on the 9th.
TEST_F(EditRecurrenceOnServer, ADayPickedInTheGridIsStoredAsThatDay)
{
    for (const char *zone : {"Etc/GMT+5", "Asia/Tokyo"}) {
        ZoneGuard guard(zone);
        const Task task = makeServerTask(QStringLiteral("Pay rent"),
                                         Json{{"due_date", "2026-01-15T00:00:00Z"}, {"has_due_time", false},
                                              {"reminder_offsets", Json::array({0})}});
        (void)activeTasks();
        edit(task, [](schedule::SchedulePicker *picker) {
            auto *grid = picker->findChild<schedule::MonthGrid *>(QStringLiteral("monthGrid"));
            grid->cellFor({2026, 1, 9})->activate();
        });
        const std::optional<Json> stored = serverTask(task.id);
        ASSERT_TRUE(stored) << zone;
        EXPECT_EQ(instantOf((*stored)["due_date"]), Timestamp::parse(QStringLiteral("2026-01-09T00:00:00Z"))) << zone;
        EXPECT_EQ((*stored)["has_due_time"], false) << zone;
        // Moving an all-day task keeps its reminders, and no rule appears.
        EXPECT_EQ((*stored)["reminder_offsets"], Json::array({0})) << zone;
        EXPECT_TRUE((*stored)["recurrence_frequency"].is_null()) << zone;
    }
}

// The defaults come from the user's preferences on the server: an all-day task given a time
// gets them, and a second time keeps what the first gave.
TEST_F(EditRecurrenceOnServer, ATimeOnAnAllDayTaskBringsTheServersDefaultReminders)
{
    ZoneGuard guard("Asia/Tokyo");
    (void)send("PUT", QStringLiteral("/users/me/preferences"), Json{{"default_reminder_offsets", {15, 60}}});
    // Makes the window count as signed in for the sync units, after the preferences were put on
    // the server.
    core::sync::SyncWiring signedIn;
    signedIn.watchSignedIn = [](const toolkit::state::Ref &) { return true; };
    window().notifier(core::sync::syncWiringProvider).set(std::move(signedIn));
    // The defaults arrive from the server in their own time. Opening the picker before they are
    // here could give the task other reminders than 15 and 60.
    ASSERT_TRUE(waitUntil([&] { return window().read(tasks::defaultReminderOffsetsProvider) == QList<qint64>{15, 60}; }));
    const Task task = makeServerTask(QStringLiteral("Walk the dog"),
                                     Json{{"due_date", "2026-01-15T00:00:00Z"}, {"has_due_time", false}});
    (void)activeTasks();
    // The evening chip gives the task a time and with it the reminders {15, 60}; the tap on 15
    // takes that one off. Noon then changes only the time. Were the defaults brought in again, 15
    // would be back and the stored list would not be {60}.
    edit(task, [](schedule::SchedulePicker *picker) {
        tap(picker, "timeChip_evening");
        tap(picker, "reminderChip_15");
        tap(picker, "timeChip_noon");
    });
    const std::optional<Json> stored = serverTask(task.id);
    ASSERT_TRUE(stored);
    // Noon on the 15th in Tokyo.
    EXPECT_EQ(instantOf((*stored)["due_date"]), Timestamp::parse(QStringLiteral("2026-01-15T03:00:00Z")));
    EXPECT_EQ((*stored)["has_due_time"], true);
    EXPECT_EQ((*stored)["reminder_offsets"], Json::array({60}));
}

TEST_F(EditRecurrenceOnServer, ClearAndATimedChange)
{
    ZoneGuard guard("Asia/Tokyo");
    const Task timed = makeServerTask(QStringLiteral("Call"), Json{{"due_date", "2026-01-15T05:00:00Z"},
                                                                   {"has_due_time", true},
                                                                   {"duration_minutes", 30}});
    (void)activeTasks();
    // 14:00 in Tokyo; noon instead, the duration kept.
    edit(timed, [](schedule::SchedulePicker *picker) { tap(picker, "timeChip_noon"); });
    std::optional<Json> stored = serverTask(timed.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(instantOf((*stored)["due_date"]), Timestamp::parse(QStringLiteral("2026-01-15T03:00:00Z")));
    EXPECT_EQ((*stored)["has_due_time"], true);
    EXPECT_EQ((*stored)["duration_minutes"], 30);

    // Clear: no date, no duration, no reminders, no rule.
    models::SetRecurrenceRequest daily;
    daily.frequency = models::RecurrenceFrequency::daily;
    // The rule is set through the window's own mutations, so its list knows of it as well as the
    // server.
    runTask(mutations().setRecurrence(timed.id, daily));
    // `timed` dates from before the new time and the rule, so the editor gets the task as the list
    // now holds it.
    const Task repeating = *activeTask(timed.id);
    // Without a rule at this point, the checks for its absence at the end would prove nothing.
    ASSERT_TRUE(repeating.isRecurring);
    // The steps of edit() are repeated here because that helper finishes with a click on the close
    // button. Clear has to close the picker and save by itself.
    QCoro::Task<> editing = tasks::editTaskRecurrence(m_field, QRectF(20, 40, 80, 24), window(), repeating);
    auto *picker = overlay::OverlayStack::existing(&m_host)->top()->findChild<schedule::SchedulePicker *>(QStringLiteral("schedulePicker"));
    QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("scheduleClear")), Qt::LeftButton);
    runTask(std::move(editing));
    // Read again, since the earlier answer still shows the noon task.
    stored = serverTask(timed.id);
    EXPECT_TRUE((*stored)["due_date"].is_null());
    EXPECT_TRUE((*stored)["duration_minutes"].is_null());
    EXPECT_TRUE((*stored)["recurrence_frequency"].is_null());
    // The task loses its date and rule but stays in the active list, where the lookup must still
    // find it.
    EXPECT_FALSE(activeTask(timed.id)->isRecurring);
}

} // namespace
} // namespace tasks_test
