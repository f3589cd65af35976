// The goal writes against a real server: the local change before the answer, the server's copy
// after it, what stays when the offline queue takes a write or its reply cannot be read, what a
// refusal restores, the one completion of a double tap, the conflict refetch, a write on a goal
// the list does not hold, saving a dragged order, the progress log's local entry and the refresh
// of everything.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/refresh_all.h"
#include "app/features/goals/goals_module.h"
#include "app/features/goals/state/goal_lists.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/goals/goal_test_support.h"

namespace {

using namespace goals_test;

// Works at two levels: goalMutations() changes the local list and then sends, while send() and
// goalRepository() reach the server without touching the list. Comparing the two shows what a
// write left on each side. Tests load the list with goalList() first, because the helpers here
// only read what it currently holds.
class GoalWrites : public GoalsOnServer {
protected:
    goals::GoalsNotifier &list() { return window().notifier(goals::goalsProvider); }
    // Returns a copy of the goal as it is at this moment, or nothing. Call it again after a write;
    // an earlier result does not follow the list.
    std::optional<Goal> listed(const QString &id)
    {
        for (const Goal &goal : list().current())
            if (goal.id == id)
                return goal;
        return std::nullopt;
    }
    // Asks the server itself, so a change that was only made locally does not show here.
    Json serverCopy(const QString &id) { return send("GET", "/goals/" + id); }
    QStringList listedIds()
    {
        QStringList ids;
        for (const Goal &goal : list().current())
            ids << goal.id;
        return ids;
    }
    // A reply of 200 the goal reader cannot read: the write went out, its answer is lost.
    void garbleNext(const char *method, const QString &path)
    {
        refuseNext(method, path, 200, Json{{"unexpected", true}});
    }
    std::optional<feedback::ToastMessage> toast()
    {
        return window().notifier(feedback::currentToastProvider).current();
    }
};

TEST_F(GoalWrites, ACreateShowsAtOnceAndTheServersGoalTakesItsPlace)
{
    (void)goalList();
    models::CreateGoalRequest request = goalNamed("Run");
    // Without an id in the request the mutation has to supply one, which the local goal needs
    // before the server has answered.
    request.id.reset();
    // The task runs up to its first wait, so the local goal is in the list here and the reply is
    // not handled yet.
    QCoro::Task<Goal> creating = goalMutations().createGoal(request);
    ASSERT_EQ(list().current().size(), 1) << "shown before the server answers";
    // The position of a goal that exists only locally, until the server's copy replaces it.
    EXPECT_EQ(list().current()[0].sortOrder, 999);
    const Goal made = runTask(std::move(creating));
    ASSERT_EQ(list().current().size(), 1);
    // The list still has one goal, equal in full to the one returned: the server's copy replaced
    // the local one and was not added beside it.
    EXPECT_EQ(list().current()[0], made);
    EXPECT_EQ(made.userId, m_userId) << "the server's copy";
    EXPECT_EQ(serverCopy(made.id)["title"], "Run");
}

TEST_F(GoalWrites, ASilentRefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    // The refresh looks collections up by the key "goals", so the module is registered before that
    // key is used.
    goals::registerModule();
    (void)serverGoal("Older");
    (void)goalList();
    const core::sync::ContainerAccess access = [this] { return &window(); };
    // The helper gets the path to watch, the refresh to start, the write to make meanwhile and the
    // check to run afterwards. A refresh that began before the write carries a list without the
    // new goal, and storing it would make that goal vanish.
    expectAnOlderRefreshKeepsTheWrite(
        QStringLiteral("/goals"),
        [access] {
            return core::sync::allSucceeded(
                core::sync::refreshCollections(access, core::sync::collectionsForKeys({QStringLiteral("goals")})));
        },
        [this] { (void)runTask(goalMutations().createGoal(goalNamed("Written here"))); },
        [this] {
            const QList<Goal> now = list().current();
            return std::any_of(now.begin(), now.end(), [](const Goal &g) { return g.title == "Written here"; });
        });
}

TEST_F(GoalWrites, AnOfflineCreateKeepsItsLocalGoalAndTheReplayMakesOne)
{
    (void)goalList();
    goOffline();
    models::CreateGoalRequest request = goalNamed("Offline");
    request.id.reset();
    // Offline this ends normally with the local goal instead of an error, so a caller can carry on
    // with its id.
    const Goal local = runTask(goalMutations().createGoal(request));
    ASSERT_EQ(list().current().size(), 1);
    EXPECT_EQ(list().current()[0].id, local.id);
    EXPECT_EQ(local.sortOrder, 999);
    EXPECT_EQ(local.version, 1);
    ASSERT_EQ(m_queue->operations().size(), 1);
    // If the replay made up a new id, the local goal and the server's goal would end up as two.
    EXPECT_EQ(m_queue->operations()[0].data["id"], text(local.id)) << "the queued create carries the same id";
    goOnline();
    replayQueue();
    const Json listedOnServer = send("GET", "/goals")["goals"];
    // The replay made one goal, under the id the window has been using since the create.
    ASSERT_EQ(listedOnServer.size(), 1u);
    EXPECT_EQ(listedOnServer[0]["id"], text(local.id));
}

TEST_F(GoalWrites, AWriteWhoseReplyCannotBeReadKeepsItsChangeAndIsNotSentAgain)
{
    const Goal goal = serverGoal("Read");
    (void)goalList();
    struct Case {
        const char *name;
        const char *method;
        QString path;
        // Wraps writes with different result types as one kind of task. The closures stay in the
        // case table until the loop ends, so the values they capture outlive the coroutines that
        // read them.
        std::function<QCoro::Task<>(goals::GoalMutations &)> write;
        std::function<void(const std::optional<Goal> &)> check;
    };
    // Chosen beforehand, because the reply that would normally confirm the id cannot be read.
    const QString made = newId();
    const Case cases[] = {
        {"create", "POST", "/goals",
         [made](goals::GoalMutations &m) -> QCoro::Task<> {
             models::CreateGoalRequest request = goalNamed("Unread");
             // With the id set here, the check can look for exactly this goal in the list.
             request.id = made;
             (void)co_await m.createGoal(request);
         },
         [&](const std::optional<Goal> &) {
             const std::optional<Goal> kept = listed(made);
             ASSERT_TRUE(kept) << "the created goal stays, under its own id";
             EXPECT_EQ(kept->title, "Unread");
         }},
        {"progress", "POST", "/goals/" + goal.id + "/progress",
         [id = goal.id](goals::GoalMutations &m) -> QCoro::Task<> {
             models::GoalProgressRequest progress;
             progress.value = 4;
             (void)co_await m.updateProgress(id, progress);
         },
         [](const std::optional<Goal> &after) { EXPECT_EQ(after->currentValue, 4.0); }},
        {"complete", "POST", "/goals/" + goal.id + "/complete",
         [id = goal.id](goals::GoalMutations &m) -> QCoro::Task<> { (void)co_await m.completeGoal(id); },
         [](const std::optional<Goal> &after) { EXPECT_TRUE(after->completedAt); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Armed separately for each case, just before its write, so one case cannot use up
        // another's reply.
        garbleNext(c.method, c.path);
        // No error may reach the caller, who would take it as a failed write and try again.
        EXPECT_FALSE(failureOf(c.write(goalMutations()))) << "the server has the write";
        // The create check ignores this argument and looks up its own new goal; the other two
        // judge the existing goal after the write.
        c.check(listed(goal.id));
        EXPECT_TRUE(m_queue->operations().isEmpty()) << "nothing queued to go out again";
    }
    // The prepared reply stood in for the server's handling, so the server recorded no progress
    // itself. An entry here could only come from a second request.
    EXPECT_TRUE(send("GET", "/goals/" + goal.id + "/progress").empty()) << "no progress sent twice";
}

TEST_F(GoalWrites, ARefusalRestoresTheListAsItWas)
{
    // Starts at 2, so the refused progress of 9 would show if it were left behind.
    const Goal goal = serverGoal("Kept", Json{{"current_value", 2}});
    // The reference for every case. Each refusal has to bring the list back to it, so the cases
    // also start from the same state.
    const QList<Goal> before = goalList();
    struct Case {
        const char *name;
        const char *method;
        QString path;
        std::function<QCoro::Task<>(goals::GoalMutations &)> write;
    };
    const Case cases[] = {
        {"create", "POST", "/goals",
         [](goals::GoalMutations &m) -> QCoro::Task<> { (void)co_await m.createGoal(goalNamed("No")); }},
        {"update", "PUT", "/goals/",
         [id = goal.id](goals::GoalMutations &m) -> QCoro::Task<> {
             models::UpdateGoalRequest rename;
             rename.title = QStringLiteral("No");
             (void)co_await m.updateGoal(id, rename);
         }},
        {"complete", "POST", "/goals/" + goal.id + "/complete",
         [id = goal.id](goals::GoalMutations &m) -> QCoro::Task<> { (void)co_await m.completeGoal(id); }},
        {"archive", "POST", "/goals/" + goal.id + "/archive",
         [id = goal.id](goals::GoalMutations &m) -> QCoro::Task<> { (void)co_await m.archiveGoal(id); }},
        {"progress", "POST", "/goals/" + goal.id + "/progress",
         [id = goal.id](goals::GoalMutations &m) -> QCoro::Task<> {
             models::GoalProgressRequest progress;
             progress.value = 9;
             (void)co_await m.updateProgress(id, progress);
         }},
        {"delete", "DELETE", "/goals/",
         [id = goal.id](goals::GoalMutations &m) -> QCoro::Task<> { co_await m.deleteGoal(id); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        refuseNext(c.method, c.path);
        const std::exception_ptr failure = failureOf(c.write(goalMutations()));
        ASSERT_TRUE(requestError(failure));
        EXPECT_EQ(requestError(failure)->statusCode(), 422);
        // Compares whole goals and their order, not only the field each write changed. A leftover
        // local goal, a missing one or a changed date would all fail.
        EXPECT_EQ(list().current(), before);
    }
}

TEST_F(GoalWrites, TwoCompletionsInFlightSendOneRequest)
{
    const Goal goal = serverGoal("Once");
    (void)goalList();
    // A second request would meet this refusal; it must still be armed afterwards.
    (void)send("POST", "/_test/refuse",
               Json{{"method", "POST"}, {"path", text("/goals/" + goal.id + "/complete")}, {"skip", 1}});
    // Left in flight on purpose: the second call has to find this one unfinished.
    QCoro::Task<std::optional<models::XpAwardResult>> first = goalMutations().completeGoal(goal.id);
    // Ends empty without waiting for the first. The caller cannot tell this from a completion
    // without an award, as the next line has the same result for another reason.
    EXPECT_FALSE(runTask(goalMutations().completeGoal(goal.id))) << "the second does nothing";
    EXPECT_FALSE(runTask(std::move(first))) << "the server gives no award";
    EXPECT_TRUE(listed(goal.id)->completedAt);
    EXPECT_TRUE(failureOf(goalRepository()->completeGoal(goal.id))) << "the refusal was still armed";
    (void)runTask(goalRepository()->uncompleteGoal(goal.id));
    // The guard must let go of the id when the first completion ends. Otherwise the goal could not
    // be completed again from this window after being reopened.
    EXPECT_FALSE(failureOf(goalMutations().completeGoal(goal.id))) << "the set is empty again";
}

// The list holds version 1 while the server, changed behind its back, is at version 2. The late
// rename is refused with 409. Unlike other refusals, this one does not restore the old local copy,
// which is already out of date; the goal is fetched again.
TEST_F(GoalWrites, AStaleUpdateEndsWithTheServersCopyAndTheConflictReported)
{
    const Goal goal = serverGoal("Mine");
    (void)goalList();
    (void)send("PUT", "/goals/" + goal.id, Json{{"title", "Theirs"}});
    models::UpdateGoalRequest rename;
    rename.title = QStringLiteral("Late");
    const std::exception_ptr failure = failureOf(goalMutations().updateGoal(goal.id, rename));
    ASSERT_TRUE(requestError(failure));
    EXPECT_EQ(requestError(failure)->statusCode(), 409);
    // Neither "Late" from the local change nor the earlier "Mine" may remain.
    EXPECT_EQ(listed(goal.id)->title, "Theirs");
    // With the current version in the list, the next update is no longer based on the outdated
    // one.
    EXPECT_EQ(listed(goal.id)->version, 2);
}

TEST_F(GoalWrites, ReorderingSetsThePositionsAtOnceAndARefusalRestoresTheOrder)
{
    const Goal a = serverGoal("A");
    const Goal b = serverGoal("B");
    const Goal c = serverGoal("C");
    const QList<Goal> before = goalList();
    refuseNext("POST", "/goals/reorder");
    // A goal's new position is its index in the ids given: C gets 0, A gets 1 and B gets 2, before
    // the server has answered.
    QCoro::Task<> reordering = goalMutations().reorderGoals({c.id, a.id, b.id});
    EXPECT_EQ(listed(c.id)->sortOrder, 0);
    EXPECT_EQ(listed(a.id)->sortOrder, 1);
    EXPECT_EQ(listed(b.id)->sortOrder, 2);
    EXPECT_TRUE(failureOf(std::move(reordering)));
    // The positions go back to what they were, not to a fresh numbering.
    EXPECT_EQ(list().current(), before);

    // An id the list does not know still takes up its place. A is third in the list of ids and
    // gets 2, not 1, so positions follow the ids as given and are not closed up.
    runTask(goalMutations().reorderGoals({c.id, newId(), a.id}));
    EXPECT_EQ(serverCopy(c.id)["sort_order"], 0);
    EXPECT_EQ(serverCopy(a.id)["sort_order"], 2);
}

// Each write builds on the local result of the one before, with no server answer in between:
// progress, then completion, then deletion of the same goal.
TEST_F(GoalWrites, OfflineWritesKeepTheirLocalGoal)
{
    const Goal goal = serverGoal("Away");
    (void)goalList();
    goOffline();
    models::GoalProgressRequest progress;
    progress.value = 7;
    // The goal returned is the local one with the new value, since there is no reply to take it
    // from.
    const std::optional<Goal> moved = runTask(goalMutations().updateProgress(goal.id, progress));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->currentValue, 7.0);
    EXPECT_EQ(listed(goal.id)->currentValue, 7.0);
    EXPECT_FALSE(runTask(goalMutations().completeGoal(goal.id))) << "no award offline";
    EXPECT_TRUE(listed(goal.id)->completedAt);
    runTask(goalMutations().deleteGoal(goal.id));
    EXPECT_FALSE(listed(goal.id));
    // The three writes stay three entries; deleting the goal does not remove the earlier two from
    // the queue.
    EXPECT_EQ(m_queue->operations().size(), 3);
}

TEST_F(GoalWrites, AGoalOutsideTheListIsWrittenThroughTheCallersCopy)
{
    (void)goalList();
    const Goal fetched = serverGoal("Fetched elsewhere");
    models::UpdateGoalRequest rename;
    rename.title = QStringLiteral("Renamed");
    // Without a local copy there is nothing to apply the change to, so the result is empty and the
    // server's title stays as it was.
    EXPECT_FALSE(runTask(goalMutations().updateGoal(fetched.id, rename))) << "unknown: no call";
    EXPECT_EQ(serverCopy(fetched.id)["title"], "Fetched elsewhere");
    // The third argument is the copy to work from when the list has none, such as a goal fetched
    // for a page of its own.
    const std::optional<Goal> saved = runTask(goalMutations().updateGoal(fetched.id, rename, fetched));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title, "Renamed");
    EXPECT_EQ(serverCopy(fetched.id)["title"], "Renamed");
    EXPECT_TRUE(list().current().isEmpty()) << "the list is not given a goal it did not hold";
}

// The last argument of saveGoalOrder() says whether the sort is already manual. With false the
// sort is switched and the user is told; with true only the order is saved.
TEST_F(GoalWrites, ADroppedOrderTurnsTheSortManualOnceAndAFailureOffersRetry)
{
    wireListPreferences();
    const Goal a = serverGoal("A");
    const Goal b = serverGoal("B");
    (void)goalList();
    // Starts from another sort, so the switch to manual is a real change.
    runTask(goals::setGoalSort(window(), models::GoalSortOption::progress));
    runTask(goals::saveGoalOrder(window(), {b.id, a.id}, false));
    EXPECT_EQ(window().read(goals::goalSortProvider(QStringLiteral("goals_list"))), models::GoalSortOption::manual);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Sorted manually now, drag to reorder");
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::success);
    EXPECT_EQ(toast()->duration(), std::chrono::milliseconds(4000));

    // Removes the first notice by its identity, so that a toast found after the next save could
    // only be a new one.
    window().notifier(feedback::currentToastProvider).dismiss(toast()->identity());
    runTask(goals::saveGoalOrder(window(), {a.id, b.id}, true));
    EXPECT_FALSE(toast()) << "already manual: nothing to say";

    refuseNext("POST", "/goals/reorder");
    runTask(goals::saveGoalOrder(window(), {b.id, a.id}, true));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Couldn't save the new order");
    // Asserted before the call, since calling an empty std::function throws.
    ASSERT_TRUE(toast()->action().callback);
    // The callback returns nothing to wait on, so the server is asked repeatedly until the order
    // arrives.
    toast()->action().callback();
    // The last successful save put A at 0 and B at 1, so 0 for B can only come from the retried
    // order.
    EXPECT_TRUE(waitUntil([&] { return serverCopy(b.id)["sort_order"] == 0; })) << "Retry saves it";
}

TEST_F(GoalWrites, AProgressEntryShowsAtOnceAndGoesAgainWhenTheLogCannotBeFetched)
{
    const Goal goal = serverGoal("Logged");
    (void)send("POST", "/goals/" + goal.id + "/progress", Json{{"value", 1}, {"note", nullptr}});
    const auto unit = goals::goalProgressHistoryProvider(goal.id);
    // Does nothing with the changes; it keeps the log watched while it loads and while the test
    // reads it.
    auto watching = window().listen(unit, [](auto, auto) {});
    ASSERT_TRUE(waitUntil([&] { return window().read(unit).isData(); }));
    const QList<models::GoalProgressEntry> before = window().read(unit).value();
    ASSERT_EQ(before.size(), 1);

    // Stands for progress just saved elsewhere: addEntry() shows it and fetches the log again, but
    // does not send it to the server itself.
    models::GoalProgressEntry local;
    local.id = newId();
    local.goalId = goal.id;
    local.value = 5;
    // Refuses the fetch that follows the local entry, not a write.
    refuseNext("GET", "/goals/" + goal.id + "/progress");
    QCoro::Task<bool> adding = window().notifier(unit).addEntry(local);
    // Both entries are there while the fetch is under way.
    ASSERT_EQ(window().read(unit).value().size(), 2);
    EXPECT_EQ(window().read(unit).value()[0], local) << "on top at once";
    // A false result, not an exception, tells the caller that the log could not be fetched.
    EXPECT_FALSE(runTask(std::move(adding)));
    EXPECT_EQ(window().read(unit).value(), before) << "gone again";

    (void)send("POST", "/goals/" + goal.id + "/progress", Json{{"value", 5}, {"note", nullptr}});
    EXPECT_TRUE(runTask(window().notifier(unit).addEntry(local)));
    // The server has two entries, 1 and 5. Three here would mean the local entry was kept next to
    // the server's entry for the same progress.
    EXPECT_EQ(window().read(unit).value().size(), 2) << "the server's log, not the local entry";
}

// The list is loaded while empty and the goal is made afterwards, so only a refresh can bring it
// in. The first refresh has to end without an error as well as without a change.
TEST_F(GoalWrites, TheRefreshOfEverythingRunsOnlyWhileSignedIn)
{
    goals::registerModule();
    (void)goalList();
    (void)serverGoal("Elsewhere");
    runTask(window().notifier(core::sync::refreshAllProvider).refresh());
    EXPECT_TRUE(list().current().isEmpty()) << "signed out: nothing";

    signInWindow();
    runTask(window().notifier(core::sync::refreshAllProvider).refresh());
    ASSERT_EQ(list().current().size(), 1);
    EXPECT_EQ(list().current()[0].title, "Elsewhere");
}

// Checks the pure step behind the local change: the request laid over a goal at a given time, with
// no server or list involved.
TEST(GoalUpdates, TheLocalChangeFollowsTheRequest)
{
    const toolkit::time::Timestamp now = toolkit::time::Timestamp::utc(2026, 5, 1, 12);
    const toolkit::time::Timestamp done = toolkit::time::Timestamp::utc(2026, 4, 1);
    Goal goal;
    goal.description = QStringLiteral("old");
    goal.unit = QStringLiteral("EUR");
    goal.currentValue = 3;
    struct Case {
        const char *name;
        // Before and after are both given, because the result depends on the earlier date as well
        // as on the status sent.
        std::optional<toolkit::time::Timestamp> completedBefore;
        std::optional<QString> status;
        std::optional<toolkit::time::Timestamp> completedAfter;
    };
    // Completing a goal again must not move its date: 1 April stays even though now is 1 May.
    // Another status removes the date, and a request without a status leaves it alone.
    const Case cases[] = {
        {"completed keeps its date", done, QStringLiteral("completed"), done},
        {"completed without one is now", std::nullopt, QStringLiteral("completed"), now},
        {"on hold clears it", done, QStringLiteral("on_hold"), std::nullopt},
        {"no status leaves it", done, std::nullopt, done},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        goal.completedAt = c.completedBefore;
        models::UpdateGoalRequest request;
        request.status = c.status;
        // Clearing a field is different from not mentioning it. The description is emptied here,
        // while the current value, which the request leaves out, stays at 3.
        request.description = models::cleared;
        request.unit = QStringLiteral("USD");
        const Goal after = models::appliedTo(request, goal, now);
        EXPECT_EQ(after.completedAt, c.completedAfter);
        EXPECT_FALSE(after.description);
        EXPECT_EQ(after.unit, "USD");
        EXPECT_EQ(after.currentValue, 3.0);
        // The update time moves in every case, including the one where the completion date does
        // not change.
        EXPECT_EQ(after.updatedAt, now);
    }
}

} // namespace
