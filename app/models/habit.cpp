/*
 * Defines the habit records and holds two small rules: which habits count as active, and which
 * dates a read covers.
 */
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

HabitDayWindow habitDayWindow(const LocalDate &today, int daysBack)
{
    // On 10 May a daysBack of 9 gives 1 May to 10 May; 0 gives today at both ends.
    return {today.addDays(-daysBack), today};
}

} // namespace models
