/*
 * Keeps a drag's offset between start() and end(): update() adds and limits each delta, and end()
 * turns the final offset into a side and resets the track.
 */
#include "app/components/swipe/state/swipe_track.h"

#include <cmath>

namespace swipe {

SwipeTrack::SwipeTrack(bool hasStart, bool hasEnd, qreal triggerDistance)
    : m_trigger(triggerDistance), m_hasStart(hasStart), m_hasEnd(hasEnd)
{
}

void SwipeTrack::setActions(bool hasStart, bool hasEnd)
{
    m_hasStart = hasStart;
    m_hasEnd = hasEnd;
}

void SwipeTrack::start()
{
    m_offset = 0;
    m_pastThreshold = false;
}

bool SwipeTrack::update(qreal delta)
{
    if (!std::isfinite(delta))
        delta = 0;
    m_offset += delta;
    // Clamped before the rubber band: at 10 with no end action, a delta of -30 gives 0, not -20.
    if ((m_offset > 0 && !m_hasStart) || (m_offset < 0 && !m_hasEnd))
        m_offset = 0;
    // Applied to the accumulated offset on every update, so the row settles near 120 + d/4.
    const qreal magnitude = std::abs(m_offset);
    if (magnitude > kRubberBandFrom)
        m_offset = std::copysign((magnitude - kRubberBandFrom) * kRubberBandFactor + kRubberBandFrom,
                                 m_offset);
    const bool past = std::abs(m_offset) >= m_trigger;
    // With a trigger of 80, the offsets 70, 85, 90, 75, 82 report a crossing at 85 and again at
    // 82.
    const bool crossed = past && !m_pastThreshold;
    m_pastThreshold = past;
    return crossed;
}

SwipeSide SwipeTrack::end()
{
    SwipeSide side = SwipeSide::none;
    if (std::abs(m_offset) >= m_trigger)
        side = m_offset > 0 ? SwipeSide::start : SwipeSide::end;
    m_offset = 0;
    m_pastThreshold = false;
    return side;
}

qreal armedScale(SwipeSide side, qreal offset)
{
    // Exactly 40 is not armed yet, and the offset's sign must match the side.
    if (side == SwipeSide::start && offset > SwipeTrack::kArmedFrom)
        return SwipeTrack::kArmedScale;
    if (side == SwipeSide::end && offset < -SwipeTrack::kArmedFrom)
        return SwipeTrack::kArmedScale;
    return 1.0;
}

} // namespace swipe
