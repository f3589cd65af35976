#pragma once
// The sync widgets' one entry, and what the root places of them: the replay-outcome toasts.

class QWidget;

namespace toolkit::state {
class Container;
}

namespace sync_ui {

// Called once at start-up; calling it again changes nothing.
void registerModule();

// Places the replay-outcome toasts at the root of the screen tree; `root` owns them.
void addReplayOutcomeToasts(QWidget *root, toolkit::state::Container &container);

} // namespace sync_ui

// ---- what the features above may use of this one -------------------------------------
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/sync/ui/sync_now_button.h"
#endif
