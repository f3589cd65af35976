#include "app/models/goal.h"

MODELS_DEFINE_RECORD(models::Goal);
MODELS_DEFINE_RECORD(models::GoalProgressEntry);
MODELS_DEFINE_RECORD(models::CreateGoalRequest);
MODELS_DEFINE_RECORD(models::UpdateGoalRequest);
MODELS_DEFINE_RECORD(models::GoalProgressRequest);
MODELS_DEFINE_RECORD(models::GoalTaskProgress);

namespace models {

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

} // namespace models
