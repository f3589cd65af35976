/*
 * Defines the goal records and the helpers that hold goal dates at local midnight and work out a
 * goal's state after an update request.
 */
#include "app/models/goal.h"

MODELS_DEFINE_RECORD(models::Goal);
MODELS_DEFINE_RECORD(models::GoalProgressEntry);
MODELS_DEFINE_RECORD(models::CreateGoalRequest);
MODELS_DEFINE_RECORD(models::UpdateGoalRequest);
MODELS_DEFINE_RECORD(models::GoalProgressRequest);
MODELS_DEFINE_RECORD(models::GoalTaskProgress);

namespace models {

// Only the calendar day survives: 5 March 17:30 is written as 5 March 00:00. No date gives an
// explicit JSON null.
Json writeAsLocalMidnight(const std::optional<Timestamp> &value)
{
    if (!value)
        return nullptr;
    const auto f = value->fields();
    return Codec<Timestamp>::write(LocalDate(f.year, f.month, f.day).toLocalMidnight());
}

bool goalIsCompleted(const Goal &goal)
{
    return goal.completedAt.has_value();
}

std::optional<Timestamp> atLocalMidnight(const std::optional<Timestamp> &value)
{
    if (!value)
        return std::nullopt;
    const auto f = value->fields();
    return LocalDate(f.year, f.month, f.day).toLocalMidnight();
}

// The goal is taken by value, so the changes are made to a copy and the caller's goal stays as it
// was unless moved in.
Goal appliedTo(const UpdateGoalRequest &request, Goal goal, const Timestamp &now)
{
    if (request.title)
        goal.title = *request.title;
    if (request.goalType)
        goal.goalType = *request.goalType;
    if (request.targetValue.isSet())
        goal.targetValue = request.targetValue.value();
    goal.description = request.description.appliedTo(goal.description);
    goal.unit = request.unit.appliedTo(goal.unit);
    // A clear carries no value, so it is handled before value() is read.
    if (request.targetDate.isCleared())
        goal.targetDate.reset();
    else if (request.targetDate.isSet())
        goal.targetDate = atLocalMidnight(request.targetDate.value());
    goal.coverImageUrl = request.coverImageUrl.appliedTo(goal.coverImageUrl);
    if (request.status) {
        goal.status = *request.status;
        if (*request.status == QStringLiteral("completed")) {
            // Completing a goal again keeps the first completion time.
            if (!goal.completedAt)
                goal.completedAt = now;
        } else {
            // Any other status reopens the goal, as a leftover completedAt would still count as
            // completed.
            goal.completedAt.reset();
        }
    }
    goal.updatedAt = now;
    return goal;
}

} // namespace models
