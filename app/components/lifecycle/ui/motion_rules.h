#pragma once
// Views under the reduced-motion switch (toolkit/router/motion.h): no animation plays; the end
// state shows at once, scrolling jumps, durations become zero. Every animation of a view starts
// through playOrSettle, so none has a reduced-motion branch of its own.

#include "app/components/theme/state/tokens.h"

#include <chrono>

class QScrollBar;
class QVariantAnimation;

namespace lifecycle {

// `duration`, or zero when animations are off.
[[nodiscard]] std::chrono::milliseconds effectiveDuration(std::chrono::milliseconds duration);

// Starts the animation; with animations off it ends at once on its end value (listeners see
// that value and `finished`).
void playOrSettle(QVariantAnimation &animation);
// The same, over the duration and curve of a motion token.
void playOrSettle(QVariantAnimation &animation, const theme::Motion &motion);

// Scrolls the bar to `value` over `duration` on `curve`, or jumps there with animations off.
void scrollSmoothlyTo(QScrollBar &bar, int value, std::chrono::milliseconds duration,
                      const QEasingCurve &curve = QEasingCurve(QEasingCurve::Linear));

} // namespace lifecycle
