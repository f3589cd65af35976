/*
 * Turns the goals into the flat row list that a screen paints, and turns a drop position into a
 * new order of ids. Active goals come first and the completed block last, so a row's position
 * tells which block it belongs to. Both drop functions share one convention for positions: `from`
 * is a row, `to` is a gap, and a gap equal to the list's size means the end.
 */
#include "app/features/goals/state/goals_screen_rules.h"

#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_units.h"

namespace goals {

QList<GoalListRow> goalListRows(const GoalListInputs &in)
{
    QList<GoalListRow> rows;
    for (const models::Goal &goal : in.topLevelActive) {
        QList<models::Goal> subgoals;
        for (const models::Goal &child : subgoalsOf(in.all, goal.id))
            if (isActiveGoal(child))
                subgoals.append(child);
        GoalListRow row;
        row.goal = goal;
        row.subgoalCount = subgoals.size();
        // An id left in the expanded set has no effect once the goal's last active sub-goal is
        // gone.
        row.expanded = !subgoals.isEmpty() && in.expanded.contains(goal.id);
        row.handle = in.manual;
        rows.append(row);
        if (!row.expanded)
            continue;
        for (const models::Goal &child : subgoals) {
            GoalListRow nested;
            nested.goal = child;
            nested.nested = true;
            rows.append(nested);
        }
    }
    if (in.showCompleted && !in.completed.isEmpty()) {
        GoalListRow header;
        header.kind = GoalListRow::Kind::completedHeader;
        header.completedCount = in.completed.size();
        rows.append(header);
        if (const std::optional<CompletedGoalsSummary> summary = completedGoalsSummary(in.completed, in.now)) {
            GoalListRow card;
            card.kind = GoalListRow::Kind::completedSummary;
            card.summary = *summary;
            rows.append(card);
        }
        for (const models::Goal &goal : in.completed) {
            GoalListRow row;
            row.goal = goal;
            rows.append(row);
        }
    }
    return rows;
}

std::optional<QStringList> droppedGoalOrder(const QStringList &ids, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= ids.size() || to < 0 || to > ids.size())
        return std::nullopt;
    // Taking the row out moves the later gaps up by one. In a, b, c, d, a drop from 1 to gap 3
    // gives target 2, so a, c, b, d; gaps 1 and 2 both leave b in place.
    const qsizetype target = to > from ? to - 1 : to;
    if (target == from)
        return std::nullopt;
    QStringList moved = ids;
    moved.move(from, target);
    return moved;
}

std::optional<QStringList> droppedCardOrder(const QStringList &ids, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= ids.size() || to < 0 || to > ids.size())
        return std::nullopt;
    // The positions are already checked here, so an empty result can only mean a drop on the
    // start.
    if (std::optional<QStringList> moved = droppedGoalOrder(ids, from, to))
        return moved;
    return ids;
}

} // namespace goals
