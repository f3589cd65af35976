// The task views' writes against a real varnoset-server: a completion from a row (twice in a
// row counts once; Undo brings a repeating task's occurrence back), two quick edits of one task,
// the recurrence end date, "Tomorrow" on both sides of the date line, the Completed pages with
// a day split between them and a jump to a day, and the favourites store.
#include "app/features/favorites/state/favorites_store.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/task_lists/state/view_content.h"
#include "app/features/task_lists/ui/row_actions.h"
#include <QTest>
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/tasks/state/task_organization.h"
#include "app/core/services/timezone_service.h"
#include "app/models/task_changes.h"
#include "toolkit/time/today.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QDate>
#include <gtest/gtest.h>

#include <functional>

namespace task_lists_on_server_test {

using tasks_test::Json;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;

class TaskListsOnServer : public tasks_test::TasksOnServer {
protected:
    // A rule that repeats at every single step of the given frequency, so one completion of a
    // daily task moves its due date by exactly one day.
    Json rule(const char *frequency)
    {
        return Json{{"frequency", frequency}, {"interval", 1}, {"schedule_type", "fixed"}};
    }
};

TEST_F(TaskListsOnServer, ACheckboxHitTwiceCompletesOnceAndUndoBringsTheOccurrenceBack)
{
    toolkit::motion::ReducedMotionScope still(true);
    const models::Task series = makeServerTask(QStringLiteral("Water the plants"),
                                               Json{{"due_date", "2026-01-15T00:00:00Z"}, {"recurrence", rule("daily")}});
    // Reading the task brings it into the app's own state before the row is clicked.
    ASSERT_TRUE(activeTask(series.id));
    (void)completedTasks();

    task_lists::TaskListView view(window());
    view.setHooks(task_lists::taskActionHooks(window(), &view));
    view.setItems({task_lists::ListItem::taskRow(series, {})});
    view.resize(500, 300);
    view.show();
    const QRect box = view.partRect(0, task_lists::RowPart::checkbox);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    // Sent with no wait in between, so it arrives while the completion from the first click may
    // still be under way.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    // One completion moves the date from January 15 to 16; a second would have moved it on to the
    // 17th. Polling is needed because the click only starts the write.
    ASSERT_TRUE(waitUntil([&] { return serverTask(series.id).value()["due_date"] == "2026-01-16T00:00:00.000Z"; }));
    ASSERT_TRUE(waitUntil([&] { return window().read(feedback::currentToastProvider).has_value(); }));
    // Checked as well as the date, since the server counts the occurrences completed.
    EXPECT_EQ((*serverTask(series.id))["recurrence_completed_count"], 1) << "one completion, not two";

    // A copy, so the message and its undo stay usable even if the toast on show changes.
    const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
    EXPECT_EQ(toast->message(), QStringLiteral("Task completed"));
    // An empty callable would throw when called, so the test stops here if the toast offers no
    // undo.
    ASSERT_TRUE(toast->action().undo);
    runTask(toast->action().undo());
    ASSERT_TRUE(waitUntil([&] { return serverTask(series.id).value()["due_date"] == "2026-01-15T00:00:00.000Z"; }))
        << "Undo un-advances the series";
    // A repeating task moves on to its next date instead of being marked completed, so this field
    // has to be null after the undo too.
    EXPECT_EQ((*serverTask(series.id))["completed_at"], nullptr);
}

TEST_F(TaskListsOnServer, UndoOnABoardCardUnAdvancesARepeatingTask)
{
    toolkit::motion::ReducedMotionScope still(true);
    const models::Task series = makeServerTask(QStringLiteral("Stretch"),
                                               Json{{"due_date", "2026-01-15T00:00:00Z"}, {"recurrence", rule("daily")}});
    (void)makeServerTask(QStringLiteral("Warm up"), Json{{"parent_id", text(series.id)}});
    ASSERT_TRUE(activeTask(series.id));
    (void)completedTasks();
    task_lists::TaskListView column(window());
    column.setCardMode(true);
    // The same hooks as for a row, but with the extra argument set for a card, which is what skips
    // the question about open subtasks.
    column.setHooks(task_lists::taskActionHooks(window(), &column, true));
    column.setItems({task_lists::ListItem::taskRow(series, {})});
    column.resize(280, 300);
    column.show();
    // No question about the open subtask on a card: it completes at once.
    QTest::mouseClick(column.viewport(), Qt::LeftButton, {}, column.partRect(0, task_lists::RowPart::checkbox).center());
    // The toast is waited for first because its undo is taken from it below, and the new date
    // next, so that the undo has something to take back.
    ASSERT_TRUE(waitUntil([&] { return window().read(feedback::currentToastProvider).has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return serverTask(series.id).value()["due_date"] == "2026-01-16T00:00:00.000Z"; }));
    runTask(window().read(feedback::currentToastProvider)->action().undo());
    ASSERT_TRUE(waitUntil([&] { return serverTask(series.id).value()["due_date"] == "2026-01-15T00:00:00.000Z"; }))
        << "the occurrence is back, not a reopened series";
}

TEST_F(TaskListsOnServer, TwoQuickEditsOfOneTaskBothLand)
{
    const models::Task t = makeServerTask(QStringLiteral("Plan the trip"));
    ASSERT_TRUE(activeTask(t.id));
    tasks::UpdateTaskRequest due;
    // The two requests touch different fields, so neither has a reason to overwrite the other and
    // both values must survive.
    due.dueDate = toolkit::time::Timestamp::utc(2026, 2, 3);
    due.hasDueTime = false;
    tasks::UpdateTaskRequest priority;
    priority.priority = models::TaskPriority::high;
    // Started together, as two quick picks in the schedule and priority menus are.
    auto first = mutations().updateTask(t.id, due);
    auto second = mutations().updateTask(t.id, priority);
    EXPECT_NO_THROW(runTask(std::move(first)));
    EXPECT_NO_THROW(runTask(std::move(second)));
    const Json stored = *serverTask(t.id);
    EXPECT_EQ(stored["due_date"], "2026-02-03T00:00:00.000Z");
    EXPECT_EQ(stored["priority"], "high");
    // Exactly two more than at the start: each edit was stored once, and neither was lost or
    // written twice.
    EXPECT_EQ(stored["version"], t.version + 2);
    // The app's own copy must agree with the server afterwards, version included, or the next edit
    // would start from an outdated one.
    const auto shown = activeTask(t.id);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->priority, models::TaskPriority::high);
    EXPECT_EQ(shown->version, t.version + 2);
}

TEST_F(TaskListsOnServer, ARecurrenceEndDateTravelsAsItsDay)
{
    services::TimezoneService &zone = services::TimezoneService::instance();
    // The service is a single instance shared by the whole program, so it is cleared before the
    // zone is replaced and again after the write.
    zone.resetForTesting();
    zone.setDetector([] { return std::optional<QString>(QStringLiteral("Pacific/Auckland")); });
    runTask(zone.init());
    const models::Task t = makeServerTask(QStringLiteral("Stretch"), Json{{"due_date", "2026-03-01T00:00:00Z"}});
    ASSERT_TRUE(activeTask(t.id));
    models::SetRecurrenceRequest request;
    request.frequency = models::RecurrenceFrequency::daily;
    // Auckland is 13 hours ahead of UTC in March. Midnight there on March 10 would be 11:00 UTC on
    // March 9, so a conversion by the zone would store the day before; midnight UTC keeps the
    // 10th.
    request.endDate = toolkit::time::LocalDate(2026, 3, 10).toUtcMidnight();
    const std::optional<models::Task> written = runTask(mutations().setRecurrence(t.id, request));
    // Reset before the first check of the result, because a failing ASSERT returns at once and
    // would leave Auckland set for later tests.
    zone.resetForTesting();
    ASSERT_TRUE(written);
    EXPECT_EQ((*serverTask(t.id))["recurrence_end_date"], "2026-03-10T00:00:00.000Z")
        << "not moved by the zone's offset";
    EXPECT_TRUE(written->isRecurring);
    const std::optional<models::Task> cleared = runTask(mutations().clearRecurrence(t.id));
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->isRecurring);
    EXPECT_EQ((*serverTask(t.id))["is_recurring"], false);
}

TEST_F(TaskListsOnServer, CompletedPagesHoldBackASplitDayAndJumpToADay)
{
    // Days are grouped by local time, so the zone is fixed to keep each completion on the day
    // written in its timestamp.
    task_views_testing::SystemZone utc("UTC");
    // 30 completions on Jan 14 and 30 on Jan 12: the first page of 50 ends inside Jan 12.
    for (int i = 0; i < 60; ++i) {
        const int day = i < 30 ? 14 : 12;
        // The minute is the running number, so no two times are equal and the order is certain.
        // For example, i = 37 gives 2026-01-12T17:37:00Z.
        const QString at = QStringLiteral("2026-01-%1T%2:%3:00Z").arg(day).arg(10 + i % 10, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        (void)makeServerTask(QStringLiteral("Done %1").arg(i), Json{{"completed_at", text(at)}});
    }
    const QList<models::Task> firstPage = completedTasks();
    // All 30 of January 14 and the newest 20 of January 12.
    ASSERT_EQ(firstPage.size(), 50);
    tasks::CompletedTasksNotifier &notifier = completed();
    EXPECT_TRUE(notifier.hasMore());
    EXPECT_EQ(notifier.total(), 60);
    const toolkit::time::LocalDate today(2026, 1, 15);
    // With more pages to come, the oldest day may be incomplete, so its 20 tasks are held back and
    // 30 remain. Grouping them now would show a day that grows later.
    EXPECT_EQ(task_lists::dropPartialOldestDay(firstPage, true).size(), 30) << "Jan 12 waits for its other tasks";

    runTask(notifier.loadMore());
    ASSERT_TRUE(waitUntil([&] { return notifier.loaded().size() == 60; }));
    EXPECT_FALSE(notifier.hasMore());
    const auto groups = task_lists::groupCompletedByDay(notifier.loaded(), today);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1].tasks.size(), 30) << "the whole of Jan 12 once the last page came";

    // January 13 has no completions, which shows that the jump means that day or earlier: the list
    // starts with the 30 tasks of January 12.
    runTask(notifier.jumpToDay(toolkit::time::LocalDate(2026, 1, 13)));
    ASSERT_TRUE(waitUntil([&] { return window().read(tasks::completedTasksProvider).isData(); }));
    const QList<models::Task> onOrBefore = tasks::tasksOf(window().read(tasks::completedTasksProvider));
    EXPECT_EQ(onOrBefore.size(), 30);
    for (const models::Task &task : onOrBefore)
        EXPECT_LT(task.completedAt->microsecondsSinceEpoch(),
                  toolkit::time::Timestamp::utc(2026, 1, 14).microsecondsSinceEpoch());
}

// Another device reopens or completes a task while the Completed list is between pages: the
// next page neither repeats a task nor passes one by.
TEST_F(TaskListsOnServer, CompletedPagesHoldEachTaskOnceWhileAnotherDeviceChangesTheList)
{
    task_views_testing::SystemZone utc("UTC");
    // One a day: the first page of 50 has whole days, so it loads alone.
    QStringList done;
    // From November 1 for i = 0 to December 30 for i = 59, so the list of ids runs from oldest to
    // newest.
    for (int i = 0; i < 60; ++i) {
        const QString day = QDate(2025, 11, 1).addDays(i).toString(Qt::ISODate);
        done << makeServerTask(QStringLiteral("Done %1").arg(i),
                               Json{{"completed_at", text(day + "T12:00:00Z")}})
                    .id;
    }
    struct Case {
        const char *name;
        std::function<void()> elsewhere;
    };
    const Case cases[] = {
        {"a task of the first page reopened",
         [&] {
             // Sent straight to the server, so the app's list isn't told. The newest task is on
             // the first page; without it the rest move up by one, and a next page that skipped 50
             // tasks by count would pass one by.
             send("POST", QStringLiteral("/tasks/") + done.last() + QStringLiteral("/uncomplete"));
             done.removeLast();
         }},
        {"a task completed",
         [&] {
             (void)makeServerTask(QStringLiteral("Now"),
                                  Json{{"completed_at", "2026-06-01T12:00:00Z"}});
         }},
    };
    (void)completedTasks();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the list back to its first page, so the second case doesn't start with the pages
        // loaded by the first.
        ASSERT_TRUE(runTask(completed().refreshSilently()));
        ASSERT_EQ(completed().loaded().size(), 50);
        // Taken before the change elsewhere. In the first case it still has the reopened task,
        // because the page already loaded keeps it: 60 ids. In the second it has the remaining 59
        // and not the new completion, which is newer than the loaded page and so not part of an
        // older one.
        const QStringList expected = [&] {
            QStringList ids = done;
            std::reverse(ids.begin(), ids.end());
            return ids;
        }();
        // In the second case the new completion pushes everything down by one, so a page fetched
        // by count would repeat the last task already shown.
        c.elsewhere();
        runTask(completed().loadMore());
        EXPECT_FALSE(completed().hasMore());
        QStringList ids;
        for (const models::Task &task : completed().loaded())
            ids << task.id;
        // A set drops duplicates, so equal sizes mean that every id occurs once.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "tasks shown twice";
        // The comparison after this loop would fail on a missing id too, but only this one names
        // it.
        for (const QString &id : expected)
            EXPECT_TRUE(ids.contains(id)) << "passed by: " << text(id);
        EXPECT_TRUE(ids == expected) << "newest first";
    }
}

TEST_F(TaskListsOnServer, FavouritesAddToggleReorderAndRemove)
{
    favorites::FavoritesNotifier &store = window().notifier(favorites::favoritesProvider);
    ASSERT_TRUE(waitUntil([&] { return window().read(favorites::favoritesProvider).isData(); }));
    const QString p = newId();
    (void)send("POST", QStringLiteral("/projects"), Json{{"id", text(p)}, {"name", "Plan"}});
    const QString t = makeServerTask(QStringLiteral("Call the plumber")).id;
    runTask(store.add(p, models::FavoriteType::project));
    EXPECT_EQ(store.current().first().sortOrder, 1000);
    EXPECT_TRUE(store.current().first().id) << "the server's record replaced the local one";
    runTask(store.toggle(t, models::FavoriteType::task));
    EXPECT_TRUE(window().read(favorites::isFavoritedProvider(favorites::favoriteKey(t, models::FavoriteType::task))));
    // A copy, so reversing it leaves the store's own list alone until reorder() is called.
    QList<models::Favorite> reversed = store.current();
    std::reverse(reversed.begin(), reversed.end());
    runTask(store.reorder(reversed));
    EXPECT_EQ(store.current().first().entityId, t);
    // Read from the server as well, to show that the new order was stored and not only applied
    // locally.
    EXPECT_EQ(send("GET", "/favorites")[0]["entity_id"], text(t));
    // The task is a favourite by now, so the same call removes it and leaves only the project.
    runTask(store.toggle(t, models::FavoriteType::task));
    EXPECT_FALSE(window().read(favorites::isFavoritedProvider(favorites::favoriteKey(t, models::FavoriteType::task))));
    EXPECT_EQ(send("GET", "/favorites").size(), 1u);

    // A refused add is rethrown and the list comes back as the server has it.
    EXPECT_TRUE(failureOf(store.add(QStringLiteral("not-an-id"), models::FavoriteType::note)));
    ASSERT_TRUE(waitUntil([&] { return window().read(favorites::favoritesProvider).isData(); }));
    EXPECT_EQ(store.current().size(), 1);
}

// "Tomorrow" from the menu keeps a timed task's clock time and a date-only task's kind, on both
// sides of the date line, and both land in the Tomorrow list.
TEST_F(TaskListsOnServer, TomorrowKeepsTheClockTimeFarEastAndFarWestOfGreenwich)
{
    // Keeps each task with the date it was made on, because "today" differs between the two zones.
    struct Case {
        const char *zone;
        toolkit::time::LocalDate today;
        models::Task timed;
        models::Task dateOnly;
    };
    // Reads the local zone at the time of the call, so it must run while the matching SystemZone
    // is alive. 14:00 in Tongatapu is 01:00 UTC on the same day; 14:00 in Pago Pago is 01:00 UTC
    // on the next day.
    const auto at14 = [](const toolkit::time::LocalDate &day) {
        return toolkit::time::Timestamp::local(day.year(), day.month(), day.day(), 14).toUtc();
    };
    services::TimezoneService &zone = services::TimezoneService::instance();
    // Sets the app's own idea of the zone, which is separate from the system zone, so the second
    // loop sets both.
    const auto enter = [&zone](const char *name) {
        zone.resetForTesting();
        zone.setDetector([name] { return std::optional<QString>(QString::fromLatin1(name)); });
        runTask(zone.init());
    };
    // Each zone's tasks due today there, made before the list loads.
    QList<Case> cases;
    for (const char *name : {"Pacific/Tongatapu", "Pacific/Pago_Pago"}) { // UTC+13, UTC-11
        task_views_testing::SystemZone system(name);
        // The two zones are 24 hours apart, so at any one moment their dates differ by exactly one
        // day.
        Case c{name, toolkit::time::todayLocalDate(), {}, {}};
        c.timed = makeServerTask(QStringLiteral("Call the bank"),
                                 Json{{"due_date", text(at14(c.today).toIso8601())}, {"has_due_time", true}});
        c.dateOnly = makeServerTask(QStringLiteral("Pay the rent"),
                                    Json{{"due_date", text(c.today.toKey() + QStringLiteral("T00:00:00Z"))}});
        cases << c;
    }
    tasks::TaskOrganization &organization = window().notifier(tasks::taskOrganizationProvider);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        task_views_testing::SystemZone system(c.zone);
        enter(c.zone);
        const toolkit::time::LocalDate tomorrow = c.today.addDays(1);
        for (const models::Task &t : {c.timed, c.dateOnly}) {
            // Read again just before the change, so scheduling starts from the app's current copy
            // and not from the one made in the first loop.
            const std::optional<models::Task> shown = activeTask(t.id);
            ASSERT_TRUE(shown);
            runTask(organization.scheduleOnDay(*shown, tomorrow));
        }
        const models::Task timedAfter = models::fromJson<models::Task>(*serverTask(c.timed.id));
        EXPECT_TRUE(timedAfter.hasDueTime);
        // The expected moment is worked out from the local day and hour, not by adding a day to
        // the stored time, so it checks the clock time itself.
        EXPECT_EQ(timedAfter.dueDate->microsecondsSinceEpoch(), at14(tomorrow).microsecondsSinceEpoch())
            << timedAfter.dueDate->toIso8601().toStdString();
        const Json dateOnlyAfter = *serverTask(c.dateOnly.id);
        // A date-only task is stored as midnight UTC of its calendar day, whatever the zone, so
        // only the day in the text may change.
        EXPECT_EQ(dateOnlyAfter["due_date"], text(tomorrow.toKey() + QStringLiteral("T00:00:00.000Z")));
        EXPECT_EQ(dateOnlyAfter["has_due_time"], false);
        QStringList listed;
        for (const models::Task &t : window().read(task_views::tomorrowTasksProvider))
            listed << t.id;
        EXPECT_TRUE(listed.contains(c.timed.id) && listed.contains(c.dateOnly.id)) << listed.join(' ').toStdString();
    }
    // Leaves no zone behind in the shared service for the tests that follow.
    zone.resetForTesting();
}

} // namespace task_lists_on_server_test
