#pragma once
// Drops and their decisions, the task drop views, and the move-to and section pickers' rules.

namespace organize {

// Nothing to register yet: drops and pickers hold no routes, change keys or user data.
void registerModule();

} // namespace organize

// ---- what the features above may use of this one -------------------------------------
#include "app/features/organize/state/drag_session.h"
#include "app/features/organize/state/drop_coordinator.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/organize/state/note_order.h"
#include "app/features/organize/state/search_match.h"
#include "app/features/organize/state/section_options.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/organize/ui/destination_suggestion_list.h"
#include "app/features/organize/ui/show_location_popover.h"
#include "app/features/organize/ui/target_drop_zone.h"
#include "app/features/organize/ui/visible_task_lists_scope.h"
#endif
