/*
 * Holds the goal list, applies local edits to it and derives the active goals. Each edit copies
 * the current list, changes the copy and hands it to setList. activeGoalsProvider watches both
 * goalsProvider and the chosen sort order, so an edit or a new order makes it compute again.
 */
#include "app/features/goals/state/goal_units.h"

#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_repository.h"
#include "toolkit/time/clock.h"

#include <algorithm>

namespace goals {

namespace ts = toolkit::state;

void GoalsNotifier::replaceGoal(const models::Goal &goal)
{
    QList<models::Goal> list = current();
    for (models::Goal &held : list)
        if (held.id == goal.id)
            held = goal;
    setList(std::move(list));
}

void GoalsNotifier::prependGoal(const models::Goal &goal)
{
    // The list is not searched first: a goal it already holds would then be in it twice.
    QList<models::Goal> list = current();
    list.prepend(goal);
    setList(std::move(list));
}

void GoalsNotifier::removeGoal(const QString &id)
{
    QList<models::Goal> list = current();
    list.removeIf([&id](const models::Goal &held) { return held.id == id; });
    setList(std::move(list));
}

QCoro::Task<QList<models::Goal>> GoalsNotifier::build()
{
    return storage::loadCacheFirst(*this, ref().watch(goalRepositoryProvider)->goals());
}

const ts::AsyncNotifierUnit<GoalsNotifier> goalsProvider{QStringLiteral("goalsProvider"), ts::Life::Kept};

bool isActiveGoal(const models::Goal &goal)
{
    // Not-started and on-hold goals pass too; abandoned is the one status ruled out here.
    return !goal.completedAt && !goal.archivedAt && goal.status != QStringLiteral("abandoned");
}

const ts::ComputedUnit<QList<models::Goal>> activeGoalsProvider(
    QStringLiteral("activeGoalsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const models::GoalSortOption option = ref.watch(goalSortProvider(QStringLiteral("goals_list")));
        const ts::AsyncValue<QList<models::Goal>> goals = ref.watch(goalsProvider);
        const QList<models::Goal> *list = goals.valueOrNull();
        return list ? sortedActiveGoals(*list, option, toolkit::time::clock().now()) : QList<models::Goal>();
    });

} // namespace goals
