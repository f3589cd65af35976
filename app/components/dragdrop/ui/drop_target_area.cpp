/*
 * Adapts three callbacks to the receiver interface for a widget that is a single target. The
 * resolver's change travels inside the hit and comes back to the drop callback, and m_hovering
 * turns repeated hover reports into one call per start or end.
 */
#include "app/components/dragdrop/ui/drop_target_area.h"

#include "app/components/interaction/state/haptics.h"

namespace dragdrop {

DropTargetArea::DropTargetArea(QWidget *area, Resolve resolve, ApplyDrop drop, Hover hover)
    : QObject(area), DropReceiver(area), m_resolve(std::move(resolve)), m_drop(std::move(drop)),
      m_hover(std::move(hover))
{
}

void DropTargetArea::setResolve(Resolve resolve)
{
    // Taking the resolver away ends a running hover at once; swapping in another leaves the hover
    // flag as it is.
    m_resolve = std::move(resolve);
    if (!m_resolve)
        hoverChanged(std::nullopt);
}

std::optional<DropHit> DropTargetArea::resolveAt(const Payload &payload, QPoint)
{
    if (!m_resolve)
        return std::nullopt;
    std::optional<Change> change = m_resolve(payload);
    if (!change)
        return std::nullopt;
    // The position is ignored and the slot is always 0, as the whole area is one target.
    return DropHit{0, std::move(*change)};
}

void DropTargetArea::hoverChanged(const std::optional<DropHit> &hit)
{
    const bool hovering = hit.has_value();
    if (hovering == m_hovering)
        return;
    // Updated before the callback, so isHovering() already gives the new answer inside it.
    m_hovering = hovering;
    if (hovering)
        interaction::haptics::selectionClick();
    if (m_hover)
        m_hover(hovering);
}

void DropTargetArea::dropped(const Payload &payload, const DropHit &hit)
{
    // The hover ends first, so the owner carries out the drop with its idle look restored.
    hoverChanged(std::nullopt);
    if (m_drop)
        m_drop(payload, hit.change);
}

} // namespace dragdrop
