#pragma once
// What the goals list shows, row by row: the active top-level goals, each followed by its active
// sub-goals while it is folded out, then, with completed goals switched on and some there, the
// "COMPLETED" header, the summary of the completed goals and the completed goals. Pure, so the
// screen only paints it.

#include "app/features/goals/state/completed_goals_summary.h"
#include "app/models/goal.h"

#include <QList>
#include <QSet>

namespace goals {

struct GoalListRow {
    enum class Kind { goal, completedHeader, completedSummary };
    Kind kind = Kind::goal;
    models::Goal goal;
    bool nested = false;         // a sub-goal under its folded-out parent
    qsizetype subgoalCount = 0;  // active sub-goals; only active top-level rows carry it
    bool expanded = false;
    bool handle = false;         // only while the sort is manual, only active top-level rows
    qsizetype completedCount = 0; // the header's badge
    CompletedGoalsSummary summary;

    friend bool operator==(const GoalListRow &, const GoalListRow &) = default;
};

struct GoalListInputs {
    QList<models::Goal> all;
    QList<models::Goal> topLevelActive;
    QList<models::Goal> completed;
    bool showCompleted = false;
    bool manual = true;
    QSet<QString> expanded;
    toolkit::time::Timestamp now;
};

[[nodiscard]] QList<GoalListRow> goalListRows(const GoalListInputs &in);

// The ids of the active top-level goals after a row dropped from `from` lands at `to` (the gap
// above row `to`); none for a drop on its start.
[[nodiscard]] std::optional<QStringList> droppedGoalOrder(const QStringList &ids, qsizetype from, qsizetype to);

// The same for a card of the grid, which sends its order even for a drop on its start; none only
// for positions outside the list.
[[nodiscard]] std::optional<QStringList> droppedCardOrder(const QStringList &ids, qsizetype from, qsizetype to);

} // namespace goals
