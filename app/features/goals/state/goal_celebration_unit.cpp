/*
 * Builds a celebration record from a goal and holds the single one pending. Later updates carry a
 * goal id, because the server's answer may arrive after the celebration was dismissed or replaced.
 */
#include "app/features/goals/state/goal_celebration_unit.h"

namespace goals {

models::GoalCelebration celebrationOf(const models::Goal &goal, const toolkit::time::Timestamp &now)
{
    // The XP fields keep their defaults until fillInAward supplies them.
    models::GoalCelebration c;
    c.goalId = goal.id;
    c.goalTitle = goal.title;
    c.goalType = goal.goalType;
    c.targetValue = goal.targetValue;
    c.currentValue = goal.currentValue;
    c.unit = goal.unit;
    c.targetDate = goal.targetDate;
    c.startDate = goal.startDate.value_or(goal.createdAt);
    c.completedAt = goal.completedAt.value_or(now);
    return c;
}

void PendingGoalCelebration::fillInAward(const QString &goalId, qint64 xpEarned, bool leveledUp)
{
    // Edits a copy and publishes it through setState, so the new figures arrive as one state
    // change.
    std::optional<models::GoalCelebration> shown = state();
    if (!shown || shown->goalId != goalId)
        return;
    shown->xpEarned = xpEarned;
    shown->leveledUp = leveledUp;
    setState(std::move(shown));
}

void PendingGoalCelebration::clearFor(const QString &goalId)
{
    // The state is empty after a dismissal, so it is tested before the id is read.
    if (state() && state()->goalId == goalId)
        clear();
}

const toolkit::state::NotifierUnit<PendingGoalCelebration> pendingGoalCelebrationProvider(
    QStringLiteral("pendingGoalCelebrationProvider"), toolkit::state::Life::Kept);

} // namespace goals
