#include "app/models/habit.h"

MODELS_DEFINE_RECORD(models::HabitReminder);
MODELS_DEFINE_RECORD(models::Habit);
MODELS_DEFINE_RECORD(models::HabitCheckin);
MODELS_DEFINE_RECORD(models::HabitDaySummary);
MODELS_DEFINE_RECORD(models::HabitCheckinRecordsResponse);
MODELS_DEFINE_RECORD(models::HabitHistoryResponse);
MODELS_DEFINE_RECORD(models::CheckinResponse);
MODELS_DEFINE_RECORD(models::CreateHabitRequest);
MODELS_DEFINE_RECORD(models::UpdateHabitRequest);
MODELS_DEFINE_RECORD(models::CheckinRequest);

namespace models {

bool habitIsActive(const Habit &habit)
{
    return !habit.archivedAt.has_value();
}

Json habitUpdateBody(const UpdateHabitRequest &request)
{
    Json body = toJson(request);
    const std::pair<bool, const char *> clears[] = {
        {request.clearDescription, "description"},
        {request.clearScheduleInterval, "schedule_interval"},
        {request.clearScheduledWeekdays, "scheduled_weekdays"},
        {request.clearUnit, "unit"},
        {request.clearColor, "color"},
        {request.clearIcon, "icon"},
    };
    for (const auto &[set, key] : clears)
        if (set)
            body[key] = nullptr;
    return body;
}

HabitDayWindow habitDayWindow(const LocalDate &today, int daysBack)
{
    return {today.addDays(-daysBack), today};
}

} // namespace models
