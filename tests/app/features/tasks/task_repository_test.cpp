/*
 * Runs the task repository against a test server and looks at what each call returns, what the
 * server then holds and what is left in the entity cache. The cache stands for the open tasks
 * shown after a restart, so completed and deleted tasks must leave it and a failed write must not
 * enter it. Rows made with makeServerTask bypass the repository and are not cached until a
 * repository call stores them.
 */
#include "app/core/repositories/task_repository.h"
#include "app/models/task_changes.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace tasks_test {
namespace {

using repositories::TaskRepository;

class TaskRepositoryOnServer : public TasksOnServer {
protected:
    // Reads the stored row afresh on each call, and is empty when the cache has no such task.
    std::optional<Json> cached(const QString &id)
    {
        return runTask(window().read(storage::entityCacheProvider)->readEntity("task", id));
    }
};

// Follows one task through create, rename and delete, checking the cache after each write. The
// rename sends the version it is based on, and the version returned is one higher.
TEST_F(TaskRepositoryOnServer, WritesKeepTheClientIdAndCacheWhatTheServerReturned)
{
    auto repo = repository();
    models::CreateTaskRequest create;
    create.id = newId();
    create.title = "Plan trip";
    const Task created = runTask(repo->createTask(create));
    EXPECT_EQ(created.id, *create.id);
    ASSERT_TRUE(cached(created.id));
    EXPECT_EQ((*cached(created.id))["title"], "Plan trip");

    models::UpdateTaskRequest rename;
    rename.title = "Plan the trip";
    rename.expectedVersion = created.version;
    const Task renamed = runTask(repo->updateTask(created.id, rename));
    EXPECT_EQ(renamed.version, created.version + 1);
    EXPECT_EQ((*cached(created.id))["title"], "Plan the trip");

    runTask(repo->deleteTask(created.id));
    EXPECT_FALSE(cached(created.id));
    EXPECT_FALSE(serverTask(created.id));
}

// A plain task is completed itself and leaves the cache. For a repeating one the result holds two
// tasks: a completed instance that points back to the series, and the series itself, still open
// with a later due date.
TEST_F(TaskRepositoryOnServer, CompletionSplitsARepeatingTaskAndLeavesTheActiveCache)
{
    auto repo = repository();
    const Task once = makeServerTask("Once");
    // Cached by hand, because otherwise the check that completion removes the row would pass
    // without anything to remove.
    runTask(repo->cacheTask(once));
    const repositories::CompleteTaskResult plain = runTask(repo->completeTask(once.id, std::nullopt));
    EXPECT_TRUE(plain.task.completedAt);
    EXPECT_FALSE(plain.completedInstance);
    EXPECT_FALSE(cached(once.id)) << "a completed task must not come back as open after a restart";

    const Task daily = makeServerTask(
        "Water plants", Json{{"due_date", "2026-01-15T00:00:00.000Z"}, {"has_due_time", false},
                             {"recurrence", {{"frequency", "daily"}, {"interval", 1},
                                             {"schedule_type", "fixed"}}}});
    ASSERT_TRUE(daily.isRecurring);
    const repositories::CompleteTaskResult split =
        runTask(repo->completeTask(daily.id, daily.dueDate));
    ASSERT_TRUE(split.completedInstance);
    EXPECT_EQ(split.completedInstance->recurringParentId, daily.id);
    EXPECT_TRUE(split.completedInstance->completedAt);
    EXPECT_FALSE(split.task.completedAt);
    EXPECT_GT(split.task.dueDate->microsecondsSinceEpoch(), daily.dueDate->microsecondsSinceEpoch()) << "the series moves to its next occurrence";
    EXPECT_TRUE(cached(daily.id)) << "the series stays in the active list";
    EXPECT_FALSE(cached(split.completedInstance->id));
}

// Three completed tasks fit on one page, so the total equals the page size and nothing more is
// announced. With a time limit in the year 2000, before any of them was completed, the page is
// empty.
TEST_F(TaskRepositoryOnServer, CompletedPagesCarryTotalAndHasMore)
{
    auto repo = repository();
    for (int i = 0; i < 3; ++i) {
        const Task t = makeServerTask(QStringLiteral("done %1").arg(i));
        (void)send("POST", "/tasks/" + t.id + "/complete");
    }
    const repositories::CompletedTasksPage page = runTask(repo->getCompletedTasks(std::nullopt, 0));
    EXPECT_EQ(page.tasks.size(), 3);
    EXPECT_EQ(page.total, 3);
    EXPECT_FALSE(page.hasMore);
    const repositories::CompletedTasksPage before = runTask(
        repo->getCompletedTasks(toolkit::time::Timestamp::utc(2000, 1, 1), 0));
    EXPECT_TRUE(before.tasks.isEmpty());
}

TEST_F(TaskRepositoryOnServer, FailuresComeAsTheErrorRecord)
{
    auto repo = repository();
    // A fresh id that was never stored, so the read has to end in a 404 record.
    const std::exception_ptr missing = failureOf(repo->getTask(newId()));
    ASSERT_TRUE(missing);
    const auto record = edits::apiRequestErrorOf(missing);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->statusCode(), 404);

    const Task t = makeServerTask("Keep");
    models::UpdateTaskRequest blank;
    // Spaces alone count as an empty title, so the update is refused with 400 and a readable
    // message.
    blank.title = "   ";
    const auto refused = edits::apiRequestErrorOf(failureOf(repo->updateTask(t.id, blank)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 400);
    EXPECT_EQ(refused->message(), "title must not be empty.");
    EXPECT_FALSE(cached(t.id)) << "nothing is cached for a failed write";
}

} // namespace
} // namespace tasks_test
