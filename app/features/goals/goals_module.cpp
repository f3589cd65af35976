#include "app/features/goals/goals_module.h"

#include "app/core/sync/collection_refresh.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_repository.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/goals/ui/goals_screen.h"
#include "toolkit/router/route_registry.h"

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
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/goals")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new GoalsScreen(*container)) : new QWidget;
        }));
    auth::registerUserDataUnit(43, goalsProvider);
    auth::registerUserDataUnit(43, pendingGoalCelebrationProvider);
}

} // namespace goals
