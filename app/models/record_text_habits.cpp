// The on-demand text readers of habits, goals and gamification (see record_text_reader.h).
#include "app/models/record_text_reader.h"

#include "app/models/gamification.h"
#include "app/models/goal.h"
#include "app/models/goal_tasks.h"
#include "app/models/habit.h"

using namespace models;

// Turns each type's fields() into a compile-time table and builds the four text readers around it.
// The walk over an object's keys is shared by all types, so a line adds mainly the table and thin
// typed wrappers.
MODELS_DEFINE_TEXT_READER(Achievement);
MODELS_DEFINE_TEXT_READER(GamificationProgress);
MODELS_DEFINE_TEXT_READER(GamificationStats);
MODELS_DEFINE_TEXT_READER(XpAwardResult);
MODELS_DEFINE_TEXT_READER(CreateGoalRequest);
MODELS_DEFINE_TEXT_READER(Goal);
MODELS_DEFINE_TEXT_READER(GoalProgressEntry);
MODELS_DEFINE_TEXT_READER(GoalProgressRequest);
MODELS_DEFINE_TEXT_READER(GoalTaskProgress);
MODELS_DEFINE_TEXT_READER(GoalTasksResponse);
MODELS_DEFINE_TEXT_READER(UpdateGoalRequest);
MODELS_DEFINE_TEXT_READER(CheckinRequest);
MODELS_DEFINE_TEXT_READER(CheckinResponse);
MODELS_DEFINE_TEXT_READER(CreateHabitRequest);
MODELS_DEFINE_TEXT_READER(Habit);
// A record that is a field of another is read through Read<R>, instantiated along with the outer
// type; a line of its own serves callers that decode it directly.
MODELS_DEFINE_TEXT_READER(HabitCheckin);
MODELS_DEFINE_TEXT_READER(HabitCheckinRecordsResponse);
MODELS_DEFINE_TEXT_READER(HabitDaySummary);
MODELS_DEFINE_TEXT_READER(HabitHistoryResponse);
MODELS_DEFINE_TEXT_READER(HabitReminder);
MODELS_DEFINE_TEXT_READER(UpdateHabitRequest);
