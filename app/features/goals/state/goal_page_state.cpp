/*
 * Finds how many tasks are linked to a goal, first from a reply that is already loaded and
 * otherwise through the repository.
 */
#include "app/features/goals/state/goal_page_state.h"

#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_repository.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace goals {

QCoro::Task<std::optional<qint64>> linkedTaskTotal(toolkit::state::Container &container, QString goalId)
{
    const auto unit = goalTasksProvider(goalId);
    if (container.exists(unit)) {
        // Kept in a local because reply points into it.
        const toolkit::state::AsyncValue<models::GoalTasksResponse> held = container.read(unit);
        if (const models::GoalTasksResponse *reply = held.valueOrNull())
            co_return reply->progress.total;
    }
    auto repo = container.read(goalRepositoryProvider);
    try {
        QCoro::Task<models::GoalTasksResponse> fetching = repo->getGoalTasks(goalId);
        const models::GoalTasksResponse reply = co_await std::move(fetching);
        co_return reply.progress.total;
    } catch (...) {
        // A failed read ends as none, never as 0, so a caller can tell an unread total from a goal
        // without tasks.
        appLog(QStringLiteral("[GoalDetail] linked tasks not read: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace goals
