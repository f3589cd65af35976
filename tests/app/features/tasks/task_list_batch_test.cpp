// A batch of list changes is published once, and what is read inside the batch already holds
// its changes; the recent completions marked in it too, each held for 1.5 s from then.

#include "tests/app/features/tasks/task_test_support.h"

using namespace std::chrono_literals;

namespace tasks_test {
namespace {

class TaskListBatchTest : public TasksOnServer {};

TEST_F(TaskListBatchTest, ChangesInsideABatchArePublishedOnceAtItsEnd)
{
    const Task a = makeServerTask("A");
    const Task b = makeServerTask("B");
    const Task c = makeServerTask("C");
    (void)activeTasks();
    (void)completedTasks();
    int activeChanges = 0;
    int completedChanges = 0;
    auto listenActive = window().listen(tasks::tasksProvider, [&](auto, auto) { ++activeChanges; });
    auto listenCompleted =
        window().listen(tasks::completedTasksProvider, [&](auto, auto) { ++completedChanges; });
    {
        // The inner braces set the end of the batch: what changed is published when it goes out of
        // scope.
        tasks::TaskListBatch batch(window());
        for (const Task &t : {a, b}) {
            active().remove(t.id);
            // The loop makes two changes on each list, which would be two publications each
            // without the batch.
            completed().insert(t);
        }
        // Three tasks less the two removed; the listeners have heard nothing yet.
        EXPECT_EQ(active().current().size(), 1) << "read inside the batch: its changes are there";
        EXPECT_EQ(activeChanges, 0);
        EXPECT_EQ(completedChanges, 0);
    }
    EXPECT_EQ(activeChanges, 1);
    EXPECT_EQ(completedChanges, 1);
    EXPECT_EQ(tasks::tasksOf(window().read(tasks::tasksProvider)).size(), 1);
    EXPECT_EQ(tasks::tasksOf(window().read(tasks::tasksProvider)).front().id, c.id);
    EXPECT_EQ(tasks::tasksOf(window().read(tasks::completedTasksProvider)).size(), 2);

    active().remove(c.id);
    EXPECT_EQ(activeChanges, 2) << "outside a batch each change is published";
}

TEST_F(TaskListBatchTest, CompletionsMarkedInABatchArePublishedOnceAndHeldForOneAndAHalfSeconds)
{
    auto &recent = window().notifier(tasks::recentlyCompletedIdsProvider);
    int changes = 0;
    auto listening =
        window().listen(tasks::recentlyCompletedIdsProvider, [&](auto, auto) { ++changes; });
    // Reads the published set, which inside a batch lags behind what markRecentlyCompleted already
    // knows.
    const auto marked = [&](const QString &id) {
        return window().read(tasks::recentlyCompletedIdsProvider).contains(id);
    };
    // Marked at 0 ms and published at once as the first change. The batch follows at 1000 ms, so
    // the two groups run out at different times.
    EXPECT_TRUE(recent.markRecentlyCompleted("alone"));
    m_time.advance(1000ms);
    {
        tasks::TaskListBatch batch(window());
        EXPECT_TRUE(recent.markRecentlyCompleted("a"));
        EXPECT_TRUE(recent.markRecentlyCompleted("b"));
        // False means the id is marked already. Marks still waiting in the batch count as well,
        // although marked() cannot see them yet.
        EXPECT_FALSE(recent.markRecentlyCompleted("a")) << "marked earlier in the batch";
        EXPECT_FALSE(recent.markRecentlyCompleted("alone")) << "marked before the batch";
        EXPECT_FALSE(marked("a"));
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(changes, 2) << "the batch's marks published once";
    EXPECT_TRUE(marked("a") && marked("b"));

    // Now at 1500 ms: "alone" has had its full time, while a and b are 500 ms old.
    m_time.advance(500ms);
    EXPECT_FALSE(marked("alone")) << "held for its own 1.5 s";
    EXPECT_TRUE(marked("a") && marked("b"));
    m_time.advance(900ms);
    // At 2400 ms the mark is 1400 ms old and still refuses a second one. The refused call does not
    // renew it: 100 ms later it is gone.
    EXPECT_FALSE(recent.markRecentlyCompleted("b"));
    m_time.advance(100ms);
    EXPECT_FALSE(marked("a") || marked("b"));
    // One for marking "alone", one for the batch, one when "alone" ran out and one when a and b
    // did.
    EXPECT_EQ(changes, 4) << "the batch's marks forgotten together";
    EXPECT_TRUE(recent.markRecentlyCompleted("a"));
}

} // namespace
} // namespace tasks_test
