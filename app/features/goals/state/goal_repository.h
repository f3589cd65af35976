#pragma once
// Every server call about goals: the cached list of all goals (kind "goal", "GoalRepository.goals")
// and the calls on one goal. A goal a write answers is cached under "goal" before the call
// returns. Once a write has gone out, a reply that cannot be read or a cache write that fails is
// the unreadable-reply error: the server has the change, so callers neither undo nor resend it.

#include "app/core/repositories/cached_list_repository.h"
#include "app/models/gamification.h"
#include "app/models/goal.h"
#include "app/models/goal_tasks.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

namespace goals {

using models::Goal;

// What completing a goal answers: the goal and the award, when the server gave one.
struct GoalCompletionResult {
    Goal goal;
    std::optional<models::XpAwardResult> award;
};

class GoalRepository final : public repositories::CachedListRepository<Goal> {
public:
    GoalRepository(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                   std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("goal"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }

    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<Goal>> &goals()
    {
        return listSource();
    }

    QCoro::Task<Goal> getGoal(QString id) const;
    QCoro::Task<Goal> createGoal(models::CreateGoalRequest request) const;
    QCoro::Task<Goal> updateGoal(QString id, models::UpdateGoalRequest request) const;
    QCoro::Task<GoalCompletionResult> completeGoal(QString id) const;
    QCoro::Task<Goal> uncompleteGoal(QString id) const;
    QCoro::Task<Goal> archiveGoal(QString id) const;
    QCoro::Task<Goal> unarchiveGoal(QString id) const;
    // The cached copy is removed once the server has answered.
    QCoro::Task<> deleteGoal(QString id) const;
    QCoro::Task<> reorderGoals(QStringList ids) const;
    QCoro::Task<Goal> updateProgress(QString id, models::GoalProgressRequest request) const;
    QCoro::Task<QList<models::GoalProgressEntry>> getProgressHistory(QString id) const;
    QCoro::Task<models::GoalTasksResponse> getGoalTasks(QString id) const;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<GoalRepository>> goalRepositoryProvider;

} // namespace goals
