#pragma once
// The three figures over the completed goals: how many were completed this month, the average
// and the fewest days they took, counted in local calendar days.

#include "app/models/goal.h"

#include <QList>

#include <optional>

namespace goals {

struct CompletedGoalsSummary {
    int thisMonth = 0;
    qint64 averageDays = 0;
    qint64 fastestDays = 0;

    friend bool operator==(const CompletedGoalsSummary &, const CompletedGoalsSummary &) = default;
};

// None without a completed goal (a goal without `completed_at` is not counted).
[[nodiscard]] std::optional<CompletedGoalsSummary> completedGoalsSummary(const QList<models::Goal> &goals,
                                                                        const toolkit::time::Timestamp &now);

// "avg day" / "avg days", "fastest (day)" / "fastest (days)".
[[nodiscard]] QString averageDaysCaption(qint64 days);
[[nodiscard]] QString fastestDaysCaption(qint64 days);

} // namespace goals
