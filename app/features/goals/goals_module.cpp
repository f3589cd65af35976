#include "app/features/goals/goals_module.h"

#include "app/core/sync/collection_refresh.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_repository.h"
#include "app/features/goals/state/goal_units.h"

namespace goals {

namespace {

const core::sync::RefreshCollection kGoals{QStringLiteral("goals")};

} // namespace

void registerModule()
{
    core::sync::addChangeKind(QStringLiteral("goals"), {kGoals});
    core::sync::addCollectionRefresh(
        {kGoals,
         [](core::sync::ContainerAccess access) {
             return core::sync::refreshListFromSource(
                 std::move(access), goalsProvider,
                 [](toolkit::state::Container &c) { return c.read(goalRepositoryProvider)->goals(); },
                 QStringLiteral("[GoalsNotifier]"));
         }},
        QStringLiteral("goals.list"));
    auth::registerUserDataUnit(43, goalsProvider);
    auth::registerUserDataUnit(43, pendingGoalCelebrationProvider);
}

} // namespace goals
