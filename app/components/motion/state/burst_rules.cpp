/*
 * Works out a particle burst as functions of progress, size and a fixed set of directions.
 * burstDirections is the only step that uses chance and is meant to run once per burst; the dots
 * and their colour then follow from the progress alone, so the same progress gives the same frame.
 */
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
    // One random number turns the whole ring, so the particles stay evenly spaced at 45 degrees.
    // The fmod brings angles past a full turn back: an offset of 350 degrees puts the second
    // particle at 35.
    const qreal offset = random.unit() * turn;
    auto directions = std::make_shared<std::vector<qreal>>();
    directions->reserve(kBurstParticles);
    for (int i = 0; i < kBurstParticles; ++i)
        directions->push_back(std::fmod(offset + turn * i / kBurstParticles, turn));
    return directions;
}

std::vector<BurstParticle> burstParticles(qreal t, const std::vector<qreal> &directions, qreal size)
{
    std::vector<BurstParticle> particles;
    // Nothing before the burst starts and once it has ended.
    if (!(t > 0) || !(t < 1) || directions.empty())
        return particles;
    static const QEasingCurve out = easeOut();
    const qreal e = out.valueForProgress(t);
    // For a size of 20 the dots start 7 px from the middle and end at 22 px.
    const qreal reach = size * (0.35 + 0.75 * e);
    // The radius before shrinking is 2.5 up to size 20, 3.75 at 30 and 5 from 40 on.
    const qreal radius = std::clamp(size / 20 * 2.5, 2.5, 5.0) * (1 - 0.3 * t);
    // Opaque until 0.3, then fading out.
    const qreal opacity = std::clamp(1 - (t - 0.3) / 0.7, 0.0, 1.0);
    particles.reserve(directions.size());
    for (const qreal angle : directions)
        particles.push_back({QPointF(std::cos(angle), std::sin(angle)) * reach, radius, opacity});
    return particles;
}

QColor burstColor(const QColor &base, qreal t)
{
    static const QEasingCurve out = easeOut();
    const qreal e = out.valueForProgress(std::clamp(t, 0.0, 1.0));
    const QColor tip(0xEF, 0x9A, 0x8A);
    // The alpha stays that of the base; the fade is carried by each particle's opacity.
    return QColor::fromRgbF(float(base.redF() + (tip.redF() - base.redF()) * e),
                            float(base.greenF() + (tip.greenF() - base.greenF()) * e),
                            float(base.blueF() + (tip.blueF() - base.blueF()) * e), base.alphaF());
}

qreal burstReach(qreal size)
{
    // Takes the farthest distance with the unshrunk radius, so it is an upper bound: 24.5 for a
    // size of 20, where the last dots reach about 23.75.
    return size * 1.1 + std::clamp(size / 20 * 2.5, 2.5, 5.0);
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
