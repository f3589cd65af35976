#include "app/features/goals/state/goal_units.h"

#include "app/features/goals/state/goal_repository.h"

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
    return loadCacheFirst(ref().watch(goalRepositoryProvider)->goals());
}

const ts::AsyncNotifierUnit<GoalsNotifier> goalsProvider{QStringLiteral("goalsProvider"), ts::Life::Kept};

bool isActiveGoal(const models::Goal &goal)
{
    return !goal.completedAt && !goal.archivedAt && goal.status != QStringLiteral("abandoned");
}

const ts::ComputedUnit<QList<models::Goal>> activeGoalsProvider(
    QStringLiteral("activeGoalsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        QList<models::Goal> active;
        const ts::AsyncValue<QList<models::Goal>> goals = ref.watch(goalsProvider);
        if (const QList<models::Goal> *list = goals.valueOrNull())
            for (const models::Goal &goal : *list)
                if (isActiveGoal(goal))
                    active.append(goal);
        return active;
    });

} // namespace goals
