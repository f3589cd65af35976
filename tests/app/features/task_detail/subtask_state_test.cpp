// Subtask progress and the new subtask: the server's counts when they are there, the lists'
// counts meanwhile, counts fetched again after a subtask changes, and the shape of a new subtask.

#include "app/features/task_detail/state/detail_texts.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace task_detail_test {
namespace {

using models::Task;
using repositories::ProjectProgress;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

class SubtasksOnServer : public tasks_test::TasksOnServer {
protected:
    ProjectProgress progress(const QString &parentId)
    {
        return window().read(task_detail::subtaskProgressProvider(parentId));
    }
};

TEST_F(SubtasksOnServer, ProgressFollowsTheServersCountsAndTheListsStandInMeanwhile)
{
    const Task parent = makeServerTask("Move house");
    makeServerTask("Boxes", Json{{"parent_id", text(parent.id)}});
    const Task done = makeServerTask("Van", Json{{"parent_id", text(parent.id)}});
    const Task other = makeServerTask("Keys", Json{{"parent_id", text(parent.id)}});
    send("POST", "/tasks/" + done.id + "/complete");
    send("POST", "/tasks/" + other.id + "/complete");
    (void)activeTasks();
    (void)completedTasks();
    // Watched, so the counts unit stays while the test reads it.
    auto watching = window().listen(task_detail::subtaskProgressProvider(parent.id), [](auto, auto) {});
    EXPECT_EQ(progress(parent.id), (ProjectProgress{2, 3})) << "the local counts first";
    ASSERT_TRUE(waitUntil([&] { return window().read(tasks::parentTaskCountsProvider(parent.id)).isData(); }));
    EXPECT_EQ(progress(parent.id), (ProjectProgress{2, 3}));

    // A new subtask: shown at once in the lists, then the server's counts are fetched again.
    const Task added = runTask(mutations().createTask(task_detail::createSubtaskRequest(*activeTask(parent.id), "  Tape  ")));
    EXPECT_EQ(added.title, "Tape");
    ASSERT_TRUE(waitUntil([&] { return progress(parent.id) == ProjectProgress{2, 4}; }));
    runTask(mutations().completeTask(added.id));
    ASSERT_TRUE(waitUntil([&] { return progress(parent.id) == ProjectProgress{3, 4}; }));
}

TEST(SubtaskRequest, ANewSubtaskTakesOnlyItsParentsPlace)
{
    Task parent;
    parent.id = "p";
    parent.projectId = "proj";
    parent.areaId = "area";
    parent.sectionId = "sec";
    parent.priority = models::TaskPriority::high;
    parent.dueDate = toolkit::time::Timestamp::utc(2026, 1, 2);
    const models::CreateTaskRequest request = task_detail::createSubtaskRequest(parent, "  Pack  ");
    EXPECT_EQ(request.title, "Pack");
    EXPECT_EQ(request.parentId, QStringLiteral("p"));
    EXPECT_EQ(request.projectId, QStringLiteral("proj"));
    EXPECT_EQ(request.areaId, QStringLiteral("area"));
    EXPECT_FALSE(request.sectionId);
    EXPECT_FALSE(request.dueDate);
    EXPECT_EQ(request.priority, models::TaskPriority::none);
    EXPECT_TRUE(request.reminderOffsets.isEmpty());
}

TEST(SubtaskProgress, NoSubtasksDrawAnEmptyBarAndAllDoneNeedsAtLeastOne)
{
    EXPECT_EQ(task_detail::progressFraction({0, 0}), 0.0);
    EXPECT_EQ(task_detail::progressFraction({1, 4}), 0.25);
    EXPECT_FALSE(task_detail::allSubtasksDone({0, 0}));
    EXPECT_TRUE(task_detail::allSubtasksDone({2, 2}));
}

} // namespace
} // namespace task_detail_test
