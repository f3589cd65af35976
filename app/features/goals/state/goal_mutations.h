#pragma once
// Every change of goals: the goal list changes at once, the write goes to the server, and the
// server's goal takes the local one's place. A write the offline queue took keeps the local
// change, and so does one whose reply could not be read (the server has it: nothing is undone
// or sent again). Any other failure takes the local change back and reaches the caller.
//
// A goal is looked up in the list, else the caller's copy (`held`, the detail page's fetched
// goal) is used. While the list has no value yet (loading, or failed), no edit publishes a list:
// only the server call runs, and the list loads again afterwards.

#include "app/features/goals/state/goal_repository.h"
#include "app/models/gamification.h"
#include "app/models/goal.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QSet>
#include <QStringList>

#include <optional>

namespace edits {
template<typename R>
struct OptimisticEdit;
} // namespace edits

namespace goals {

namespace detail {
template<typename R>
struct GoalEditSteps;
} // namespace detail

class GoalMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The server's goal, or the local one when the write was queued offline.
    QCoro::Task<Goal> createGoal(models::CreateGoalRequest request);
    // None when the goal is neither listed nor held. A stale version ends with the server's copy
    // shown and the conflict passed on.
    QCoro::Task<std::optional<Goal>> updateGoal(QString id, models::UpdateGoalRequest request,
                                                std::optional<Goal> held = std::nullopt);
    // The award, when the server gave one. A second completion while one is in flight does
    // nothing.
    QCoro::Task<std::optional<models::XpAwardResult>> completeGoal(QString id,
                                                                   std::optional<Goal> held = std::nullopt);
    QCoro::Task<std::optional<Goal>> uncompleteGoal(QString id, std::optional<Goal> held = std::nullopt);
    QCoro::Task<std::optional<Goal>> archiveGoal(QString id, std::optional<Goal> held = std::nullopt);
    QCoro::Task<std::optional<Goal>> unarchiveGoal(QString id, std::optional<Goal> held = std::nullopt);
    // A refused deletion puts the goal back at the head of the list.
    QCoro::Task<> deleteGoal(QString id);
    // Each listed goal's sort order becomes its position; a refusal restores the list exactly.
    QCoro::Task<> reorderGoals(QStringList ids);
    QCoro::Task<std::optional<Goal>> updateProgress(QString id, models::GoalProgressRequest request,
                                                    std::optional<Goal> held = std::nullopt);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    class Target;
    [[nodiscard]] std::shared_ptr<GoalRepository> repository() const;
    template<typename R>
    QCoro::Task<std::optional<Goal>> runGoalEdit(QString id, std::optional<Goal> held,
                                                 detail::GoalEditSteps<R> steps);
    static std::function<void()> settleWhenDone(edits::OptimisticEdit<toolkit::state::Nothing> &edit,
                                                const Target &target, bool holds);
    QCoro::Task<std::optional<Goal>> setArchived(QString id, bool archived, std::optional<Goal> held);

    QSet<QString> m_completing;
};

extern const toolkit::state::NotifierUnit<GoalMutations> goalMutationsProvider;

// After a drop in the goals list: saves the order, "Couldn't save the new order" with Retry on a
// failure; when the list was sorted otherwise, it turns manual with its notice.
QCoro::Task<> saveGoalOrder(toolkit::state::Container &container, QStringList ids, bool wasManual);

} // namespace goals
