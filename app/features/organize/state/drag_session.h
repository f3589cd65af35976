#pragma once
// The window's drag session (app/components/dragdrop) as the task drops read it: the same unit,
// and whether it carries a task.

#include "app/components/dragdrop/state/drag_session.h"
#include "app/features/organize/state/drop_model.h"

namespace organize {

using dragdrop::DragSession;
using dragdrop::DragSessionNotifier;
using dragdrop::dragSessionProvider;
using dragdrop::isDraggingProvider;

// The task, note, section or block a session carries; null for a payload of another kind.
[[nodiscard]] const DragPayload *payloadOf(const dragdrop::Payload &payload);

// True while the session carries a task.
extern const toolkit::state::ComputedUnit<bool> isDraggingTaskProvider;

} // namespace organize
