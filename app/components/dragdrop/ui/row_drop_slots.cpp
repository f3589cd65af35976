/*
 * Maps a pointer position over a list to an insert position and marks it with a line. resolveAt
 * has to run before hoverChanged for the same slot: it leaves the line's height in m_lineY, which
 * the hit does not carry.
 */
#include "app/components/dragdrop/ui/row_drop_slots.h"

#include "app/components/dragdrop/ui/drop_indicator_line.h"

namespace dragdrop {

RowDropSlots::RowDropSlots(QWidget *area, Rows rows, ResolveAt resolve, ApplyAt drop, int lineIndent)
    : QObject(area), DropReceiver(area), m_rows(std::move(rows)), m_resolve(std::move(resolve)),
      m_drop(std::move(drop))
{
    m_line = new DropIndicatorLine(Qt::Horizontal, lineIndent, area);
}

std::optional<DropHit> RowDropSlots::resolveAt(const Payload &payload, QPoint areaPos)
{
    if (!m_rows.rowAt || !m_rows.rowRect || !m_resolve)
        return std::nullopt;
    const int row = m_rows.rowAt(areaPos);
    if (row < 0)
        return std::nullopt;
    const QRect rect = m_rows.rowRect(row);
    // For a row at top 40 with height 20, a pointer at y 55 gives offset 15, the lower half, and
    // the line goes to 60.
    const RowSlot slot = rowSlotAt(row, areaPos.y() - rect.top(), rect.height());
    std::optional<Change> change = m_resolve(payload, slot.position, m_ids);
    if (!change)
        return std::nullopt;
    // Uses top plus height because QRect::bottom() is one less, 59 for that row. A refused slot
    // returns earlier and leaves m_lineY alone.
    m_lineY = slot.upperHalf ? rect.top() : rect.top() + rect.height();
    return DropHit{slot.position, std::move(*change)};
}

void RowDropSlots::hoverChanged(const std::optional<DropHit> &hit)
{
    if (!hit) {
        m_hovered.reset();
        m_line->setShown(false);
        return;
    }
    m_hovered = hit->slot;
    QWidget *area = dropArea();
    // Centres the 6 px line on the edge: for 60 it spans 57 to 63.
    m_line->setGeometry(0, m_lineY - DropIndicatorLine::kThickness / 2, area ? area->width() : 0,
                        DropIndicatorLine::kThickness);
    m_line->setShown(true);
    // setShown returns early when the line is already up, so moving from slot to slot needs this
    // raise to stay above the rows.
    m_line->raise();
}

void RowDropSlots::dropped(const Payload &payload, const DropHit &hit)
{
    hoverChanged(std::nullopt);
    if (m_drop)
        m_drop(payload, hit.change);
}

} // namespace dragdrop
