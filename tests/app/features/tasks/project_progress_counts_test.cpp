// A project's own counts against a real server: the top-level tasks only, and asked for again
// when a task write in that project lands.

#include "app/features/tasks/state/project_counts.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace {

using namespace tasks_test;
using repositories::ProjectProgress;

class ProjectCountsOnServer : public TasksOnServer {
protected:
    // The id is chosen here and sent along, so tasks can name the project without reading the
    // answer.
    QString makeProject(const QString &name)
    {
        const QString id = newId();
        (void)send("POST", "/projects", Json{{"id", text(id)}, {"name", text(name)}});
        return id;
    }
    // Empty while the counts are loading and also when they failed, so a wait on it goes on until
    // there is data.
    std::optional<ProjectProgress> counts(const QString &projectId)
    {
        const auto value = window().read(tasks::projectProgressCountsProvider(projectId));
        return value.isData() ? std::optional(value.value()) : std::nullopt;
    }
};

TEST_F(ProjectCountsOnServer, AProjectsCountsTakeItsTopLevelTasksAndFollowItsWrites)
{
    const QString home = makeProject("Home");
    const QString other = makeProject("Other");
    const Task paint = makeServerTask("Paint", Json{{"project_id", text(home)}});
    (void)makeServerTask("Brushes", Json{{"project_id", text(home)}, {"parent_id", text(paint.id)}});
    const Task sweep = makeServerTask("Sweep", Json{{"project_id", text(home)}});
    (void)makeServerTask("Elsewhere", Json{{"project_id", text(other)}});
    send("POST", "/tasks/" + sweep.id + "/complete");
    (void)activeTasks();

    auto watching = window().listen(tasks::projectProgressCountsProvider(home), [](auto, auto) {});
    ASSERT_TRUE(waitUntil([&] { return counts(home).has_value(); }));
    // One done of two: Paint is open and Sweep is completed. Brushes is left out as a child of
    // Paint, Elsewhere as a task of the other project.
    EXPECT_EQ(*counts(home), (ProjectProgress{1, 2})) << "the subtask is not counted";

    // Completed through the window's own mutations, not by a bare request as Sweep was, and
    // nothing here asks for a refresh: the write itself must bring the new counts.
    runTask(mutations().completeTask(paint.id));
    // An empty optional never equals a value, so a reload in between only prolongs the wait.
    ASSERT_TRUE(waitUntil([&] { return counts(home) == ProjectProgress{2, 2}; }));
}

} // namespace
