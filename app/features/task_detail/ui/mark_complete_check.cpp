/*
 * Draws the round check in three layers, ring, disc and tick, from two independent progress
 * values; the caller moves these, and nothing here keeps time or state.
 */
#include "app/features/task_detail/ui/mark_complete_check.h"

#include "app/components/motion/state/check_mark.h"

#include <QPainter>

#include <algorithm>

namespace task_detail {

namespace {

QColor mixed(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

void MarkCompleteCheckPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const double w = size.width();
    const QPointF c(w / 2, size.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mixed(borderColor, kFill, fillProgress), 2));
    // The 2 px pen straddles radius w / 2 - 1: at 24 wide it covers 10 to 12, just inside the box.
    painter.drawEllipse(c, w / 2 - 1, w / 2 - 1);
    if (fillProgress > 0) {
        // At 24 wide a half fill gives radius 5 and a full one 10, which meets the ring's inner
        // edge.
        const double r = (w / 2 - 2) * std::min(fillProgress, 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kFill);
        painter.drawEllipse(c, r, r);
    }
    if (checkProgress > 0) {
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(motion::checkMarkPath(w, checkProgress, QPointF(0, c.y() - w / 2)));
    }
    painter.restore();
}

} // namespace task_detail
