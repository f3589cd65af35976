#include "app/components/motion/state/burst_rules.h"

#include "app/components/motion/state/curves.h"

#include "app/components/interaction/state/repaint_rule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace motion {

BurstDirections burstDirections(RandomSource &random)
{
    const qreal turn = 2 * std::numbers::pi;
    const qreal offset = random.unit() * turn;
    auto directions = std::make_shared<std::vector<qreal>>();
    directions->reserve(kBurstParticles);
    for (int i = 0; i < kBurstParticles; ++i)
        directions->push_back(std::fmod(offset + turn * i / kBurstParticles, turn));
    return directions;
}

std::vector<BurstParticle> burstParticles(qreal t, const std::vector<qreal> &directions, qreal size)
{
    static const QEasingCurve travel = easeOutCubic();
    const qreal clamped = std::clamp(t, 0.0, 1.0);
    // From a fifth of the way out to the edge, shrinking and fading over the second half.
    const qreal reach = size / 2 * (0.2 + 0.8 * travel.valueForProgress(clamped));
    const qreal radius = std::max(0.0, size * 0.04 * (1 - 0.6 * clamped));
    const qreal opacity = clamped < 0.5 ? 1.0 : std::max(0.0, 1 - (clamped - 0.5) * 2);
    std::vector<BurstParticle> particles;
    particles.reserve(directions.size());
    for (const qreal angle : directions)
        particles.push_back({QPointF(std::cos(angle), std::sin(angle)) * reach, radius, opacity});
    return particles;
}

bool BurstPaint::shouldRepaint(const BurstPaint &previous) const
{
    return interaction::RepaintRule()
        .number(previous.value, value)
        .identity(previous.directions, directions)
        .number(previous.size, size)
        .differs();
}

} // namespace motion
