#pragma once
// The one list of the user's goals (cached list "GoalRepository.goals", kind "goal"), with the
// local edits the goal writes make before the server answers, and its active goals.

#include "app/core/storage/list_units.h"
#include "app/models/goal.h"
#include "toolkit/state/state.h"

namespace goals {

class GoalsNotifier final : public edits::ListNotifier<models::Goal> {
public:
    // Each goal with the given one's id becomes it; a goal the list lacks is not added.
    void replaceGoal(const models::Goal &goal);
    void prependGoal(const models::Goal &goal);
    void removeGoal(const QString &id);
    void setGoals(QList<models::Goal> goals) { setList(std::move(goals)); }

protected:
    QCoro::Task<QList<models::Goal>> build() override;
};

extern const toolkit::state::AsyncNotifierUnit<GoalsNotifier> goalsProvider;

// Neither archived, completed nor abandoned.
[[nodiscard]] bool isActiveGoal(const models::Goal &goal);

// The active goals in the order chosen for "goals_list"; empty while the list is not loaded.
extern const toolkit::state::ComputedUnit<QList<models::Goal>> activeGoalsProvider;

} // namespace goals
