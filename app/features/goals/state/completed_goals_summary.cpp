/*
 * Walks the goals once, turns each completed one into a number of local calendar days, and reduces
 * these to the month count, average and minimum, with captions to match.
 */
#include "app/features/goals/state/completed_goals_summary.h"

#include "toolkit/time/local_date.h"

#include <cmath>

namespace goals {

using toolkit::time::LocalDate;

std::optional<CompletedGoalsSummary> completedGoalsSummary(const QList<models::Goal> &goals,
                                                           const toolkit::time::Timestamp &now)
{
    const LocalDate today = LocalDate::of(now.toLocal());
    CompletedGoalsSummary summary;
    qint64 total = 0;
    int counted = 0;
    for (const models::Goal &goal : goals) {
        if (!goal.completedAt)
            continue;
        // The year is compared too, so the same month of an earlier year does not count.
        const LocalDate done = LocalDate::of(goal.completedAt->toLocal());
        if (done.year() == today.year() && done.month() == today.month())
            ++summary.thisMonth;
        const LocalDate began = LocalDate::of(goal.startDate.value_or(goal.createdAt).toLocal());
        // A completion dated before the start counts as 0 days, so it cannot pull the average
        // below zero.
        const qint64 days = std::max<qint64>(0, began.daysUntil(done));
        // The first goal sets the minimum; starting from the default 0 would leave it at 0
        // forever.
        summary.fastestDays = counted == 0 ? days : std::min(summary.fastestDays, days);
        total += days;
        ++counted;
    }
    if (counted == 0)
        return std::nullopt;
    // Rounded to the nearest day: 3 and 4 days average 3.5 and show as 4.
    summary.averageDays = qint64(std::llround(double(total) / counted));
    return summary;
}

QString averageDaysCaption(qint64 days)
{
    return days == 1 ? QStringLiteral("avg day") : QStringLiteral("avg days");
}

QString fastestDaysCaption(qint64 days)
{
    return days == 1 ? QStringLiteral("fastest (day)") : QStringLiteral("fastest (days)");
}

} // namespace goals
