#pragma once
// The goal celebration waiting to be shown: set by a completion or a replay, cleared when the
// overlay is dismissed or the completion fails.

#include "app/models/goal.h"
#include "app/models/view_state.h"
#include "toolkit/state/state.h"

namespace goals {

// Start: the start date, else the creation; completion: completed_at, else now; no XP yet.
[[nodiscard]] models::GoalCelebration celebrationOf(const models::Goal &goal, const toolkit::time::Timestamp &now);

class PendingGoalCelebration final : public toolkit::state::Notifier<std::optional<models::GoalCelebration>> {
public:
    void set(models::GoalCelebration celebration) { setState(std::move(celebration)); }
    void clear() { setState(std::nullopt); }
    // The award reaches only the celebration of its own goal: one dismissed or replaced meanwhile
    // stays as it is.
    void fillInAward(const QString &goalId, qint64 xpEarned, bool leveledUp);
    // Clears it only while it is still this goal's.
    void clearFor(const QString &goalId);

protected:
    std::optional<models::GoalCelebration> build() override { return std::nullopt; }
};

extern const toolkit::state::NotifierUnit<PendingGoalCelebration> pendingGoalCelebrationProvider;

} // namespace goals
