/*
 * Turns a progress or spring value into what a painter needs for one frame: opacity, offset,
 * position or scale. Nothing is kept between calls except the constant curves, so frames can be
 * asked for in any order.
 */
#include "app/components/motion/state/entrance_rules.h"

#include "app/components/motion/state/curves.h"

#include <QLineF>

#include <algorithm>

namespace motion {

std::optional<std::chrono::milliseconds> staggerDelay(int index)
{
    if (index < 0 || index >= kStaggeredRows)
        return std::nullopt;
    // The first row gets a delay of zero, which differs from the nullopt of a row outside the
    // staggered range.
    return kStaggerStep * index;
}

EntranceFrame staggeredEntranceAt(qreal spring)
{
    // Only the opacity is clamped. A spring at 1.04 gives opacity 1 and an offset of -0.04 rises,
    // which keeps the overshoot visible.
    return {std::clamp(spring, 0.0, 1.0), kStaggerRise * (1 - spring)};
}

EntranceFrame fadeRiseAt(qreal t, qreal height, qreal share)
{
    static const QEasingCurve curve = easeOut();
    const qreal eased = curve.valueForProgress(std::clamp(t, 0.0, 1.0));
    return {eased, share * height * (1 - eased)};
}

bool ghostWanted(QPointF start, QPointF end)
{
    return QLineF(start, end).length() >= kGhostMinDistance;
}

GhostFrame ghostAt(qreal t, QPointF start, QPointF end)
{
    static const QEasingCurve path = quickSettle();
    static const QEasingCurve fade = easeIn();
    const qreal clamped = std::clamp(t, 0.0, 1.0);
    const qreal along = path.valueForProgress(clamped);
    // The move covers most of its way early while the fade starts slowly, so the ghost is still
    // well visible as it nears the end.
    return {start + (end - start) * along, 1 - fade.valueForProgress(clamped)};
}

CheckPopFrame checkPopAt(qreal t)
{
    static const QEasingCurve fillCurve = easeOut();
    static const QEasingCurve scaleCurve = easeInOut();
    const qreal clamped = std::clamp(t, 0.0, 1.0);
    const qreal grow = kCheckPopScale - 1;
    // Each half runs the full ease: 0.25 and 0.75 both give half the growth, and the halves meet
    // at the peak scale at 0.5.
    const qreal scale = clamped <= 0.5 ? 1 + grow * scaleCurve.valueForProgress(clamped * 2)
                                       : kCheckPopScale - grow * scaleCurve.valueForProgress(clamped * 2 - 1);
    return {fillCurve.valueForProgress(clamped), scale};
}

} // namespace motion
