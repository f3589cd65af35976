// The parts of the day views beside their tasks against a real varnoset-server where no calendar
// is connected and no habits or memories are kept: every gate stays closed, the event units give no
// events rather than an error, and Today shows its tasks alone.
#include "app/features/habits/state/habit_units.h"
#include "app/models/habit.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/task_views/state/today_sources.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace today_sources_on_server_test {

using tasks_test::waitUntil;
using toolkit::state::Subscription;

// Listens to the calendar, memory and habit units of a window, waits until the server has
// answered, and then checks the gates or the Today list built from them. The waiting matters
// because most checks are for something absent, which would also hold before any answer had come.
// hold keeps its subscriptions in m_held for the length of a test, and TearDown drops them before
// the base fixture takes down its own parts. The last test goes further and changes the server
// behind the window's back, to see when opening Today loads habits again.
class TodaySourcesOnServer : public tasks_test::TasksOnServer {
protected:
    // The listener ignores its values; what counts is that the unit has a subscriber. Being
    // generic, the lambda fits units of different types.
    template<typename U>
    void hold(const U &unit)
    {
        m_held.push_back(window().listen(unit, [](const auto *, const auto &) {}, true));
    }
    std::vector<Subscription> m_held;
    void TearDown() override
    {
        m_held.clear();
        TasksOnServer::TearDown();
    }
};

TEST_F(TodaySourcesOnServer, NothingConnectedNoHabitsAndNoMemoryKeepEveryGateClosed)
{
    // With tracking on, a closed habits gate must come from there being no habits, not from the
    // switch.
    window().notifier(habits::habitTrackingProvider).set(true);
    hold(calendar::googleCalendarConnectedProvider);
    hold(calendar::todayEventsProvider);
    hold(calendar::tomorrowEventsProvider);
    hold(calendar::upcomingEventsProvider);
    hold(task_views::todayMemoryProvider);
    hold(habits::habitsProvider);
    hold(habits::showHabitsInTodayProvider);

    // "Not connected" has to arrive as a loaded false, so the value is read only once there is
    // data.
    ASSERT_TRUE(waitUntil([&] { return window().read(calendar::googleCalendarConnectedProvider).isData(); }));
    EXPECT_FALSE(window().read(calendar::googleCalendarConnectedProvider).value());
    // A unit that ended in an error would not count as data, so this wait would run out and fail
    // the test.
    ASSERT_TRUE(waitUntil([&] {
        return window().read(calendar::todayEventsProvider).isData()
            && window().read(calendar::tomorrowEventsProvider).isData()
            && window().read(calendar::upcomingEventsProvider).isData();
    }));
    EXPECT_TRUE(window().read(calendar::todayEventsProvider).value().isEmpty());
    EXPECT_TRUE(window().read(calendar::upcomingEventsProvider).value().empty());

    ASSERT_TRUE(waitUntil([&] { return window().read(task_views::todayMemoryProvider).isData(); }));
    // Having no memory is a loaded answer with an empty optional inside, which is different from
    // an answer that has not come yet.
    EXPECT_FALSE(window().read(task_views::todayMemoryProvider).value().has_value()) << "{\"memory\": null}";
    ASSERT_TRUE(waitUntil([&] { return window().read(habits::habitsProvider).isData(); }));
    EXPECT_TRUE(window().read(habits::habitsProvider).value().isEmpty());
    EXPECT_FALSE(window().read(habits::showHabitsInTodayProvider));

    // Taken after the waits on purpose: the gates are worked out from what the window holds at
    // this moment.
    const task_lists::TodayGates gates = task_lists::todayGates(window());
    EXPECT_FALSE(gates.events);
    EXPECT_FALSE(gates.habits);
    EXPECT_FALSE(gates.lookingBack);

    // A fresh day refetches the habits without a loading state.
    QCoro::Task<bool> again = window().notifier(habits::habitsProvider).refreshSilently();
    EXPECT_TRUE(tasks_test::runTask(std::move(again)));
    // Checked straight after the refresh, with no wait, so a list gone back to loading would show
    // here.
    EXPECT_TRUE(window().read(habits::habitsProvider).isData());
}

TEST_F(TodaySourcesOnServer, TodayShowsItsTasksAndNoEmptyPartsBesideThem)
{
    toolkit::motion::ReducedMotionScope still(true);
    const models::Task t = makeServerTask(QStringLiteral("Pay rent"), tasks_test::Json{{"due_date", "2026-01-15T00:00:00Z"}});
    // Makes sure the task is known before the screen opens, so that a missing row would point to
    // the screen.
    ASSERT_TRUE(activeTask(t.id));
    (void)completedTasks();
    task_lists::TaskViewScreen screen(window(), task_lists::TaskViewKind::today);
    screen.resize(1400, 800);
    screen.show();
    // Each poll also flushes the screen's rebuild, so the list keeps up with the answers while the
    // test waits for them.
    ASSERT_TRUE(waitUntil([&] {
        screen.flushRebuild();
        return window().read(calendar::googleCalendarConnectedProvider).isData()
            && window().read(task_views::todayMemoryProvider).isData();
    }));
    QApplication::processEvents();
    // The last answer may have asked for one more rebuild, so events run and the list is flushed
    // again before its items are read.
    screen.flushRebuild();
    QStringList slotKeys;
    bool rowShown = false;
    for (const task_lists::ListItem &item : screen.list()->items()) {
        if (item.kind == task_lists::ItemKind::slot)
            slotKeys << item.key;
        if (item.kind == task_lists::ItemKind::task && item.task->id == t.id)
            rowShown = true;
    }
    // Shows that the list was really filled; on an empty list the three checks below would pass
    // for nothing.
    EXPECT_TRUE(rowShown);
    EXPECT_FALSE(slotKeys.contains(task_lists::kEventsSlot));
    EXPECT_FALSE(slotKeys.contains(task_lists::kLookingBackSlot));
    EXPECT_FALSE(slotKeys.contains(task_lists::kHabitsSlot));
}

// Opening Today reloads a habit list older than thirty seconds, after the task list, and only
// while habit tracking is on: a habit made on another device shows up, or never does.
TEST_F(TodaySourcesOnServer, OpeningTodayReloadsAStaleHabitListOnlyWhileTrackingIsOn)
{
    toolkit::motion::ReducedMotionScope still(true);
    // Both passes use one server and one window, so the habit made in the first is still there in
    // the second. The checks therefore compare with a size read anew in each pass, not with a
    // fixed number.
    for (const bool tracking : {true, false}) {
        SCOPED_TRACE(tracking ? "tracking on" : "tracking off");
        window().notifier(habits::habitTrackingProvider).set(tracking);
        hold(habits::habitsProvider);
        ASSERT_TRUE(waitUntil([&] { return window().read(habits::habitsProvider).isData(); }));
        const qsizetype before = window().notifier(habits::habitsProvider).current().size();
        (void)activeTasks();
        // Sent to the server directly and not through the habits notifier, so the window can learn
        // of it only by loading the list again.
        models::CreateHabitRequest made;
        made.id = tasks_test::newId();
        made.title = QStringLiteral("Made elsewhere");
        made.habitKind = QStringLiteral("boolean");
        made.periodTarget = 1;
        (void)send("POST", QStringLiteral("/habits"), models::toJson(made));
        const models::Task task = makeServerTask(tracking ? QStringLiteral("Elsewhere on") : QStringLiteral("Elsewhere off"));
        // One second past the thirty after which the list counts as stale.
        m_time.advance(std::chrono::seconds(31));

        task_lists::TaskViewScreen screen(window(), task_lists::TaskViewKind::today);
        screen.resize(1000, 700);
        screen.show();
        // The task was made on the server before the screen opened; seeing it here means the task
        // list has come in, and only then are the habits looked at.
        ASSERT_TRUE(waitUntil([&] { return activeTask(task.id).has_value(); })) << "the task list first";
        const auto grown = [&] { return window().notifier(habits::habitsProvider).current().size() > before; };
        // With tracking on, the wait ends when the list grows. With it off, nothing marks the end,
        // so the list is watched for 600 ms and must not grow in that time.
        if (tracking)
            EXPECT_TRUE(waitUntil(grown));
        else
            EXPECT_FALSE(waitUntil(grown, std::chrono::milliseconds(600)));
    }
}

} // namespace today_sources_on_server_test
