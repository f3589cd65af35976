/*
 * Runs the completion and reopening of goals around the server call. The celebration is put up
 * before the request; the answer then fills in its award or takes it down. After each wait the
 * mutations notifier's lifetime is checked before the container is used again.
 */
#include "app/features/goals/state/goal_completion.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_mutations.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

namespace goals {

namespace ts = toolkit::state;

QCoro::Task<> completeGoalWithCelebration(ts::Container &container, models::Goal goal)
{
    // This mark comes first, so a repeated tap ends here with no haptic, celebration or request.
    if (!container.notifier(tasks::recentlyCompletedIdsProvider).markRecentlyCompleted(goal.id))
        co_return;
    GoalMutations &mutations = container.notifier(goalMutationsProvider);
    const auto guard = mutations.lifetime();
    interaction::haptics::impact();
    const bool milestone = goal.parentGoalId.has_value();
    // Set before the request for two reasons: it shows without waiting, and fillInAward ignores an
    // award when no celebration is pending. It also has to read the goal before it is moved below.
    if (!milestone)
        container.notifier(pendingGoalCelebrationProvider).set(celebrationOf(goal, toolkit::time::clock().now()));
    // A copy, because the goal is moved into the request while its id is still needed afterwards.
    const QString id = goal.id;
    std::optional<models::XpAwardResult> award;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<models::XpAwardResult>> completing = mutations.completeGoal(id, std::move(goal));
        award = co_await std::move(completing);
    } catch (...) {
        // Kept for later, not handled here, so success and failure both pass the guard check
        // first.
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        appLog((milestone ? QStringLiteral("[GoalCelebration] complete subgoal failed: ")
                          : QStringLiteral("[GoalCelebration] complete goal failed: "))
               + toolkit::async::describeException(failure));
        // By id, so another goal's celebration that took its place during the wait stays up.
        if (!milestone)
            container.notifier(pendingGoalCelebrationProvider).clearFor(id);
        feedback::showOperationError(container, failure);
        co_return;
    }
    if (milestone) {
        feedback::showToast(container, QStringLiteral("Milestone achieved"), feedback::ToastTone::info);
        co_return;
    }
    // Without an award the celebration simply stays as it was set.
    if (award)
        container.notifier(pendingGoalCelebrationProvider).fillInAward(id, award->xpEarned, award->leveledUp);
}

QCoro::Task<> toggleGoalCompletion(ts::Container &container, models::Goal goal)
{
    // This path returns early because completeGoalWithCelebration gives its own haptic and reports
    // its own failure.
    if (!goal.completedAt) {
        QCoro::Task<> completing = completeGoalWithCelebration(container, std::move(goal));
        co_await std::move(completing);
        co_return;
    }
    interaction::haptics::impact();
    GoalMutations &mutations = container.notifier(goalMutationsProvider);
    const auto guard = mutations.lifetime();
    std::exception_ptr failure;
    try {
        const QString id = goal.id;
        QCoro::Task<std::optional<models::Goal>> reopening = mutations.uncompleteGoal(id, std::move(goal));
        (void)co_await std::move(reopening);
    } catch (...) {
        failure = std::current_exception();
    }
    // A successful reopening shows nothing here, and a failure is dropped if the notifier ended
    // meanwhile.
    if (guard && failure)
        feedback::showOperationError(container, failure);
}

void replayGoalCelebration(ts::Container &container, const models::Goal &goal)
{
    interaction::haptics::impact();
    // The present time is used only for a goal without a completion time; otherwise the stored one
    // stands.
    container.notifier(pendingGoalCelebrationProvider).set(celebrationOf(goal, toolkit::time::clock().now()));
}

} // namespace goals
