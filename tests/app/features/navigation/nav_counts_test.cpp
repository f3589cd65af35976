// The badge rule, the tallies behind the drawer's project rows, and which of them rebuild when
// a task changes.
#include "app/core/storage/list_units.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/tasks/state/project_counts.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/tasks/state/task_organization.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <gtest/gtest.h>

using namespace navigation;
using tasks::allProjectCountsProvider;
using tasks::projectTaskCountsProvider;
using tasks::projectTaskProgressProvider;
using D = models::NavDestinationId;
using models::Task;
using toolkit::json::Json;
namespace ts = toolkit::state;

namespace {

// The title repeats the id. Without a project the task is unfiled, and with a parent it is a
// subtask, which the project tallies leave out.
Task task(const QString &id, std::optional<QString> projectId = std::nullopt,
          std::optional<QString> parentId = std::nullopt)
{
    Task t;
    t.id = id;
    t.title = id;
    t.projectId = std::move(projectId);
    t.parentId = std::move(parentId);
    return t;
}

models::Note note(const QString &id, std::optional<QString> projectId, std::optional<QString> areaId)
{
    models::Note n;
    n.id = id;
    n.projectId = std::move(projectId);
    n.areaId = std::move(areaId);
    return n;
}

// The signed-in window's task lists, which the tests set directly.
class CountsTest : public tasks_test::TasksOnServer {
protected:
    // Switches on the server's test routes, which the last CountsTest uses to hold back a
    // response.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    // A failed ASSERT in the base SetUp returns only from there, so the failure is checked before
    // the lists are touched. Both lists must start empty, or the expected totals would be off.
    void SetUp() override
    {
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(activeTasks().isEmpty());
        ASSERT_TRUE(completedTasks().isEmpty());
    }
    // Replaces the whole list, so a task left out of the argument is gone afterwards.
    void setOpen(QList<Task> list)
    {
        active().replaceAll(std::move(list));
        window().flush();
    }
    // The server's counts of the project once no fetch of them is out.
    std::optional<ProjectProgress> settledCounts(const QString &project)
    {
        // Anything but plain data gives nullopt, so callers can poll this until it equals the
        // numbers they expect.
        const ts::AsyncValue<ProjectProgressMap> value = window().read(allProjectCountsProvider);
        if (!value.isData())
            return std::nullopt;
        // A project missing from the map reads as a default ProjectProgress, which is what the {0,
        // 0} cases below compare with.
        return value.valueOrNull()->value(project);
    }
    // Posts straight to the server, past the window's own lists. The ids differ, so the shared
    // name does no harm.
    QString newProject()
    {
        const QString id = tasks_test::newId();
        send("POST", "/projects", Json{{"id", tasks_test::text(id)}, {"name", "Launch"}});
        return id;
    }
    // A fixed completion time marks the tasks as finished. They are added to what is there, and
    // one flush covers them all.
    void addDone(const QList<Task> &list)
    {
        for (Task t : list) {
            t.completedAt = toolkit::time::Timestamp::utc(2026, 1, 10, 12);
            completed().insert(t);
        }
        window().flush();
    }
};

// navBadgeCounts takes a reading function instead of a container; this one reads from the given
// container.
std::optional<NavBadgeCounts> badgeOf(ts::Container &c, D destination)
{
    return navBadgeCounts([&c](const ts::ComputedUnit<int> &unit) { return c.read(unit); }, destination);
}

TEST(NavBadges, TodayShowsTheOverdueCountOnlyWhenItHasTasks)
{
    ts::Container c;
    // The first number is today's tasks and the second the overdue ones, so the badge is 3 with 2
    // overdue.
    c.overrideValue(task_views::dayListCountsProvider, task_views::DayListCounts{3, 2, 0, 0});
    EXPECT_EQ(badgeOf(c, D::today), (NavBadgeCounts{3, 2}));

    ts::Container empty;
    empty.overrideValue(task_views::dayListCountsProvider, {});
    bool overdueRead = false;
    // Replaces the build itself in order to notice a read. With no tasks today there is no badge,
    // and the overdue count must not even be asked for.
    empty.overrideBuild(overdueCountProvider, [&overdueRead](ts::Ref) {
        overdueRead = true;
        return 2;
    });
    EXPECT_EQ(badgeOf(empty, D::today), std::nullopt);
    EXPECT_FALSE(overdueRead);
}

TEST(NavBadges, EachKindReadsItsCountAndNoneReadsNothing)
{
    ts::Container c;
    c.overrideValue(task_views::inboxTaskCountProvider, 2);
    c.overrideValue(notes::activeNotesProvider,
                    {note(QStringLiteral("n1"), std::nullopt, std::nullopt),
                     note(QStringLiteral("n2"), QStringLiteral("p"), std::nullopt)});
    // Of the four numbers the third is tomorrow's and the fourth that of the next seven days.
    // Tomorrow's 0 gives no badge at all, not a badge with 0.
    c.overrideValue(task_views::dayListCountsProvider, task_views::DayListCounts{4, 1, 0, 6});
    EXPECT_EQ(badgeOf(c, D::inbox), (NavBadgeCounts{3, 0})); // two unfiled tasks, one unfiled note
    // The notes badge counts both notes, filed or not, where the inbox took only the unfiled one.
    EXPECT_EQ(badgeOf(c, D::notes), (NavBadgeCounts{2, 0}));
    EXPECT_EQ(badgeOf(c, D::tomorrow), std::nullopt);
    EXPECT_EQ(badgeOf(c, D::next7Days), (NavBadgeCounts{6, 0}));
    // These destinations have no count to read, so they have no badge whatever the lists hold.
    for (const D none : {D::calendar, D::goals, D::settings, D::completed, D::scratchPad, D::aiChat}) {
        EXPECT_EQ(countKindOf(none), models::NavCountKind::none);
        EXPECT_EQ(badgeOf(c, none), std::nullopt);
    }
}

TEST(NoteAndPeopleTallies, CountEachIdItCarries)
{
    ts::Container c;
    c.overrideValue(notes::activeNotesProvider,
                    {note(QStringLiteral("n1"), QStringLiteral("p"), QStringLiteral("a")),
                     note(QStringLiteral("n2"), QStringLiteral("p"), std::nullopt)});
    // n1 counts for its project and for its area, n2 for the project only: p gets 2 and a gets 1.
    EXPECT_EQ(c.read(projectNoteCountsProvider).counts, (QMap<QString, qint64>{{"p", 2}}));
    EXPECT_EQ(c.read(areaNoteCountsProvider).counts, (QMap<QString, qint64>{{"a", 1}}));
}

TEST_F(CountsTest, ProgressCombinesOpenAndFinishedTopLevelTasks)
{
    // Project p gets four open top-level tasks. The subtask and the unfiled task are there to be
    // left out.
    QList<Task> open;
    for (int i = 0; i < 4; ++i)
        open.append(task(QStringLiteral("o%1").arg(i), QStringLiteral("p")));
    open.append(task(QStringLiteral("sub"), QStringLiteral("p"), QStringLiteral("o0")));
    open.append(task(QStringLiteral("loose")));
    QList<Task> done;
    for (int i = 0; i < 6; ++i)
        done.append(task(QStringLiteral("d%1").arg(i), QStringLiteral("p")));
    done.append(task(QStringLiteral("onlyDone"), QStringLiteral("q")));
    setOpen(open);
    addDone(done);
    ts::Container &c = window();
    const ProjectProgressMap progress = c.read(projectTaskProgressProvider);
    // Six finished of 4 + 6 = 10; with the subtask it would be 11.
    EXPECT_EQ(progress.value(QStringLiteral("p")), (ProjectProgress{6, 10}));
    // A project whose tasks are all finished still has an entry, 1 of 1.
    EXPECT_EQ(progress.value(QStringLiteral("q")), (ProjectProgress{1, 1}));
    EXPECT_FALSE(progress.contains(QStringLiteral("none")));
    // The open counts have no entry for q, which has no open task, instead of an entry with 0.
    EXPECT_EQ(c.read(projectTaskCountsProvider).counts, (QMap<QString, qint64>{{"p", 4}}));
}

TEST_F(CountsTest, AnEditThatLeavesTheNumbersRebuildsNothingAfterTheTallies)
{
    ts::Container &c = window();
    setOpen({task(QStringLiteral("a"), QStringLiteral("p")), task(QStringLiteral("b"), QStringLiteral("p"))});
    int progressChanges = 0;
    // Kept in a variable, because the listening lasts only as long as the subscription.
    const ts::Subscription listening = c.listen(projectTaskProgressProvider,
                                                [&](const ProjectProgressMap *, const ProjectProgressMap &) {
                                                    ++progressChanges;
                                                },
                                                false);
    c.flush();
    (void)c.read(projectTaskProgressProvider);
    // Taken after the first tally was read, so building it does not count as a change.
    const int before = progressChanges;

    // A renamed task, and a subtask filed in the project: no number changes.
    Task renamed = task(QStringLiteral("a"), QStringLiteral("p"));
    renamed.title = QStringLiteral("renamed");
    // Project p still has two open top-level tasks, so the progress stays at {0, 2}.
    setOpen({renamed, task(QStringLiteral("b"), QStringLiteral("p")),
             task(QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("a"))});
    (void)c.read(projectTaskProgressProvider);
    EXPECT_EQ(progressChanges, before);

    // Dropping b and the subtask leaves one task: {0, 2} becomes {0, 1}, and the listener hears of
    // it exactly once.
    setOpen({renamed});
    EXPECT_EQ(c.read(projectTaskProgressProvider).value(QStringLiteral("p")), (ProjectProgress{0, 1}));
    EXPECT_EQ(progressChanges, before + 1);
}

TEST_F(CountsTest, TheServersCountsOfEveryProjectReadIntoTheProgressMap)
{
    const QString project = tasks_test::newId();
    send("POST", "/projects", Json{{"id", tasks_test::text(project)}, {"name", "Launch"}});
    // Two top-level tasks and a subtask are in the project. Completing the first gives 1 of 2, so
    // the server leaves the subtask out as the local tally does.
    const Task parent = makeServerTask("a", Json{{"project_id", tasks_test::text(project)}});
    (void)makeServerTask("b", Json{{"project_id", tasks_test::text(project)}});
    (void)makeServerTask("sub", Json{{"project_id", tasks_test::text(project)}, {"parent_id", tasks_test::text(parent.id)}});
    send("POST", "/tasks/" + parent.id + "/complete", Json::object());
    // Asks the repository directly first, apart from the unit that is checked below.
    const ProjectProgressMap counts = testing_support::runTask(repository()->projectTaskCounts());
    EXPECT_EQ(counts, (ProjectProgressMap{{project, ProjectProgress{1, 2}}}));

    // The unit the drawer reads: the server's numbers over the loaded pages.
    ts::Container &c = window();
    // The listener does nothing; it keeps the unit in use while the wait polls it.
    const ts::Subscription watching = c.listen(
        allProjectCountsProvider,
        [](const ts::AsyncValue<ProjectProgressMap> *, const ts::AsyncValue<ProjectProgressMap> &) {}, false);
    ASSERT_TRUE(testing_support::waitUntil([&] { return c.read(allProjectCountsProvider).isData(); }));
    // The local map is empty, so the numbers can only be the server's.
    EXPECT_EQ(drawerProjectProgress(c.read(allProjectCountsProvider), {}), counts);
}

TEST_F(CountsTest, TheServersCountsAreAskedForAgainOnceAWriteLanded)
{
    ts::Container &c = window();
    const ts::Subscription watching = c.listen(
        allProjectCountsProvider,
        [](const ts::AsyncValue<ProjectProgressMap> *, const ts::AsyncValue<ProjectProgressMap> &) {}, false);
    const QString areaId = tasks_test::newId();
    send("POST", "/areas", Json{{"id", tasks_test::text(areaId)}, {"name", "Home"}});
    tasks::TaskOrganization &organization = c.notifier(tasks::taskOrganizationProvider);

    // One write and the counts that must follow it, for the task's project and for a second
    // project it may move to.
    struct Case {
        const char *name;
        bool startsDone;
        std::function<QCoro::Task<>(const Task &, const QString &otherProject)> write;
        ProjectProgress inProject;
        ProjectProgress inOther;
    };
    // Every case starts with two tasks, Moved and Stays. Completing gives {1, 2}, and reopening
    // goes from {1, 2} back to {0, 2}. A move leaves {0, 1} behind, and the other project gets {0,
    // 1} only if it is the target.
    const Case cases[] = {
        {"complete", false, [this](const Task &t, const QString &) { return mutations().completeTask(t.id); },
         {1, 2}, {0, 0}},
        {"reopen", true, [this](const Task &t, const QString &) { return mutations().uncompleteTask(t.id); },
         {0, 2}, {0, 0}},
        {"move to another project", false,
         [&organization](const Task &t, const QString &other) {
             return organization.moveTasksToProject({t}, other);
         },
         {0, 1}, {0, 1}},
        {"move to an area", false,
         [&organization, areaId](const Task &t, const QString &) { return organization.moveToArea(t, areaId); },
         {0, 1}, {0, 0}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // New projects for each case, so no numbers carry over from the one before.
        const QString project = newProject();
        const QString other = newProject();
        const Task moved = makeServerTask("Moved", Json{{"project_id", tasks_test::text(project)}});
        (void)makeServerTask("Stays", Json{{"project_id", tasks_test::text(project)}});
        if (testCase.startsDone)
            send("POST", "/tasks/" + moved.id + "/complete", Json::object());
        (void)tasks_test::runTask(active().refreshSilently());
        (void)tasks_test::runTask(completed().refreshSilently());
        const ProjectProgress before{testCase.startsDone ? 1 : 0, 2};
        // The old counts must have arrived before the write, or the wait below could be met by a
        // first fetch instead of a new one.
        ASSERT_TRUE(tasks_test::waitUntil([&] { return settledCounts(project) == before; }));
        // The write gets the task as the window shows it: from the finished list when reopening,
        // otherwise from the open one.
        const Task shown = *tasks::firstWithId(
            testCase.startsDone ? tasks::tasksOf(c.read(tasks::completedTasksProvider)) : active().current(), moved.id);

        tasks_test::runTask(testCase.write(shown, other));
        // Polled, because the new counts arrive some time after the write itself is done.
        EXPECT_TRUE(tasks_test::waitUntil([&] {
            return settledCounts(project) == testCase.inProject && settledCounts(other) == testCase.inOther;
        }));
    }
}

TEST_F(CountsTest, AReadOfTheCountsFromBeforeAWriteDoesNotAnswerForIt)
{
    ts::Container &c = window();
    const ts::Subscription watching = c.listen(
        allProjectCountsProvider,
        [](const ts::AsyncValue<ProjectProgressMap> *, const ts::AsyncValue<ProjectProgressMap> &) {}, false);
    const QString project = newProject();
    const Task a = makeServerTask("a", Json{{"project_id", tasks_test::text(project)}});
    (void)tasks_test::runTask(active().refreshSilently());
    // The unit has its first answer before the hold is set, so the held request is the one sent
    // below.
    ASSERT_TRUE(tasks_test::waitUntil([&] { return settledCounts(project) == ProjectProgress{0, 1}; }));
    // Answered before the write and held back by the server.
    send("POST", "/_test/hold", Json{{"key", "older"}, {"method", "GET"}, {"path", "/tasks/counts/projects"}});
    // The task is kept and not waited for here: it cannot finish until the server releases it.
    QCoro::Task<api::ApiResponse> older =
        c.read(api::apiClientProvider)->get(QStringLiteral("/tasks/counts/projects"));
    // The write may start only once the server has caught the request; otherwise the held answer
    // might already include it.
    ASSERT_TRUE(tasks_test::waitUntil([&] { return send("GET", "/_test/hold?key=older")["caught"] == Json(true); }));

    tasks_test::runTask(mutations().completeTask(a.id));
    // The new counts arrive while the older request is still held, so the unit did not settle for
    // that request's answer.
    EXPECT_TRUE(tasks_test::waitUntil([&] { return settledCounts(project) == ProjectProgress{1, 1}; }));
    // Released and run to its end, so no request is still open when the test is torn down.
    send("POST", "/_test/release", Json{{"key", "older"}});
    (void)tasks_test::runTask(std::move(older));
}

TEST(DrawerProgress, TheServersCountsWinOnceLoaded)
{
    using Server = ts::AsyncValue<ProjectProgressMap>;
    // The local and the server's numbers differ, so each result shows which source it came from.
    const ProjectProgressMap local{{QStringLiteral("p"), ProjectProgress{2, 5}}};
    const ProjectProgressMap server{{QStringLiteral("p"), ProjectProgress{40, 45}}};
    // While nothing has been loaded yet, the local tally is shown.
    EXPECT_EQ(drawerProjectProgress(Server::loading(), local), local);
    EXPECT_EQ(drawerProjectProgress(Server::data(server), local), server);
    // A refetch keeps the server's last counts shown.
    EXPECT_EQ(drawerProjectProgress(Server::loading().withPrevious(Server::data(server)), local), server);
    // An error with no earlier value falls back to the local tally as well.
    EXPECT_EQ(drawerProjectProgress(
                  Server::error(ts::AsyncError::of(std::make_exception_ptr(std::runtime_error("x")))), local),
              local);
}

} // namespace
