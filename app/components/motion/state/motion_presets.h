#pragma once
// The recurring motions of the application's views as one table: how long each runs, which
// values it drives and along which curve. A sequence of scale steps shares the duration by the
// steps' weights; the curve shapes the whole run (a linear curve is the same step by step).

#include "app/components/theme/state/tokens.h"

#include <QEasingCurve>
#include <QPointF>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace motion {

enum class Preset {
    checkPop,
    taskCardEntry,
    pressScale,
    slowPulse,
    singlePulse,
    slideUpEntry,
    fadeSlideEntry,
    cardEntry,
    plain,
};

struct ScaleStep {
    qreal from = 1;
    qreal to = 1;
    int weight = 1;
};

struct MotionPreset {
    Preset preset = Preset::plain;
    std::chrono::milliseconds duration{0};
    std::optional<std::pair<qreal, qreal>> opacity;
    // In shares of the view's own size.
    std::optional<std::pair<QPointF, QPointF>> offset;
    std::vector<ScaleStep> scale;
    QEasingCurve curve;
    // Runs as soon as it is set up rather than when its view asks.
    bool startsAtOnce = false;
};

// What a motion shows at one point of its run.
struct MotionValues {
    qreal opacity = 1;
    QPointF offset;
    qreal scale = 1;
};

[[nodiscard]] const std::vector<MotionPreset> &motionPresets();
[[nodiscard]] const MotionPreset &motionPreset(Preset preset);

// The values at controller value `t` (0 … 1).
[[nodiscard]] MotionValues valuesAt(const MotionPreset &preset, qreal t);

// A controller of `duration` that runs linearly: the values put the curves on it.
[[nodiscard]] theme::Motion linearController(std::chrono::milliseconds duration);

} // namespace motion
