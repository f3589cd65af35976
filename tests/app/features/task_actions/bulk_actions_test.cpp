// The bulk actions and the skip against a real server: every local change shown before the
// requests start, partial failures reported by count with Undo for the ids that went through, a
// deleted parent and subtask restored in order, each task's own day and time kept by "Set due
// date".

#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/api/http_client.h"
#include "app/features/task_actions/state/bulk_runs.h"
#include "app/features/task_actions/state/task_bulk_operations.h"
#include "app/features/task_actions/state/task_item_actions.h"
#include "app/features/tasks/state/list_selection.h"
#include "tests/app/features/tags/tags_test_support.h"
#include "tests/toolkit/time/zone_guard.h"

namespace bulk_test {

using models::Task;
using tasks_test::runTask;
using tasks_test::text;
using toolkit::json::Json;
using toolkit::time::LocalDate;

// Tests start tasks on the server through the fixture's helpers, load the window's lists, run one
// bulk call and then compare three things: the toast, the list's selection and the server's copy.
// The calls that are given the list's id (complete, delete, move) end its selection, while
// setDueDay and setPriority get only task ids and leave it.
class BulkOnServer : public tags_test::TagsOnServer {
protected:
    task_actions::TaskBulkOperations &bulk()
    {
        return window().notifier(task_actions::taskBulkOperationsProvider);
    }
    tasks::ListSelectionNotifier &selection() { return window().notifier(tasks::listSelectionProvider); }
    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    // Selects exactly `ids` in the inbox list. A selection has to be started with one id before
    // selectAll widens it, so `ids` must not be empty: front() is read unconditionally.
    void select(const QStringList &ids)
    {
        selection().startSelection(QStringLiteral("inbox"), QStringLiteral("task"), ids.front());
        selection().selectAll(QStringLiteral("inbox"), ids);
    }
    // False both for an open task and for one the server no longer has, so a false result alone
    // does not show that the task still exists.
    bool completedOnServer(const QString &id)
    {
        const std::optional<Json> task = serverTask(id);
        return task && !(*task)["completed_at"].is_null();
    }
    // Dereferences the server's answer without a check, so it is only for tasks that are known to
    // exist there.
    Task serverCopy(const QString &id) { return models::fromJson<Task>(*serverTask(id)); }
    // A date-only task due 15 January 2026 that repeats each day. Completing or skipping it once
    // moves it to 16 January, the value the tests below compare with.
    static Json daily()
    {
        return Json{{"due_date", "2026-01-15T00:00:00Z"},
                    {"has_due_time", false},
                    {"recurrence", {{"frequency", "daily"}, {"interval", 1}, {"schedule_type", "fixed"}}}};
    }
};

TEST_F(BulkOnServer, CompleteWithOneGoneReportsTheCountAndUndoesOnlyTheRest)
{
    const Task a = makeServerTask("A");
    const Task b = makeServerTask("B");
    const Task gone = makeServerTask("Gone");
    (void)activeTasks();
    // The list was loaded just before this, so the window still holds the task when the server has
    // already dropped it. Deleting it before the load would test an unknown id instead, which the
    // next test covers.
    send("DELETE", "/tasks/" + gone.id); // another device, meanwhile
    const QStringList ids{a.id, b.id, gone.id};
    select(ids);

    runTask(bulk().completeTasks(QStringLiteral("inbox"), ids));
    ASSERT_TRUE(toast());
    // Three ids went in and one request failed, so the count reads 2 of 3. A partial success keeps
    // the success tone and still offers Undo.
    EXPECT_EQ(toast()->message(), "2 of 3 tasks completed");
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::success);
    EXPECT_EQ(toast()->action().kind, feedback::ToastActionKind::undo);
    EXPECT_FALSE(window().read(tasks::isSelectionActiveProvider(QStringLiteral("inbox"))));
    EXPECT_TRUE(completedOnServer(a.id));
    EXPECT_TRUE(completedOnServer(b.id));

    // The toast returned here is a temporary that lives until the end of the full expression, and
    // so through the whole run of its undo.
    runTask(toast()->action().undo());
    EXPECT_FALSE(completedOnServer(a.id));
    EXPECT_FALSE(completedOnServer(b.id));
    EXPECT_FALSE(serverTask(gone.id)) << "the gone one is not touched by the undo";
}

TEST_F(BulkOnServer, CompleteCountsATaskItCouldNotFindAsNotCompleted)
{
    const Task a = makeServerTask("A");
    (void)activeTasks();
    // Ids in no list and not on the server.
    struct Case {
        // The ids to complete, with the message and tone expected for them.
        QStringList ids;
        const char *message;
        feedback::ToastTone tone;
    };
    // The order matters little to the outcome but covers both reports: one success out of two
    // still reads as a success with a count, while one failure out of one leaves nothing to count
    // and becomes an error without numbers.
    const Case cases[] = {
        {{a.id, tasks_test::newId()}, "1 of 2 tasks completed", feedback::ToastTone::success},
        {{tasks_test::newId()}, "Could not complete the task. Try again.", feedback::ToastTone::error},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Selects anew for each case, because a completion ends the selection.
        select(c.ids);
        runTask(bulk().completeTasks(QStringLiteral("inbox"), c.ids));
        ASSERT_TRUE(toast());
        // The first case's toast may still be current in the second round, so a run that showed
        // nothing would be caught here by the differing message.
        EXPECT_EQ(toast()->message(), c.message);
        EXPECT_EQ(toast()->tone(), c.tone);
    }
    EXPECT_TRUE(completedOnServer(a.id));
}

TEST_F(BulkOnServer, CompleteShowsEveryChangeBeforeItsRequestsStart)
{
    const Task a = makeServerTask("A");
    const Task b = makeServerTask("B");
    (void)activeTasks();
    (void)completedTasks(); // its first load would be a request of its own
    const QStringList ids{a.id, b.id};
    select(ids);
    // Taken as a baseline rather than assuming zero, so that a request already under way does not
    // upset the comparisons below.
    const int before = api::requestsInFlight();
    std::vector<int> inFlightAtPublish;
    // Notes the number of open requests at each publish of the task list. The returned
    // subscription is kept in a variable because it must last until the coroutine has run.
    auto listening = window().listen(tasks::tasksProvider, [&](auto, auto) {
        inFlightAtPublish.push_back(api::requestsInFlight());
    });

    // The coroutine runs at once up to its first suspension, so the checks that follow see the
    // state before the event loop has turned.
    QCoro::Task<> running = bulk().completeTasks(QStringLiteral("inbox"), ids);
    // One entry for two tasks means both changes went out in a single publish, and the entry being
    // equal to the baseline means no request had been counted by then.
    EXPECT_EQ(inFlightAtPublish, std::vector<int>{before}) << "published once, nothing sent yet";
    EXPECT_TRUE(tasks::tasksOf(window().read(tasks::tasksProvider)).isEmpty());
    EXPECT_EQ(api::requestsInFlight(), before) << "the requests wait for a turn of the loop";

    // Task is move-only, so the coroutine started above is handed over here and run to its end; it
    // is not started a second time.
    runTask(std::move(running));
    EXPECT_TRUE(completedOnServer(a.id));
    EXPECT_TRUE(completedOnServer(b.id));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "2 tasks completed");
}

// A completed repeating task stays open and moves to its next day, so its undo has to restore the
// due date and not merely clear a completion time.
TEST_F(BulkOnServer, UndoOfARepeatingTaskTakesTheSeriesBack)
{
    const Task series = makeServerTask("Daily", daily());
    (void)activeTasks();
    select({series.id});
    runTask(bulk().completeTasks(QStringLiteral("inbox"), {series.id}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "1 task completed");
    // Daily with an interval of 1: the completion moves 15 January to 16 January, still at
    // midnight UTC.
    EXPECT_EQ(serverCopy(series.id).dueDate, toolkit::time::Timestamp::utc(2026, 1, 16));
    runTask(toast()->action().undo());
    EXPECT_EQ(serverCopy(series.id).dueDate, toolkit::time::Timestamp::utc(2026, 1, 15));
    EXPECT_FALSE(serverCopy(series.id).completedAt);
}

TEST_F(BulkOnServer, DeletedParentAndSubtaskComeBackParentFirstUnderTheirIdsWithTheirTags)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    const Task parent = makeServerTask("Parent");
    // The subtask's link is what makes the order of restoring matter: its parent_id has to name a
    // task that exists again.
    const Task child = makeServerTask("Child", Json{{"parent_id", text(parent.id)}});
    tagOnServer(parent.id, {work});
    // The two tasks carry different tag sets, and this one has Home before Work, so tags mixed up
    // between the tasks or put back in another order would show.
    tagOnServer(child.id, {home, work});
    (void)activeTasks();
    (void)tagList();
    settleEntityTags();
    const QStringList ids{parent.id, child.id};
    select(ids);

    runTask(bulk().deleteTasks(QStringLiteral("inbox"), ids));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "2 tasks deleted") << "a subtask its parent took along counts as deleted";
    // The expected time in which Undo can be pressed, six seconds.
    EXPECT_EQ(toast()->duration(), std::chrono::milliseconds(6000));
    EXPECT_FALSE(activeTask(child.id)) << "and does not come back as a ghost";

    runTask(toast()->action().undo());
    ASSERT_TRUE(activeTask(parent.id) && activeTask(child.id)) << "both under their old ids";
    // Checked in the window's list and, on the next line, on the server, since either one could
    // have lost the link alone.
    EXPECT_EQ(activeTask(child.id)->parentId, parent.id);
    EXPECT_EQ(QString::fromStdString((*serverTask(child.id))["parent_id"].get<std::string>()), parent.id);
    EXPECT_EQ(serverTagsOf("task", parent.id), QStringList{work});
    EXPECT_EQ(serverTagsOf("task", child.id), (QStringList{home, work}));
    EXPECT_EQ(cachedTagsOf(child.id), (QStringList{home, work}));
}

TEST_F(BulkOnServer, DueDateKeepsEachTasksDayKindAndClockTime)
{
    // The zone applies while the guard is in scope, and must be set before the tasks are loaded
    // and changed. An offset other than zero is needed to tell a local day from a UTC day.
    ZoneGuard zone("Europe/Helsinki"); // UTC+2 in January
    const Task dateOnly = makeServerTask("Date only", Json{{"due_date", "2026-01-10T00:00:00Z"},
                                                           {"has_due_time", false}});
    const Task timed = makeServerTask("Timed", Json{{"due_date", "2026-01-10T12:30:00Z"}, // 14:30 here
                                                    {"has_due_time", true}});
    (void)activeTasks();
    select({dateOnly.id, timed.id});
    // Only a calendar day is passed in, so each task's own kind decides how it becomes a
    // timestamp.
    runTask(bulk().setDueDay({dateOnly.id, timed.id}, LocalDate(2026, 1, 20)));
    // A date-only task is stored as midnight UTC of its day. Taking local midnight instead would
    // give 19 January 22:00 UTC, the day before.
    EXPECT_EQ(serverCopy(dateOnly.id).dueDate, toolkit::time::Timestamp::utc(2026, 1, 20));
    EXPECT_FALSE(serverCopy(dateOnly.id).hasDueTime);
    // 14:30 in Helsinki on 20 January is 12:30 UTC, the same clock time as before, because both
    // days have the same offset.
    EXPECT_EQ(serverCopy(timed.id).dueDate, toolkit::time::Timestamp::utc(2026, 1, 20, 12, 30));
    EXPECT_TRUE(serverCopy(timed.id).hasDueTime);
    EXPECT_TRUE(window().read(tasks::isSelectionActiveProvider(QStringLiteral("inbox")))) << "selection stays";
    EXPECT_FALSE(toast()) << "no toast when all went through";
}

TEST_F(BulkOnServer, MovingToAnAreaWithOneTaskNotLoadedReportsOneOfTwo)
{
    const Json area = send("POST", "/areas", Json{{"id", text(tasks_test::newId())}, {"name", "Work"}});
    const QString areaId = QString::fromStdString(area["id"].get<std::string>());
    const Task a = makeServerTask("A");
    (void)activeTasks();
    // The second id was just made up and belongs to no task, so the move has no loaded task to
    // work from.
    const QStringList ids{a.id, tasks_test::newId()};
    select(ids);
    // An area with no project: the task lands directly in the area.
    runTask(bulk().moveTasks(QStringLiteral("inbox"), ids, models::MoveDestination{areaId, std::nullopt}));
    ASSERT_TRUE(toast());
    // This report counts the failures, unlike the completion's, which counts what succeeded.
    EXPECT_EQ(toast()->message(), "1 of 2 tasks could not be moved. Try again.");
    EXPECT_EQ(serverCopy(a.id).areaId, areaId);
    // The selection ends here even though one of the two could not be moved.
    EXPECT_FALSE(window().read(tasks::isSelectionActiveProvider(QStringLiteral("inbox"))));
}

TEST_F(BulkOnServer, PriorityForAllKeepsTheSelection)
{
    const Task a = makeServerTask("A");
    const Task b = makeServerTask("B");
    (void)activeTasks();
    select({a.id, b.id});
    runTask(bulk().setPriority({a.id, b.id}, models::TaskPriority::high));
    EXPECT_EQ(serverCopy(a.id).priority, models::TaskPriority::high);
    EXPECT_EQ(serverCopy(b.id).priority, models::TaskPriority::high);
    // The mode staying on would not be enough: both tasks must still be selected, so that another
    // action can follow on the same set.
    EXPECT_EQ(window().read(tasks::selectedCountProvider(QStringLiteral("inbox"))), 2);
}

TEST_F(BulkOnServer, SkipMovesARepeatingTaskAfterTheReplyAndLeavesAPlainOneAlone)
{
    const Task series = makeServerTask("Daily", daily());
    const Task plain = makeServerTask("Plain");
    (void)activeTasks();
    auto &actions = window().notifier(task_actions::taskItemActionsProvider);
    // Started but not yet run to its end, so the next line looks at the list while the reply is
    // still outstanding.
    QCoro::Task<std::optional<Task>> skipping = actions.skipNextOccurrence(series.id);
    EXPECT_EQ(activeTask(series.id)->dueDate, series.dueDate) << "no optimistic change";
    const std::optional<Task> skipped = runTask(std::move(skipping));
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->dueDate, toolkit::time::Timestamp::utc(2026, 1, 16));
    // The list takes over the date from the server's reply, 16 January, and not one worked out
    // beforehand.
    EXPECT_EQ(activeTask(series.id)->dueDate, skipped->dueDate);

    // The version is noted because it shows a write even where the visible fields would come out
    // the same.
    const Json before = *serverTask(plain.id);
    const std::optional<Task> same = runTask(actions.skipNextOccurrence(plain.id));
    ASSERT_TRUE(same);
    // For a task without a recurrence the call still returns a task, equal to the one in the list,
    // rather than none.
    EXPECT_EQ(*same, *activeTask(plain.id));
    EXPECT_EQ((*serverTask(plain.id))["version"], before["version"]) << "nothing was sent";
}

// The outcome reports over the selection and toast units alone.
TEST(BulkReports, NoneSucceededNoUndoAndSelectionEnds)
{
    toolkit::state::Container c;
    auto &selection = c.notifier(tasks::listSelectionProvider);
    auto &toasts = c.notifier(feedback::currentToastProvider);
    selection.startSelection(QStringLiteral("inbox"), QStringLiteral("task"), QStringLiteral("a"));
    bool undone = false;
    // Both id lists hold the same two ids, so nothing succeeded. The words "delete" and "deleted"
    // are both passed because a failure and a success need different verb forms.
    task_actions::reportBulkResult({QStringLiteral("delete"), QStringLiteral("deleted")}, {"a", "b"},
                                   {"a", "b"},
                                   [&](QStringList) -> QCoro::Task<> {
                                       // Must never run: with no success there is nothing to undo,
                                       // and the flag is checked at the end of the test.
                                       undone = true;
                                       co_return;
                                   },
                                   QStringLiteral("inbox"), selection, toasts);
    ASSERT_TRUE(toasts.current());
    EXPECT_EQ(toasts.current()->message(), "Could not delete the tasks. Try again.");
    EXPECT_EQ(toasts.current()->tone(), feedback::ToastTone::error);
    EXPECT_EQ(toasts.current()->action().kind, feedback::ToastActionKind::none);
    EXPECT_FALSE(selection.isSelecting(QStringLiteral("inbox")));

    // Without Undo nothing is said when all went through, and the selection stays.
    selection.startSelection(QStringLiteral("inbox"), QStringLiteral("task"), QStringLiteral("a"));
    // The error toast from the first half is still current, so its identity is compared; checking
    // for an absent toast would not work here.
    const std::uint64_t shown = toasts.current()->identity();
    // The empty list is that of the failures, so the one task went through. No list id or
    // selection is passed, which is why this report cannot end the selection.
    task_actions::reportBulkFailures({QStringLiteral("move"), QStringLiteral("moved")}, {}, {"a"}, toasts);
    EXPECT_EQ(toasts.current()->identity(), shown);
    EXPECT_TRUE(selection.isSelecting(QStringLiteral("inbox")));
    EXPECT_FALSE(undone);
}

} // namespace bulk_test
