/*
 * Unpacks the drag session's payload into this feature's type and derives from it whether a task
 * is being dragged.
 */
#include "app/features/organize/state/drag_session.h"

namespace organize {

using toolkit::state::Life;
using toolkit::state::Ref;

const DragPayload *payloadOf(const dragdrop::Payload &payload)
{
    // The pointer form answers null for another type, where the reference form throws.
    return std::any_cast<DragPayload>(&payload);
}

const toolkit::state::ComputedUnit<bool> isDraggingTaskProvider{
    QStringLiteral("isDraggingTaskProvider"), Life::Dropped, [](Ref ref) {
        const std::optional<DragSession> session = ref.watch(dragSessionProvider);
        const DragPayload *payload = session ? payloadOf(session->payload) : nullptr;
        return payload && payload->task() != nullptr;
    }};

} // namespace organize
