/*
 * Gives the record declared in the header its one definition.
 */
#include "app/models/goal_tasks.h"

MODELS_DEFINE_RECORD(models::GoalTasksResponse);
