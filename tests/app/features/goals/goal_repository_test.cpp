// The goal calls against a real server: each operation's request and reply, what reaches the
// entity cache, refusals with their status and operation name, ids as one path segment, a
// create queued offline whose replay makes one goal, and the goal list with its "goals" refresh.

#include "app/core/sync/collection_refresh.h"
#include "app/features/goals/goals_module.h"
#include "tests/app/features/goals/goal_test_support.h"

namespace {

using namespace goals_test;

// One goal goes through the whole sequence, so each step starts from what the step before it left
// on the server. The closing check of an empty list also relies on this test having made no other
// goal.
TEST_F(GoalsOnServer, EachWriteAnswersTheServersGoalAndCachesIt)
{
    const auto repository = goalRepository();
    const Goal made = runTask(repository->createGoal(goalNamed("Save")));
    EXPECT_EQ(made.version, 1);
    EXPECT_EQ(made.userId, m_userId);
    ASSERT_TRUE(cachedGoal(made.id));

    models::UpdateGoalRequest rename;
    rename.title = QStringLiteral("Save more");
    // Marks the field for clearing, which is different from leaving it unset. goalNamed gives the
    // goal no unit, so the visible change of this update is the title.
    rename.unit = models::cleared;
    // The update is accepted because the number matches the goal's current version, 1, and the
    // accepted write raises it to 2. A number that does not match is refused with a 409, as the
    // refusals test shows.
    rename.expectedVersion = made.version;
    const Goal renamed = runTask(repository->updateGoal(made.id, rename));
    EXPECT_EQ(renamed.title, "Save more");
    EXPECT_EQ(renamed.version, 2);
    // The cache hands back the goal as JSON, so fields are looked up by their wire names, such as
    // current_value further down, and not by the C++ member names.
    EXPECT_EQ((*cachedGoal(made.id))["title"], "Save more");

    const goals::GoalCompletionResult done = runTask(repository->completeGoal(made.id));
    EXPECT_TRUE(done.goal.completedAt);
    EXPECT_FALSE(done.award) << "the server gives no award yet";
    // Completion and archiving are each undone again, so the goal is neither completed nor
    // archived when its progress is written below.
    EXPECT_FALSE(runTask(repository->uncompleteGoal(made.id)).completedAt);
    EXPECT_TRUE(runTask(repository->archiveGoal(made.id)).archivedAt);
    EXPECT_FALSE(runTask(repository->unarchiveGoal(made.id)).archivedAt);

    models::GoalProgressRequest progress;
    progress.value = 3; // an integer on the wire reads back as the real 3.0
    progress.note = QStringLiteral("first");
    EXPECT_EQ(runTask(repository->updateProgress(made.id, progress)).currentValue, 3.0);
    // The single updateProgress call above has to give exactly one entry; creating, renaming and
    // completing the goal must leave none in this log.
    const QList<models::GoalProgressEntry> log = runTask(repository->getProgressHistory(made.id));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value, 3.0);
    EXPECT_EQ(log[0].note, "first");
    EXPECT_EQ((*cachedGoal(made.id))["current_value"], 3.0);

    runTask(repository->deleteGoal(made.id));
    // Deletion has to remove the cached copy as well as the server's, or the goal would still be
    // readable from the cache. The next line asks the server directly, past the repository.
    EXPECT_FALSE(cachedGoal(made.id));
    EXPECT_TRUE(send("GET", "/goals")["goals"].empty());
}

TEST_F(GoalsOnServer, AClearedDateIsSentAsNullAndDatesKeepTheirDay)
{
    const auto repository = goalRepository();
    models::CreateGoalRequest dated = goalNamed("Trip");
    dated.targetDate = toolkit::time::Timestamp::local(2026, 3, 1);
    const Goal made = runTask(repository->createGoal(dated));
    ASSERT_TRUE(made.targetDate);
    // The date goes out as local wall-clock time without a zone offset. Midnight on 1 March
    // therefore stays on 1 March, where a conversion to UTC could move it to the day before.
    EXPECT_EQ(send("GET", "/goals/" + made.id)["target_date"], "2026-03-01T00:00:00.000");

    // No expectedVersion is set, and the update is accepted without one.
    models::UpdateGoalRequest clear;
    clear.targetDate = models::cleared;
    EXPECT_FALSE(runTask(repository->updateGoal(made.id, clear)).targetDate);
    EXPECT_TRUE(send("GET", "/goals/" + made.id)["target_date"].is_null());
}

TEST_F(GoalsOnServer, LinkedTasksComeWithTheirCountsAndReorderTakesAnEmptyList)
{
    const auto repository = goalRepository();
    const Goal garden = runTask(repository->createGoal(goalNamed("Garden")));
    // Both tasks are made on the server directly and tied to the goal by goal_id. Completing just
    // this one gives the counts below: 1 completed out of 2.
    const Task dig = makeServerTask("Dig", Json{{"goal_id", text(garden.id)}});
    (void)makeServerTask("Sow", Json{{"goal_id", text(garden.id)}});
    (void)send("POST", "/tasks/" + dig.id + "/complete");
    const models::GoalTasksResponse linked = runTask(repository->getGoalTasks(garden.id));
    EXPECT_EQ(linked.tasks.size(), 2);
    EXPECT_EQ(linked.progress.completed, 1);
    EXPECT_EQ(linked.progress.total, 2);

    const Goal later = runTask(repository->createGoal(goalNamed("Later")));
    // A goal's place in the passed list becomes its sort_order: Later comes first and gets 0,
    // Garden gets 1, although Garden was created earlier.
    runTask(repository->reorderGoals({later.id, garden.id}));
    EXPECT_EQ(send("GET", "/goals/" + later.id)["sort_order"], 0);
    EXPECT_EQ(send("GET", "/goals/" + garden.id)["sort_order"], 1);
    // Nothing is checked afterwards; the point is that an empty list is accepted and does not end
    // in a failure.
    runTask(repository->reorderGoals({}));
}

TEST_F(GoalsOnServer, RefusalsCarryTheirStatusAndIdsStayOnePathSegment)
{
    const auto repository = goalRepository();
    struct Case {
        const char *name;
        QString id;
    };
    // "reorder" would name another route if it went into the path unescaped.
    const Case cases[] = {{"unknown", newId()}, {"a path", QStringLiteral("x/../reorder")},
                          {"a query", QStringLiteral("x?y=1")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // requestError returns null for a failure of another type, hence the assert. Otherwise it
        // points to one thread-local copy that the next call overwrites, so this status has to be
        // read before the archiveGoal check below reuses that copy.
        const api::ApiRequestError *error = requestError(failureOf(repository->getGoal(c.id)));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->statusCode(), 404);
        EXPECT_EQ(requestError(failureOf(repository->archiveGoal(c.id)))->statusCode(), 404);
    }
    const Goal made = runTask(repository->createGoal(goalNamed("Versioned")));
    models::UpdateGoalRequest stale;
    stale.title = QStringLiteral("Late");
    // The new goal is at version 1, so this claims version 6 and the server answers with a
    // conflict.
    stale.expectedVersion = made.version + 5;
    const api::ApiRequestError *conflict = requestError(failureOf(repository->updateGoal(made.id, stale)));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->statusCode(), 409);
    // The cached entry still has the title from the create, so the refused "Late" did not reach
    // the cache.
    EXPECT_EQ((*cachedGoal(made.id))["title"], "Versioned") << "a refusal caches nothing";

    models::GoalProgressRequest progress;
    progress.value = 1;
    EXPECT_EQ(requestError(failureOf(repository->updateProgress(newId(), progress)))->statusCode(), 404);
}

TEST_F(GoalsOnServer, AQueuedCreateIsReportedAsQueuedAndItsReplayMakesOneGoal)
{
    const auto repository = goalRepository();
    goOffline();
    // The request is kept because goalNamed has already chosen its id on the client. The queued
    // create and the repeated POST below both carry that id, which lets the server recognise them
    // as the same goal.
    const models::CreateGoalRequest request = goalNamed("Offline");
    const std::exception_ptr queued = failureOf(repository->createGoal(request));
    ASSERT_TRUE(queued);
    // An offline create ends in an exception even though the operation is kept. Callers need this
    // check to tell "saved for later" from a real refusal.
    EXPECT_TRUE(api::isOfflineQueuedError(queued));
    EXPECT_EQ(m_queue->operations().size(), 1);

    goOnline();
    replayQueue();
    // A second pass over the queue must not make another goal; the list size of 1 below covers
    // both this and the repeated POST.
    replayQueue();
    // The same create again, as after a reply lost on the way.
    EXPECT_EQ(send("POST", "/goals", models::toJson(request))["id"], text(*request.id));
    const Json listed = send("GET", "/goals")["goals"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["title"], "Offline");
}

TEST_F(GoalsOnServer, TheListLoadsAndAGoalsChangeRefreshesIt)
{
    goals::registerModule();
    // The list is loaded while the server has no goals. The goal posted next bypasses the client,
    // so it can appear in the list through the refresh alone.
    ASSERT_TRUE(goalList().isEmpty());
    (void)send("POST", "/goals", models::toJson(goalNamed("Elsewhere")));
    Container &container = window();
    const core::sync::CollectionSet changed = core::sync::collectionsForKeys({"goals"});
    // Checked before the refresh, because an empty set would give it nothing to reload.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(runTask(core::sync::allSucceeded(
        core::sync::refreshCollections([&container] { return &container; }, changed))));
    ASSERT_EQ(goalList().size(), 1);
    EXPECT_EQ(goalList()[0].title, "Elsewhere");
    EXPECT_EQ(window().read(goals::activeGoalsProvider).size(), 1);
}

TEST_F(GoalsOnServer, TheListEditsReplacePrependAndRemove)
{
    (void)goalList();
    // The goalList() call above waits until the first load has finished, so the server's answer
    // cannot arrive later and replace the goals set here.
    goals::GoalsNotifier &list = window().notifier(goals::goalsProvider);
    Goal a;
    a.id = QStringLiteral("a");
    a.title = QStringLiteral("A");
    Goal b = a;
    b.id = QStringLiteral("b");
    list.setGoals({a});
    list.prependGoal(b);
    EXPECT_EQ(list.current().size(), 2);
    EXPECT_EQ(list.current()[0].id, "b");
    Goal stranger = a;
    stranger.id = QStringLiteral("c");
    list.replaceGoal(stranger);
    EXPECT_EQ(list.current().size(), 2) << "a goal the list lacks is not added";
    a.title = QStringLiteral("A2");
    // Changing the local copy left the list as it was; replaceGoal finds the entry by id and swaps
    // it in place, so it stays at index 1 behind b.
    list.replaceGoal(a);
    EXPECT_EQ(list.current()[1].title, "A2");
    list.removeGoal(QStringLiteral("b"));
    ASSERT_EQ(list.current().size(), 1);
    EXPECT_EQ(list.current()[0].id, "a");
}

} // namespace

namespace {

TEST_F(GoalsOnServer, AGoalByIdComesFromTheListElseFromTheServerAndA404IsNone)
{
    const Goal listed = runTask(goalRepository()->createGoal(goalNamed("Listed")));
    (void)goalList();
    // Not in this window's list yet: another device made it.
    const Json elsewhere = send("POST", "/goals", models::toJson(goalNamed("Elsewhere")));
    const QString elsewhereId = QString::fromStdString(elsewhere["id"].get<std::string>());
    // Waits until the provider has left its loading state. The listener is held through the wait
    // and the last read, since the return value is built before watching is destroyed.
    const auto settled = [&](const QString &id) {
        auto watching = window().listen(goals::goalDetailFallbackProvider(id), [](auto, auto) {});
        EXPECT_TRUE(waitUntil([&] { return !window().read(goals::goalDetailFallbackProvider(id)).isLoading(); }));
        return window().read(goals::goalDetailFallbackProvider(id));
    };
    window().notifier(goals::goalsProvider).prependGoal(listed);
    const auto fromList = settled(listed.id);
    ASSERT_TRUE(fromList.isData());
    EXPECT_EQ(fromList.value()->title, "Listed");
    const auto fetched = settled(elsewhereId);
    ASSERT_TRUE(fetched.isData());
    // There are two layers to check: isData says the lookup finished without an error, and the
    // optional inside says whether a goal was found. A 404 passes the first and leaves the second
    // empty.
    ASSERT_TRUE(fetched.value());
    EXPECT_EQ(fetched.value()->title, "Elsewhere");
    const auto missing = settled(newId());
    ASSERT_TRUE(missing.isData()) << "a 404 is no goal, not an error";
    EXPECT_FALSE(missing.value());
}

} // namespace
