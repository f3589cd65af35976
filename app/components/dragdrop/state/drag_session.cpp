/*
 * Holds the current drag as one optional value, from which the dragging flag is derived.
 */
#include "app/components/dragdrop/state/drag_session.h"

namespace dragdrop {

using toolkit::state::Life;
using toolkit::state::Ref;

std::uint64_t DragSessionNotifier::begin(Payload payload, std::optional<QPoint> origin)
{
    // Counting up first makes the first id 1, so the default id 0 is never handed out.
    const std::uint64_t id = ++m_next;
    setState(DragSession{id, std::move(payload), origin});
    return id;
}

void DragSessionNotifier::end(std::uint64_t id)
{
    // A late end(1) after drag 2 has begun leaves drag 2 running.
    if (state() && state()->id == id)
        setState(std::nullopt);
}

const toolkit::state::NotifierUnit<DragSessionNotifier> dragSessionProvider{
    QStringLiteral("dragSessionProvider"), Life::Kept};

const toolkit::state::ComputedUnit<bool> isDraggingProvider{
    QStringLiteral("isDraggingProvider"), Life::Dropped,
    [](Ref ref) { return ref.watch(dragSessionProvider).has_value(); }};

} // namespace dragdrop
