#pragma once
// The habits' one entry: the habit list's refresh on the "habits" and "habit_checkins" change
// keys, and its reset with the user's data; the streak milestone notice over the window.

#include "toolkit/state/container.h"

class QWidget;

namespace habits {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

// The one listener that announces streak milestones, over `window`'s pages.
QWidget *addStreakMilestoneNotice(QWidget *window, toolkit::state::Container &container);

} // namespace habits

// ---- what the features above may use of this one -------------------------------------
#include "app/features/habits/state/habit_units.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/habits/ui/today_habits_section.h"
#endif
