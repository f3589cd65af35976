/*
 * Sends task writes through mutations() and compares what the window shows with what the server
 * stored. A write shows at once; then the server's copy takes its place, a refusal undoes it, a
 * version conflict brings in the server's current copy, and offline it waits in m_queue for a
 * replay. The writes are coroutines that start when called, so a test that keeps the returned task
 * can look at the lists before the answer is handled. A landed write raises the task's version by
 * one, which is how the tests prove that it was applied exactly once.
 */
#include "tests/app/features/tasks/task_test_support.h"
#include "app/models/task_changes.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace tasks_test {
namespace {

using models::CreateTaskRequest;
using models::UpdateTaskRequest;

class TaskMutationsOnServer : public TasksOnServer {
protected:
    // Sets the title alone and no expected version; a test that needs a stale version adds it
    // itself.
    UpdateTaskRequest titled(const QString &title)
    {
        UpdateTaskRequest r;
        r.title = title;
        return r;
    }
    // Asks the server, not the window. A missing task fails the test here and gives an empty Task,
    // so the caller's comparison fails too instead of reading an empty optional.
    Task serverCopy(const QString &id)
    {
        const std::optional<Json> json = serverTask(id);
        EXPECT_TRUE(json) << id.toStdString();
        return json ? models::fromJson<Task>(*json) : Task{};
    }
    std::optional<Task> completedTask(const QString &id)
    {
        for (const Task &t : completedTasks())
            if (t.id == id)
                return t;
        return std::nullopt;
    }
};

// A reminder service that records what it was asked.
class RecordingReminders final : public tasks::TaskReminderService {
public:
    // Finishes without suspending, so the record is complete as soon as the call returns.
    QCoro::Task<> scheduleTaskReminder(tasks::TaskReminder reminder) override
    {
        scheduled.push_back(reminder);
        co_return;
    }
    QCoro::Task<> cancelReminder(QString taskId) override
    {
        cancelled.push_back(taskId);
        co_return;
    }
    // Permission is always granted here, so a test sees the scheduling alone.
    bool permissionDenied() const override { return false; }
    QCoro::Task<bool> requestPermission() override { co_return true; }

    QList<tasks::TaskReminder> scheduled;
    QStringList cancelled;
};

TEST_F(TaskMutationsOnServer, CreateShowsTheTaskAtOnceThenTheServersCopy)
{
    (void)activeTasks();
    CreateTaskRequest request;
    request.title = "Buy milk";
    QCoro::Task<Task> creating = mutations().createTask(request);
    ASSERT_EQ(active().current().size(), 1) << "shown before the server answers";
    // Taken before the answer arrives, so this id can only have been made by the client.
    const QString optimisticId = active().current().front().id;
    const Task created = runTask(std::move(creating));
    EXPECT_EQ(created.id, optimisticId) << "the server keeps the client's id";
    // Compares the whole list: a second row beside the optimistic one would fail as well as a
    // stale copy.
    EXPECT_EQ(active().current(), QList<Task>{created});
    EXPECT_EQ(serverCopy(created.id).title, "Buy milk");
}

TEST_F(TaskMutationsOnServer, RenameAndRescheduleReplaceTheCopyWithTheServers)
{
    const Task t = makeServerTask("Draft");
    (void)activeTasks();
    const std::optional<Task> renamed = runTask(mutations().updateTask(t.id, titled("Final")));
    ASSERT_TRUE(renamed);
    // The request named no version; updateTask took it from the task it found in the list.
    EXPECT_EQ(renamed->version, t.version + 1) << "the found task's version was expected";
    EXPECT_EQ(activeTask(t.id), renamed);

    UpdateTaskRequest reschedule;
    reschedule.dueDate = toolkit::time::Timestamp::utc(2026, 5, 1);
    reschedule.hasDueTime = false;
    const std::optional<Task> moved = runTask(mutations().updateTask(t.id, reschedule));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->dueDate, toolkit::time::Timestamp::utc(2026, 5, 1));
    // The shown task must equal what the server stored, not merely carry the new date.
    EXPECT_EQ(activeTask(t.id), serverCopy(t.id));
    // A task that is not found gives an empty result and no exception.
    EXPECT_EQ(runTask(mutations().updateTask(newId(), titled("x"))), std::nullopt);
}

TEST_F(TaskMutationsOnServer, ConflictShowsTheServersCurrentCopyAndStillFails)
{
    const Task t = makeServerTask("Mine");
    (void)activeTasks();
    // Another device renames it first.
    (void)send("PUT", "/tasks/" + t.id, Json{{"title", "Theirs"}, {"expected_version", t.version}});
    UpdateTaskRequest stale = titled("Mine, edited");
    // The rename above raised the server's version, so this one is out of date and the server
    // answers 409.
    stale.expectedVersion = t.version;
    const auto failure = edits::apiRequestErrorOf(failureOf(mutations().updateTask(t.id, stale)));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 409);
    // Not rolled back to "Mine": the copy from before the edit is out of date as well.
    EXPECT_EQ(activeTask(t.id)->title, "Theirs");
    EXPECT_EQ(activeTask(t.id), serverCopy(t.id));
}

TEST_F(TaskMutationsOnServer, RefusalRollsBackAndSurfacesTheServersMessage)
{
    const Task t = makeServerTask("Named");
    (void)activeTasks();
    // A blank title is one the server refuses, so the write fails with the connection intact.
    QCoro::Task<std::optional<Task>> updating = mutations().updateTask(t.id, titled(" "));
    const auto failure = edits::apiRequestErrorOf(failureOf(std::move(updating)));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 400);
    EXPECT_EQ(api::AppFailure::fromApiRequestError(*failure).message(), "title must not be empty.");
    // The whole task is back as it was before the edit, not just its title.
    EXPECT_EQ(activeTask(t.id), t);
}

TEST_F(TaskMutationsOnServer, RollbackLeavesAWriteThatLandedMeanwhile)
{
    const Task t = makeServerTask("Base");
    (void)activeTasks();
    UpdateTaskRequest priority;
    priority.priority = models::TaskPriority::high;
    // Both start before either is answered; the second fails after the first has landed.
    QCoro::Task<std::optional<Task>> first = mutations().updateTask(t.id, priority);
    // The empty title gets refused, but only after the priority change is on its way.
    QCoro::Task<std::optional<Task>> second = mutations().updateTask(t.id, titled(""));
    const std::optional<Task> landed = runTask(std::move(first));
    EXPECT_TRUE(failureOf(std::move(second)));
    ASSERT_TRUE(landed);
    // Putting back the whole task as it was when the second write began would also undo what the
    // first one's answer brought, such as the new version.
    EXPECT_EQ(activeTask(t.id), landed) << "the failed write undid only its own change";
    EXPECT_EQ(activeTask(t.id), serverCopy(t.id));
}

TEST_F(TaskMutationsOnServer, CompleteMovesTheTaskAndUncompleteBringsItBack)
{
    const Task t = makeServerTask("Finish");
    (void)activeTasks();
    (void)completedTasks();
    QCoro::Task<> completing = mutations().completeTask(t.id);
    EXPECT_FALSE(activeTask(t.id)) << "moved before the server answers";
    // The clock has not moved since the first call, so the task still counts as recently
    // completed.
    runTask(mutations().completeTask(t.id)); // a double tap within 1.5 s does nothing
    runTask(std::move(completing));
    EXPECT_FALSE(activeTask(t.id));
    ASSERT_TRUE(completedTask(t.id));
    // The latest completion comes first in the list.
    EXPECT_EQ(completedTasks().front().id, t.id);
    EXPECT_EQ(serverCopy(t.id).version, t.version + 1) << "completed once";

    // Reopened with the clock still unmoved: the 1.5 s guard holds back a second completion, not a
    // reopening.
    runTask(mutations().uncompleteTask(t.id));
    EXPECT_FALSE(completedTask(t.id));
    ASSERT_TRUE(activeTask(t.id));
    EXPECT_FALSE(activeTask(t.id)->completedAt);
    EXPECT_EQ(activeTask(t.id), serverCopy(t.id));
}

TEST_F(TaskMutationsOnServer, AnEditBesideACompleteOrReopenOfOneTaskLandsInTheOrderIssued)
{
    enum class Step { edit, complete, reopen };
    struct Case {
        const char *name;
        bool startsDone;
        QList<Step> steps;
        bool endsDone;
    };
    const Case cases[] = {
        {"edit then complete", false, {Step::edit, Step::complete}, true},
        {"complete then edit", false, {Step::complete, Step::edit}, true},
        {"edit then reopen", true, {Step::edit, Step::reopen}, false},
        {"reopen then edit", true, {Step::reopen, Step::edit}, false},
    };
    QList<Task> made;
    // Tasks are made in the order of the cases, so made[i] belongs to cases[i] in the loop below.
    for (const Case &c : cases)
        made.append(makeServerTask(c.name));
    (void)completedTasks();
    for (qsizetype i = 0; i < made.size(); ++i) {
        const Case &c = cases[i];
        const Task &t = made[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(activeTask(t.id));
        // Finished before the version is read, so this completion is not among the two writes
        // counted from start.
        if (c.startsDone)
            runTask(mutations().completeTask(t.id));
        const std::int64_t start = serverCopy(t.id).version;
        UpdateTaskRequest priority;
        priority.priority = models::TaskPriority::high;
        // Issued back to back, as a pick in a menu followed by a click on the checkbox.
        std::vector<QCoro::Task<>> running;
        for (const Step step : c.steps) {
            // Turns the edit's task into one without a result, so it fits in the vector with the
            // others. The task is a parameter, not a capture: a parameter lives in the coroutine's
            // frame, while the lambda itself is gone after this statement.
            if (step == Step::edit)
                running.push_back([](QCoro::Task<std::optional<Task>> editing) -> QCoro::Task<> {
                    (void)co_await std::move(editing);
                }(mutations().updateTask(t.id, priority)));
            else if (step == Step::complete)
                running.push_back(mutations().completeTask(t.id));
            else
                running.push_back(mutations().uncompleteTask(t.id));
        }
        // Both writes must succeed. An edit names the version it expects, so one sent with the
        // version from before its neighbour landed would fail here with a conflict.
        for (QCoro::Task<> &task : running)
            EXPECT_FALSE(failureOf(std::move(task)));
        const Task stored = serverCopy(t.id);
        EXPECT_EQ(stored.priority, models::TaskPriority::high) << "the edit landed";
        EXPECT_EQ(stored.completedAt.has_value(), c.endsDone);
        EXPECT_EQ(stored.version, start + 2) << "both writes, once each";
    }
}

TEST_F(TaskMutationsOnServer, CompletingARepeatingTaskAdvancesItAndKeepsTheFinishedOccurrence)
{
    auto reminders = std::make_shared<RecordingReminders>();
    window().notifier(tasks::taskReminderServiceProvider).use(reminders);
    // Due on 16 January at 08:00 with a reminder 5 minutes ahead. One daily step later it is due
    // on the 17th at 08:00, so the new reminder fires at 07:55.
    const Task daily = makeServerTask(
        "Stretch", Json{{"due_date", "2026-01-16T08:00:00.000Z"}, {"has_due_time", true},
                        {"reminder_offsets", {5}},
                        {"recurrence", {{"frequency", "daily"}, {"interval", 1},
                                        {"schedule_type", "fixed"}}}});
    (void)activeTasks();
    (void)completedTasks();
    runTask(mutations().completeTask(daily.id));

    // The finished occurrence is a task of its own that points back to the repeating one, which
    // keeps its id and stays active.
    const Task head = completedTasks().front();
    EXPECT_EQ(head.recurringParentId, daily.id);
    ASSERT_TRUE(activeTask(daily.id));
    EXPECT_EQ(activeTask(daily.id)->dueDate, toolkit::time::Timestamp::utc(2026, 1, 17, 8));
    // The reminder of the finished occurrence is cancelled, and exactly one is scheduled for the
    // next.
    EXPECT_EQ(reminders->cancelled, QStringList{daily.id});
    ASSERT_EQ(reminders->scheduled.size(), 1);
    EXPECT_EQ(reminders->scheduled[0].fireAt, toolkit::time::Timestamp::utc(2026, 1, 17, 7, 55));
    EXPECT_EQ(reminders->scheduled[0].body, "Due in 5 minutes");
}

TEST_F(TaskMutationsOnServer, DeleteWithUndoMakesTheTaskAgainInItsOldPlace)
{
    const Task parent = makeServerTask("Parent", Json{{"sort_order", 3000}});
    const Task child = makeServerTask("Child", Json{{"parent_id", text(parent.id)}});
    (void)activeTasks();
    QCoro::Task<> deleting = mutations().deleteTask(parent.id);
    runTask(std::move(deleting));
    EXPECT_FALSE(activeTask(parent.id));
    EXPECT_FALSE(serverTask(parent.id));

    // The task is made again from the copy taken before the delete, as the server no longer has
    // it.
    const std::optional<Task> restored =
        runTask(mutations().restoreDeletedTask(std::nullopt, parent));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->id, parent.id) << "back under its old id";
    EXPECT_EQ(restored->title, "Parent");
    // The sort order came back with it; this is what puts the task in its old place.
    EXPECT_EQ(serverCopy(parent.id).sortOrder, 3000);
    EXPECT_EQ(activeTask(parent.id), serverCopy(parent.id));
    const QList<Task> shown = activeTasks();
    // Counted, because a lookup by id would be content with the first of two copies.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [&](const Task &t) { return t.id == parent.id; }), 1)
        << "one copy: the optimistic one gave way to the server's";
    // Its subtask went with it on the server; Undo brings back the task itself.
    EXPECT_FALSE(serverTask(child.id));
}

TEST_F(TaskMutationsOnServer, OfflineWritesShowAtOnceSurviveARestartAndReplayOnce)
{
    const Task existing = makeServerTask("Old name");
    (void)activeTasks();

    goOffline();
    CreateTaskRequest request;
    request.title = "Made offline";
    // Offline, the call ends normally and returns the optimistic task; the request waits in the
    // queue.
    const Task made = runTask(mutations().createTask(request));
    EXPECT_EQ(activeTask(made.id), made) << "the optimistic task stays";
    const std::optional<Task> renamed = runTask(mutations().updateTask(existing.id, titled("New name")));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(activeTask(existing.id)->title, "New name");
    EXPECT_EQ(m_queue->operations().size(), 2);

    // A restart before the replay: the cache holds both writes.
    closeWindow();
    // Still offline, so the new window cannot get these titles from the server.
    m_window = openWindow();
    EXPECT_EQ(activeTask(made.id)->title, "Made offline");
    EXPECT_EQ(activeTask(existing.id)->title, "New name");

    goOnline();
    replayQueue();
    // The second replay must find nothing left to send; the versions below would show a write
    // applied twice.
    replayQueue();
    EXPECT_TRUE(m_queue->operations().isEmpty());
    EXPECT_EQ(serverCopy(made.id).title, "Made offline");
    // Version 1 is the bare creation, with no later write on top.
    EXPECT_EQ(serverCopy(made.id).version, 1);
    EXPECT_EQ(serverCopy(existing.id).title, "New name");
    EXPECT_EQ(serverCopy(existing.id).version, existing.version + 1) << "applied once";
    const Json list = send("GET", "/tasks?status=active&limit=10000");
    // The task made offline and the renamed one: the replay created no duplicate.
    EXPECT_EQ(list["tasks"].size(), 2u);
}

TEST_F(TaskMutationsOnServer, OfflineCompleteAndDeleteStayDoneAfterARestart)
{
    const Task done = makeServerTask("Done offline");
    const Task gone = makeServerTask("Deleted offline");
    (void)activeTasks();
    // From here to the end nothing reaches the server, which still holds both tasks as active. The
    // new window must leave them out on the strength of its cache alone.
    goOffline();
    runTask(mutations().completeTask(done.id));
    runTask(mutations().deleteTask(gone.id));
    EXPECT_FALSE(activeTask(done.id));
    EXPECT_FALSE(activeTask(gone.id));
    closeWindow();
    m_window = openWindow();
    EXPECT_FALSE(activeTask(done.id)) << "the cache kept the completion";
    EXPECT_FALSE(activeTask(gone.id)) << "the cache kept the deletion";
}

} // namespace
} // namespace tasks_test
