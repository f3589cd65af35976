#pragma once
// The completion burst: eight particles flying out from the middle of what it wraps, in
// directions a random offset apart from the eighths of a turn, warming and fading as they go.

#include "app/components/motion/state/random_source.h"

#include <QColor>
#include <QPointF>

#include <chrono>
#include <memory>
#include <vector>

namespace motion {

inline constexpr std::chrono::milliseconds kBurstDuration{450};
inline constexpr int kBurstParticles = 8;

// Radians; shared so that a painter can tell a new set from the one it drew.
using BurstDirections = std::shared_ptr<const std::vector<qreal>>;

[[nodiscard]] BurstDirections burstDirections(RandomSource &random);

struct BurstParticle {
    QPointF centre; // from the middle of the burst
    qreal radius = 0;
    qreal opacity = 0;
};

// Where the particles are at controller value `t` round what is `size` across (a 20 px checkbox):
// from 0.35 to 1.1 sizes out on the ease-out curve, 2.5 … 5 px dots shrinking by 0.3, opaque
// until 0.3 and then fading. None before the start and at the end.
[[nodiscard]] std::vector<BurstParticle> burstParticles(qreal t, const std::vector<qreal> &directions,
                                                        qreal size);
// The particles' colour: `t` eased of the way from the base to #EF9A8A.
[[nodiscard]] QColor burstColor(const QColor &base, qreal t);
// How far from the middle a particle of a burst of `size` reaches, its own size included.
[[nodiscard]] qreal burstReach(qreal size);

// The burst painter's inputs. Its colour alone never repaints it.
struct BurstPaint {
    qreal value = 0;
    BurstDirections directions;
    qreal size = 0;
    QColor color;

    [[nodiscard]] bool shouldRepaint(const BurstPaint &previous) const;
};

} // namespace motion
