/*
 * Supplies the easing curves in two forms: Béziers made by the theme's helper, and damped springs
 * solved in closed form and wrapped as custom QEasingCurve functions. The spring position depends
 * only on the time given, so frames may be skipped without error building up.
 */
#include "app/components/motion/state/curves.h"

#include "app/components/theme/state/tokens.h"

#include <cmath>

namespace motion {

qreal springPosition(qreal mass, qreal stiffness, qreal damping, qreal seconds)
{
    if (seconds <= 0)
        return 0;
    const qreal w0 = std::sqrt(stiffness / mass);
    // The damping ratio picks the solution: below 1 it swings past the target, from 1 on it does
    // not. The swipe spring has about 0.43 and the entrance about 0.71, so both take the first
    // branch.
    const qreal zeta = damping / (2 * std::sqrt(stiffness * mass));
    if (zeta < 1) {
        const qreal wd = w0 * std::sqrt(1 - zeta * zeta);
        const qreal decay = std::exp(-zeta * w0 * seconds);
        return 1 - decay * (std::cos(wd * seconds) + zeta * w0 / wd * std::sin(wd * seconds));
    }
    // Needs its own formula, since a ratio of 1 would make wd zero above and r1 - r2 zero below.
    if (zeta == 1)
        return 1 - std::exp(-w0 * seconds) * (1 + w0 * seconds);
    const qreal root = std::sqrt(zeta * zeta - 1);
    // Both rates are negative, so the exponentials die out and the position tends to 1.
    const qreal r1 = -w0 * (zeta - root);
    const qreal r2 = -w0 * (zeta + root);
    return 1 + (r2 * std::exp(r1 * seconds) - r1 * std::exp(r2 * seconds)) / (r1 - r2);
}

// Both springs are within a thousandth of 1 after a second; the end is pinned so that a
// finished controller shows the exact end state.
qreal swipeSpring(qreal t)
{
    return t >= 1 ? 1.0 : springPosition(1, 300, 15, t);
}

qreal entranceSpring(qreal t)
{
    return t >= 1 ? 1.0 : springPosition(1, 200, 20, t);
}

QEasingCurve swipeSpringCurve()
{
    QEasingCurve curve;
    curve.setCustomType(&swipeSpring);
    return curve;
}

QEasingCurve entranceSpringCurve()
{
    QEasingCurve curve;
    curve.setCustomType(&entranceSpring);
    return curve;
}

QEasingCurve easeOut()
{
    return theme::cubicCurve(0, 0, 0.58, 1);
}

QEasingCurve easeOutCubic()
{
    return theme::cubicCurve(0.215, 0.61, 0.355, 1);
}

QEasingCurve easeInOut()
{
    return theme::cubicCurve(0.42, 0, 0.58, 1);
}

QEasingCurve easeIn()
{
    return theme::cubicCurve(0.42, 0, 1, 1);
}

QEasingCurve quickSettle()
{
    return theme::cubicCurve(0.2, 0.8, 0.2, 1.0);
}

} // namespace motion
