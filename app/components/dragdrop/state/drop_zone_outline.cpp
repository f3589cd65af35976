/*
 * Builds the dashed outline as a filled path and reuses it until the size changes.
 */
#include "app/components/dragdrop/state/drop_zone_outline.h"

#include "app/components/interaction/state/repaint_rule.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace dragdrop {

bool DropZoneOutline::shouldRepaint(const DropZoneOutline &previous)
{
    // The caches are taken over whatever the answer; otherwise the next paint would build the path
    // again.
    m_cachedSize = previous.m_cachedSize;
    m_cachedPath = previous.m_cachedPath;
    m_builds = previous.m_builds;
    return interaction::RepaintRule().color(previous.m_color, m_color).differs();
}

void DropZoneOutline::paint(QPainter &painter, const QSizeF &size)
{
    if (size != m_cachedSize || m_cachedPath.isEmpty()) {
        QPainterPath outline;
        // The inset keeps the 1 px stroke inside: at 100 px wide the line runs from 0.5 to 99.5
        // and covers 0 to 100.
        outline.addRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), kRadius, kRadius);
        QPainterPathStroker stroker;
        stroker.setWidth(1);
        stroker.setCapStyle(Qt::FlatCap);
        // Dashes of 5 with gaps of 4 from each contour's start.
        stroker.setDashPattern(QList<qreal>{5, 4});
        m_cachedPath = stroker.createStroke(outline);
        m_cachedSize = size;
        ++m_builds;
    }
    painter.fillPath(m_cachedPath, m_color);
}

} // namespace dragdrop
