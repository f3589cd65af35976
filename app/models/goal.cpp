#include "app/models/goal.h"

MODELS_DEFINE_RECORD(models::Goal);
MODELS_DEFINE_RECORD(models::GoalProgressEntry);
MODELS_DEFINE_RECORD(models::CreateGoalRequest);
MODELS_DEFINE_RECORD(models::UpdateGoalRequest);
MODELS_DEFINE_RECORD(models::GoalProgressRequest);
MODELS_DEFINE_RECORD(models::GoalTaskProgress);
MODELS_DEFINE_RECORD(models::GoalTasksResponse);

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

Json goalUpdateBody(const UpdateGoalRequest &request)
{
    Json body = toJson(request);
    const std::pair<bool, const char *> clears[] = {
        {request.clearDescription, "description"},
        {request.clearCurrentValue, "current_value"},
        {request.clearTargetValue, "target_value"},
        {request.clearUnit, "unit"},
        {request.clearTargetDate, "target_date"},
        {request.clearStartDate, "start_date"},
        {request.clearParentGoalId, "parent_goal_id"},
        {request.clearColor, "color"},
        {request.clearCoverImageUrl, "cover_image_url"},
    };
    for (const auto &[set, key] : clears)
        if (set)
            body[key] = nullptr;
    return body;
}

} // namespace models
