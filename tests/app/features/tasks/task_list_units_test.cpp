/*
 * Tests the active and completed task lists against a server: when a refresh really asks, which
 * answer wins when loads and local changes overlap, how completions page in and where a task's
 * body comes from. A task made with makeServerTask is on the server but unknown to the window
 * until the next load, and many tests use this to tell a newly fetched list from a kept one. The
 * clock m_time is moved by hand, so the limits of 30 and 1.5 seconds pass without waiting.
 */
#include "tests/app/features/tasks/task_test_support.h"
#include "app/models/task_changes.h"

using namespace std::chrono_literals;

namespace tasks_test {
namespace {

class TaskListUnits : public TasksOnServer {
protected:
    // Sorted, so expected titles are written in alphabetical order whatever order the list has.
    QStringList activeTitles()
    {
        QStringList titles;
        for (const Task &t : activeTasks())
            titles << t.title;
        titles.sort();
        return titles;
    }
};

TEST_F(TaskListUnits, RefreshAsksTheServerAtMostOnceIn30Seconds)
{
    makeServerTask("first");
    EXPECT_EQ(activeTitles(), QStringList{"first"});
    // Made after the first load, so it shows up only once the server is really asked again.
    makeServerTask("second");

    runTask(active().refresh());
    EXPECT_EQ(activeTitles(), QStringList{"first"}) << "loaded moments ago";

    m_time.advance(31s);
    runTask(active().refresh());
    EXPECT_EQ(activeTitles(), (QStringList{"first", "second"}));

    // The clock has not moved since the last refresh, so refresh() would skip this one.
    makeServerTask("third");
    EXPECT_TRUE(runTask(active().refreshSilently())) << "the silent refresh has no time limit";
    EXPECT_EQ(activeTitles(), (QStringList{"first", "second", "third"}));
}

// An undone delete puts tasks back while a refresh asked before it is still on its way: that
// older list must not take them away again.
TEST_F(TaskListUnits, AListAskedForBeforeALocalChangeDoesNotReplaceIt)
{
    makeServerTask("on the server");
    EXPECT_EQ(activeTitles(), QStringList{"on the server"});
    makeServerTask("added on the server");
    // A QCoro task starts running when it is called, so the request is under way before the append
    // below.
    QCoro::Task<bool> refreshing = active().refreshSilently(); // asked, not yet answered
    Task restored;
    restored.id = QStringLiteral("restored-1");
    restored.title = QStringLiteral("restored");
    active().append(restored);
    EXPECT_FALSE(runTask(std::move(refreshing))) << "not refreshed: the list was older";
    // The dropped answer would have brought "added on the server" and taken "restored" away;
    // neither happened.
    EXPECT_EQ(activeTitles(), (QStringList{"on the server", "restored"}));

    EXPECT_TRUE(runTask(active().refreshSilently())) << "the next refresh asks again";
    // No local change came after this request, so its list replaces everything, and "restored",
    // which the server never had, goes.
    EXPECT_EQ(activeTitles(), (QStringList{"added on the server", "on the server"}));
}

class TaskListRefresh : public TaskListUnits {
protected:
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }
};

TEST_F(TaskListRefresh, ASilentRefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    makeServerTask("on the server");
    EXPECT_EQ(activeTitles(), QStringList{"on the server"});
    // The arguments are the path of the list request, the refresh, the local write and the check
    // that the write is still shown.
    expectAnOlderRefreshKeepsTheWrite(
        QStringLiteral("/tasks"), [this] { return active().refreshSilently(); },
        [this] {
            models::CreateTaskRequest request;
            request.title = QStringLiteral("written here");
            (void)runTask(mutations().createTask(request));
        },
        [this] { return activeTitles().contains(QStringLiteral("written here")); });
}

TEST_F(TaskListUnits, AFailedRefreshDoesNotCountAndIsSwallowed)
{
    makeServerTask("kept");
    EXPECT_EQ(activeTitles(), QStringList{"kept"});
    // The first load's late copy stamps the refresh time; it must land before the clock moves.
    testing_support::processEvents();
    m_time.advance(31s);
    // Kept so that the working token can be put back for the second half.
    const QString good = m_token;
    // A server that answers with an error: every request is refused while the token is wrong.
    window().notifier(repositories::accessTokenSourceProvider)
        .use(std::make_shared<FixedTokens>("not-a-token"));
    testing_support::processEvents();
    (void)activeTasks();
    // The capture must exist before the refresh, since the log is the one place where the
    // swallowed failure shows.
    toolkit::log::Capture log;
    runTask(active().refresh());
    EXPECT_TRUE(log.contains("[TasksNotifier] Refresh failed: ")) << log.lines().join("\n").toStdString();
    EXPECT_EQ(activeTitles(), QStringList{"kept"});

    window().notifier(repositories::accessTokenSourceProvider).use(std::make_shared<FixedTokens>(good));
    testing_support::processEvents();
    (void)activeTasks();
    makeServerTask("new");
    // The clock has not moved since the failed refresh. Had that one counted as a load, this call
    // would be skipped and "new" would be missing.
    runTask(active().refresh());
    EXPECT_EQ(activeTitles(), (QStringList{"kept", "new"})) << "no 30-second wait after a failure";
}

TEST_F(TaskListUnits, LocalOperationsPublishNewLists)
{
    (void)activeTasks();
    Task a;
    a.id = "a";
    a.title = "A";
    Task b = a;
    b.id = "b";
    active().upsert(a); // not there: appended
    active().append(b);
    Task a2 = a;
    a2.title = "A2";
    // The id is there now, so the task is replaced in its place: "A2" stays first, ahead of b.
    active().upsert(a2);
    Task ghost = a;
    ghost.id = "ghost";
    // Unlike upsert, replaceTask does not add an unknown id, and removing one changes nothing, so
    // the list keeps its two tasks.
    active().replaceTask(ghost);
    active().remove("nobody");
    const QList<Task> list = active().current();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].title, "A2");
    EXPECT_EQ(list[1].id, "b");
    EXPECT_EQ(window().read(tasks::taskByIdProvider("a"))->title, "A2");
    EXPECT_FALSE(window().read(tasks::hasSubtasksProvider("a")));
    Task child = b;
    child.id = "c";
    child.parentId = "a";
    // The answer comes from the loaded tasks: a child that names "a" as its parent is enough, with
    // no request.
    active().append(child);
    EXPECT_TRUE(window().read(tasks::hasSubtasksProvider("a")));
}

TEST_F(TaskListUnits, CompletedListPagesUntilADayIsCompleteAndCountsNeverGoNegative)
{
    // 60 completions on one day: the first page cannot show a complete day, so the second is
    // fetched too.
    for (int i = 0; i < 60; ++i) {
        const Task t = makeServerTask(QStringLiteral("done %1").arg(i));
        (void)send("POST", "/tasks/" + t.id + "/complete");
    }
    EXPECT_EQ(completedTasks().size(), 60);
    EXPECT_FALSE(completed().hasMore());
    EXPECT_EQ(completed().total(), 60);

    // No listed task has this id, yet the total drops from 60 to 59. The 70 removals that follow
    // would take it to -11; it stops at 0.
    completed().remove("not-loaded");
    EXPECT_EQ(completed().total(), 59) << "the server's total counts tasks not loaded";
    for (int i = 0; i < 70; ++i)
        completed().remove("not-loaded");
    EXPECT_EQ(completed().total(), 0);
}

// Two loads from the start at once (a sync's refresh while the list is still paging in): the
// older one's pages are dropped, so no completion is listed twice.
TEST_F(TaskListUnits, ACompletedLoadOverlappingAnotherListsEachTaskOnce)
{
    for (int i = 0; i < 55; ++i) {
        const Task t = makeServerTask(QStringLiteral("done %1").arg(i));
        (void)send("POST", "/tasks/" + t.id + "/complete");
    }
    ASSERT_EQ(completedTasks().size(), 55);
    QCoro::Task<bool> first = completed().refreshSilently();
    // Both loads are started before either is waited for. The older one still reports true,
    // although its pages are dropped.
    QCoro::Task<bool> second = completed().refreshSilently();
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    const QList<Task> listed = completedTasks();
    QSet<QString> ids;
    for (const Task &t : listed)
        ids.insert(t.id);
    EXPECT_EQ(listed.size(), 55);
    // A task listed twice would make the list longer than the set of its ids; a lost one would
    // shorten both.
    EXPECT_EQ(ids.size(), 55);
}

TEST_F(TaskListUnits, JumpToDayLimitsTheListAndClearDayWithoutADayDoesNothing)
{
    const Task t = makeServerTask("today");
    (void)send("POST", "/tasks/" + t.id + "/complete");
    EXPECT_EQ(completedTasks().size(), 1);
    // No day was chosen, so there is nothing to clear and the list stays as it was.
    runTask(completed().clearDay());
    EXPECT_FALSE(completed().completedBefore());
    // The task was completed long after this day, so the limited list is empty until clearDay
    // loads it without a limit.
    runTask(completed().jumpToDay(toolkit::time::LocalDate(2001, 1, 1)));
    EXPECT_TRUE(completedTasks().isEmpty());
    runTask(completed().clearDay());
    EXPECT_EQ(completedTasks().size(), 1);
}

TEST_F(TaskListUnits, DetailUsesTheLoadedBodyOrAWrittenOneOrHydrates)
{
    // Three sources of a body: this task's comes with the loaded list, "remembered" gets one
    // recorded in the window, and "plain" has to be requested.
    const Task withBody =
        makeServerTask("with body", Json{{"description", "d"}, {"description_delta", "[1]"}});
    const Task plain = makeServerTask("plain", Json{{"description", "server body"}});
    const Task remembered = makeServerTask("remembered");
    (void)activeTasks();

    // Gone from the server: only a request would notice.
    (void)send("DELETE", "/tasks/" + withBody.id);
    (void)send("DELETE", "/tasks/" + remembered.id);
    Task written = remembered;
    written.description = "written here";
    written.descriptionDelta = "[2]";
    window().notifier(tasks::writtenTaskBodiesProvider).recordTaskBody(written);

    auto detail = [&](const QString &id) {
        const auto unit = tasks::taskDetailByIdProvider(id);
        // Listens until the lambda returns, so the unit is watched while its answer is awaited.
        auto keep = window().listen(unit, [](auto, auto) {});
        EXPECT_TRUE(waitUntil([&] { return !window().read(unit).isLoading(); }));
        return window().read(unit);
    };
    EXPECT_EQ(detail(withBody.id).value()->descriptionDelta, "[1]");
    EXPECT_EQ(detail(remembered.id).value()->descriptionDelta, "[2]");
    const auto hydrated = detail(plain.id);
    EXPECT_EQ(hydrated.value()->description, "server body");
    // A fetched body is recorded next to the written ones.
    EXPECT_EQ(window().read(tasks::writtenTaskBodiesProvider).value(plain.id).description,
              "server body");
    // An id nobody knows ends as data holding an empty optional, not as an error.
    EXPECT_EQ(detail(newId()).value(), std::nullopt) << "in neither list and gone: none";
}

TEST_F(TaskListUnits, RecentlyCompletedMarkLastsOneAndAHalfSeconds)
{
    auto &recent = window().notifier(tasks::recentlyCompletedIdsProvider);
    EXPECT_TRUE(recent.markRecentlyCompleted("x"));
    EXPECT_FALSE(recent.markRecentlyCompleted("x"));
    m_time.advance(1400ms);
    // A repeated mark is refused and does not extend the first: 100 ms later, at 1500 ms, the mark
    // is gone.
    EXPECT_FALSE(recent.markRecentlyCompleted("x"));
    m_time.advance(100ms);
    EXPECT_FALSE(window().read(tasks::recentlyCompletedIdsProvider).contains("x"));
    EXPECT_TRUE(recent.markRecentlyCompleted("x"));
}

} // namespace
} // namespace tasks_test
