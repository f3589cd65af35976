#pragma once
// What the goal screens show, all derived from the one goal list (the active goals in the chosen
// order are goal_units.h's activeGoalsProvider): the top-level active ones, the finished and the archived goals, a goal's sub-goals and one goal
// by id. While the list loads or has failed they are empty. The rules are pure functions too.

#include "app/models/enums/goal_sort_option.h"
#include "app/models/goal.h"
#include "app/models/goal_tasks.h"
#include "toolkit/state/state.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>

namespace goals {

// The active goals ordered by `option` ("now" for the deadline fractions); equal goals keep no
// particular order.
[[nodiscard]] QList<models::Goal> sortedActiveGoals(const QList<models::Goal> &goals,
                                                    models::GoalSortOption option,
                                                    const toolkit::time::Timestamp &now);
[[nodiscard]] QList<models::Goal> topLevelGoals(const QList<models::Goal> &goals);
// Completed or abandoned, not archived; newest completion first (updated_at without one).
[[nodiscard]] QList<models::Goal> completedGoals(const QList<models::Goal> &goals);
// Most recently archived first.
[[nodiscard]] QList<models::Goal> archivedGoals(const QList<models::Goal> &goals);
// Not archived, finished ones included; ascending sort order.
[[nodiscard]] QList<models::Goal> subgoalsOf(const QList<models::Goal> &goals, const QString &parentId);

// The option of the list "goals_list" ("goal_sort_goals_list"), manual when none is stored.
extern const toolkit::state::ComputedFamily<models::GoalSortOption, QString> goalSortProvider;
// Stores the option of "goals_list".
QCoro::Task<> setGoalSort(toolkit::state::Container &container, models::GoalSortOption option);

extern const toolkit::state::ComputedUnit<QList<models::Goal>> topLevelActiveGoalsProvider;
extern const toolkit::state::ComputedUnit<QList<models::Goal>> completedGoalsProvider;
extern const toolkit::state::ComputedUnit<QList<models::Goal>> archivedGoalsProvider;
extern const toolkit::state::ComputedFamily<QList<models::Goal>, QString> subgoalsProvider;
extern const toolkit::state::ComputedFamily<QList<models::Goal>, QString> activeSubgoalsProvider;
extern const toolkit::state::ComputedFamily<std::optional<models::Goal>, QString> goalDetailProvider;
// The listed goal, else the server's copy; none for a 404, an error for any other failure.
extern const toolkit::state::AsyncFamily<std::optional<models::Goal>, QString> goalDetailFallbackProvider;
extern const toolkit::state::AsyncFamily<models::GoalTasksResponse, QString> goalTasksProvider;

// A goal's progress log as the server sends it.
class GoalProgressHistoryNotifier final
    : public toolkit::state::AsyncNotifier<QList<models::GoalProgressEntry>> {
public:
    // Shows the entry on top at once, then fetches the log again. False when that fetch failed:
    // the log is back as it was (the entry gone again) and catches up later.
    QCoro::Task<bool> addEntry(models::GoalProgressEntry entry);

protected:
    QCoro::Task<QList<models::GoalProgressEntry>> build() override;
};

// (goal id).
extern const toolkit::state::AsyncNotifierFamily<GoalProgressHistoryNotifier, QString>
    goalProgressHistoryProvider;

} // namespace goals
