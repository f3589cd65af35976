#pragma once
// Completing a goal: a top-level goal is celebrated at once, over any page, and the award fills
// in when the server answers; a sub-goal (a milestone) only gets a short notice. Rows, cards and
// the detail page toggle completion through the one rule here.

#include "app/models/goal.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

namespace goals {

// A double tap within 1.5 seconds completes once. A refused completion takes the celebration
// down (while it is still this goal's) and shows the failure.
QCoro::Task<> completeGoalWithCelebration(toolkit::state::Container &container, models::Goal goal);
// Open goals are completed as above; completed ones are reopened.
QCoro::Task<> toggleGoalCompletion(toolkit::state::Container &container, models::Goal goal);
// The goal's celebration as it stands now: no award.
void replayGoalCelebration(toolkit::state::Container &container, const models::Goal &goal);

} // namespace goals
