// Completing goals against a real server: the celebration shown before the request, the award
// filled in by the reply, one completion for a double tap, a milestone's notice, and what a
// refusal, the offline queue and an unreadable reply leave on screen.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_completion.h"
#include "tests/app/features/goals/goal_test_support.h"

namespace {

using namespace goals_test;

// Each test makes its goals on the server and then calls goalList(), so the window holds a local
// copy before anything is completed. After that the helpers read three pieces of window state: the
// goal in the list, the pending celebration and the current toast.
class GoalCompletion : public GoalsOnServer {
protected:
    std::optional<models::GoalCelebration> pending()
    {
        return window().notifier(goals::pendingGoalCelebrationProvider).state();
    }
    // Hands back a copy, or nothing when the list lacks the id. Tests that dereference the result
    // at once rely on the goal having been listed first.
    std::optional<Goal> listed(const QString &id)
    {
        for (const Goal &goal : goalList())
            if (goal.id == id)
                return goal;
        return std::nullopt;
    }
    std::optional<feedback::ToastMessage> toast()
    {
        return window().notifier(feedback::currentToastProvider).current();
    }
    // A QCoro task starts running when it is called, so the steps before its first wait are done
    // when this returns. Tests keep the task to look at the screen state between tap and reply,
    // then finish it with runTask().
    QCoro::Task<> complete(const Goal &goal) { return goals::completeGoalWithCelebration(window(), goal); }
};

TEST_F(GoalCompletion, ATopLevelGoalIsCelebratedBeforeTheServerAnswersAndTheAwardFillsIn)
{
    const Goal goal = serverGoal("Marathon");
    (void)goalList();
    // The reply a server with awards gives.
    Json reply = send("GET", "/goals/" + goal.id);
    // The reply starts from the goal as the server holds it, so it is a complete goal body; only
    // the completion date and the award are added.
    reply["completed_at"] = "2026-05-01T10:00:00.000Z";
    reply["gamification"] = Json{{"xp_earned", 120}, {"total_xp", 900}, {"level", 4},
                                 {"level_name", "Runner"}, {"leveled_up", true},
                                 {"new_achievements", Json::array()}};
    // With status 200 and a body, refuseNext() serves a prepared success in place of the server's
    // own answer.
    refuseNext("POST", "/goals/" + goal.id + "/complete", 200, reply);
    QCoro::Task<> completing = complete(goal);
    ASSERT_TRUE(pending()) << "shown at once";
    EXPECT_EQ(pending()->goalId, goal.id);
    // The award is only known from the reply, so the celebration has to cope with an empty one.
    EXPECT_FALSE(pending()->xpEarned);
    EXPECT_EQ(pending()->startDate, goal.createdAt) << "no start date: the creation";
    // The reply is handled here, and the celebration already pending gains its 120 points rather
    // than being replaced.
    runTask(std::move(completing));
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->xpEarned, 120);
    EXPECT_TRUE(pending()->leveledUp);
    EXPECT_TRUE(listed(goal.id)->completedAt);
}

// The award belongs to one goal. If it were put on whatever celebration is pending when the reply
// arrives, "Other" would show the 50 points earned by "First".
TEST_F(GoalCompletion, AnAwardForACelebrationReplacedMeanwhileIsDropped)
{
    const Goal goal = serverGoal("First");
    const Goal other = serverGoal("Other");
    (void)goalList();
    Json reply = send("GET", "/goals/" + goal.id);
    reply["completed_at"] = "2026-05-01T10:00:00.000Z";
    reply["gamification"] = Json{{"xp_earned", 50}, {"total_xp", 50}, {"level", 1}, {"level_name", "New"},
                                 {"leveled_up", false}, {"new_achievements", Json::array()}};
    refuseNext("POST", "/goals/" + goal.id + "/complete", 200, reply);
    QCoro::Task<> completing = complete(goal);
    // Replaying takes over the single pending place while the first goal's request is still
    // unanswered.
    goals::replayGoalCelebration(window(), other);
    runTask(std::move(completing));
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->goalId, other.id);
    EXPECT_FALSE(pending()->xpEarned);
}

// The refusal is armed with skip 1, so the first completion request passes and a second would be
// refused. That makes an extra request visible without counting requests.
TEST_F(GoalCompletion, TwoTapsWithinTheMarkMakeOneRequestAndOneCelebration)
{
    const Goal goal = serverGoal("Twice");
    (void)goalList();
    (void)send("POST", "/_test/refuse",
               Json{{"method", "POST"}, {"path", text("/goals/" + goal.id + "/complete")}, {"skip", 1}});
    int celebrations = 0;
    // Adds 1 when a celebration is set and 0 when it is cleared, so only appearances count.
    auto watching = window().listen(goals::pendingGoalCelebrationProvider,
                                    [&](auto, const auto &next) { celebrations += next.has_value(); });
    QCoro::Task<> first = complete(goal);
    // The second tap runs to its end while the first is still held in flight; finishing the first
    // beforehand would no longer test overlapping taps.
    runTask(complete(goal));
    runTask(std::move(first));
    EXPECT_EQ(celebrations, 1);
    // This direct call is the second request to reach the server, so it must meet the refusal. Had
    // the second tap sent one, it would have used the refusal up and this call would succeed.
    EXPECT_TRUE(failureOf(goalRepository()->completeGoal(goal.id))) << "the refusal was still armed";
}

TEST_F(GoalCompletion, AMilestoneGetsItsNoticeAndNoCelebration)
{
    const Goal parent = serverGoal("Parent");
    // The parent id is what makes this goal a milestone instead of a top-level goal.
    const Goal step = serverGoal("Step", Json{{"parent_goal_id", text(parent.id)}});
    (void)goalList();
    runTask(complete(step));
    EXPECT_FALSE(pending());
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Milestone achieved");
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::info);
    EXPECT_TRUE(listed(step.id)->completedAt);
}

TEST_F(GoalCompletion, ARefusalTakesTheCelebrationDownAndReopensTheGoal)
{
    const Goal goal = serverGoal("Refused");
    (void)goalList();
    refuseNext("POST", "/goals/" + goal.id + "/complete");
    runTask(complete(goal));
    EXPECT_FALSE(pending());
    // The completion date set locally before the request must be gone again, not just the
    // celebration.
    EXPECT_FALSE(listed(goal.id)->completedAt);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::error);
}

// Neither case is a refusal: offline the write waits in the queue, and an unreadable 200 still
// means it was accepted. So nothing is rolled back and no error toast appears; only the award
// stays unknown.
TEST_F(GoalCompletion, OfflineOrWithAnUnreadableReplyTheGoalStaysCompletedAndCelebrated)
{
    const Goal away = serverGoal("Offline");
    const Goal garbled = serverGoal("Unreadable");
    (void)goalList();
    struct Case {
        const char *name;
        Goal goal;
        bool offline;
    };
    for (const Case &c : {Case{"offline", away, true}, Case{"unreadable reply", garbled, false}}) {
        SCOPED_TRACE(c.name);
        if (c.offline)
            goOffline();
        else
            refuseNext("POST", "/goals/" + c.goal.id + "/complete", 200, Json{{"unexpected", true}});
        runTask(complete(c.goal));
        ASSERT_TRUE(pending());
        // The celebration is not cleared between cases, so the id shows that the second case
        // raised its own and did not inherit the first.
        EXPECT_EQ(pending()->goalId, c.goal.id);
        EXPECT_FALSE(pending()->xpEarned);
        EXPECT_TRUE(listed(c.goal.id)->completedAt);
        EXPECT_FALSE(toast());
        goOnline();
    }
}

TEST_F(GoalCompletion, TheToggleReopensACompletedGoalAndAReplayHasNoAward)
{
    const Goal goal = serverGoal("Done");
    (void)goalList();
    runTask(goals::toggleGoalCompletion(window(), goal));
    // The toggle is given the goal as it now stands in the list. The earlier copy has no
    // completion date and would still read as open.
    const Goal completed = *listed(goal.id);
    ASSERT_TRUE(completed.completedAt);
    // Cleared by hand, so a celebration found after the next toggle could only come from
    // reopening.
    window().notifier(goals::pendingGoalCelebrationProvider).clear();
    runTask(goals::toggleGoalCompletion(window(), completed));
    EXPECT_FALSE(listed(goal.id)->completedAt);
    EXPECT_FALSE(pending()) << "reopening celebrates nothing";

    // The goal is open again and has no completion date, so the replay has to take the current
    // time. Setting the clock makes that time exact.
    m_time.setNow(toolkit::time::Timestamp::utc(2026, 6, 1, 9));
    goals::replayGoalCelebration(window(), *listed(goal.id));
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->completedAt.microsecondsSinceEpoch(),
              toolkit::time::Timestamp::utc(2026, 6, 1, 9).microsecondsSinceEpoch()) << "not completed: now";
    EXPECT_FALSE(pending()->xpEarned);
}

} // namespace
