#pragma once
// The curves of the shared motions: cubic Béziers and damped springs. A spring reads the
// controller's 0…1 as seconds of a spring from 0 to 1 that starts at rest; QEasingCurve takes a
// plain function pointer, so each spring is a function of its own.

#include <QEasingCurve>

namespace motion {

// The position after `seconds` of a damped spring pulled from 0 to 1, starting at rest.
[[nodiscard]] qreal springPosition(qreal mass, qreal stiffness, qreal damping, qreal seconds);

// Mass 1, stiffness 300, damping 15: the swipe row's spring back (overshoots by about a fifth).
[[nodiscard]] qreal swipeSpring(qreal t);
// Mass 1, stiffness 200, damping 20: the staggered entrance (overshoots a little).
[[nodiscard]] qreal entranceSpring(qreal t);

[[nodiscard]] QEasingCurve swipeSpringCurve();
[[nodiscard]] QEasingCurve entranceSpringCurve();

// (0, 0, 0.58, 1)
[[nodiscard]] QEasingCurve easeOut();
// (0.215, 0.61, 0.355, 1)
[[nodiscard]] QEasingCurve easeOutCubic();
// (0.42, 0, 0.58, 1)
[[nodiscard]] QEasingCurve easeInOut();
// (0.42, 0, 1, 1)
[[nodiscard]] QEasingCurve easeIn();
// (0.2, 0.8, 0.2, 1): the shared quick settle.
[[nodiscard]] QEasingCurve quickSettle();

} // namespace motion
