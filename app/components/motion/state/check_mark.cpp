/*
 * Builds a two-stroke check cut off at a share of its total length, so that even progress draws at
 * an even pace round the corner.
 */
#include "app/components/motion/state/check_mark.h"

#include <algorithm>
#include <cmath>

namespace motion {

QPainterPath checkMarkPath(double width, double progress, QPointF origin)
{
    const double u = width / 24;
    const QPointF s = origin + QPointF(6.5 * u, 12.5 * u);
    const QPointF k = origin + QPointF(10.5 * u, 16.5 * u);
    const QPointF e = origin + QPointF(17.5 * u, 8.5 * u);
    const double first = std::hypot(k.x() - s.x(), k.y() - s.y());
    const double second = std::hypot(e.x() - k.x(), e.y() - k.y());
    const double drawn = (first + second) * std::clamp(progress, 0.0, 1.0);
    QPainterPath path;
    path.moveTo(s);
    // At width 24 the strokes are about 5.66 and 10.63 long; progress 0.5 draws 8.14, the whole
    // first stroke and 2.49 of the second.
    if (drawn > first) {
        path.lineTo(k);
        path.lineTo(k + (e - k) * ((drawn - first) / second));
    } else {
        path.lineTo(s + (k - s) * (drawn / first));
    }
    return path;
}

} // namespace motion
