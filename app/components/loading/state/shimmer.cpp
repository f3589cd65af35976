/*
 * Computes the colour and geometry of a highlight band sweeping across a box. shimmerCentre eases
 * the time, shimmerLine turns the centre into gradient ends, and shimmerBand bounds the area that
 * gradient touches.
 */
#include "app/components/loading/state/shimmer.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>
#include <limits>

namespace loading {

QColor shimmerHighlight(const QColor &hover, const QColor &pressed)
{
    const qreal h = hover.alphaF();
    const qreal p = pressed.alphaF();
    QColor out = pressed;
    // Hover 0.08 and pressed 0.12 give 0.04 / 0.92, about 0.043. An opaque hover would divide by
    // zero, so it takes 1.
    out.setAlphaF(float(h >= 1 ? 1.0 : std::clamp((p - h) / (1 - h), 0.0, 1.0)));
    return out;
}

qreal shimmerCentre(qreal t)
{
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    return 2 * easeInOut.valueForProgress(std::clamp(t, 0.0, 1.0)) - 1;
}

ShimmerLine shimmerLine(qreal t, const QRectF &box)
{
    const qreal c = shimmerCentre(t);
    const auto at = [&box](qreal ax, qreal ay) {
        // Alignment −1 is the left or top edge and 1 the right or bottom. Halfway through, c is 0,
        // so in a box 200 wide the ends lie at x 30 and 170.
        return QPointF(box.left() + (ax + 1) / 2 * box.width(), box.top() + (ay + 1) / 2 * box.height());
    };
    return {at(c - 0.7, -0.35), at(c + 0.7, 0.35)};
}

QRectF shimmerBand(const ShimmerLine &line, const QRectF &box)
{
    // The mask is non-zero between the two lines through the ends at right angles to the
    // gradient; across the box's height they reach furthest at its top and bottom.
    const QPointF d = line.end - line.start;
    // A line without horizontal extent, as from a box of no width, would divide by zero below.
    if (std::abs(d.x()) < 1e-9)
        return box;
    const auto xOnPerpendicular = [&](const QPointF &through, qreal y) {
        return through.x() - (y - through.y()) * d.y() / d.x();
    };
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    for (const QPointF &through : {line.start, line.end}) {
        for (qreal y : {box.top(), box.bottom()}) {
            const qreal x = xOnPerpendicular(through, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // Rounded outwards so that no partly covered pixel column is cut off.
    return QRectF(QPointF(std::floor(left), box.top()), QPointF(std::ceil(right), box.bottom())).intersected(box);
}

} // namespace loading
