// A batch of list changes is published once, and what is read inside the batch already holds
// its changes.

#include "tests/app/features/tasks/task_test_support.h"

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
        tasks::TaskListBatch batch(window());
        for (const Task &t : {a, b}) {
            active().remove(t.id);
            completed().insert(t);
        }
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

} // namespace
} // namespace tasks_test
