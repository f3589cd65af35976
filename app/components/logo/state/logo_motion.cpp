/*
 * Advances three independent motions by elapsed time: the pupils' easing, the blink and the
 * bounce. setPointer only moves targets, and startBlink and tap only set flags; positions, lid and
 * scale change in advance, which tick calls with the time since the last reading. The returned
 * frame says whether to repaint and whether a blink ended, while settle jumps to the end without
 * frames.
 */
#include "app/components/logo/state/logo_motion.h"

#include <QLineF>

#include <cmath>
#include <numbers>

namespace logo {

namespace {

constexpr qreal kPupilFalloff = 200; // px
constexpr qreal kBlinkClose = 0.08;  // s
constexpr qreal kBlinkHold = 0.04;
constexpr qreal kBlinkOpen = 0.12;
constexpr qreal kBounce = 0.5;
constexpr qreal kBounceAmount = 0.15;
// Closer than this a pupil is on its target.
constexpr qreal kSnap = 0.01;

// Moves `pupil` towards `target` by the frame's share of what is left; true when it moved.
bool approach(QPointF &pupil, QPointF target, qreal seconds)
{
    if (pupil == target)
        return false;
    // Depends on time, not on the number of frames: 1/60 s leaves 0.001^0.2, about 25 %, and two
    // frames of 1/120 s leave the same.
    const qreal share = 1 - std::pow(0.001, 12 * seconds);
    pupil += (target - pupil) * share;
    // Easing alone only comes ever closer; the snap ends the motion so that isMoving can turn
    // false.
    if (QLineF(pupil, target).length() < kSnap)
        pupil = target;
    return true;
}

} // namespace

QPointF pupilTarget(QPointF eyeCentre, QPointF pointer, qreal width)
{
    const QPointF towards = pointer - eyeCentre;
    const qreal distance = std::hypot(towards.x(), towards.y());
    // A pointer right on the eye has no direction, and the division below would be by zero.
    if (distance <= 0)
        return {};
    // With a width of 120 the limit is 3.6 px; a pointer 200 px away gives 3.6 * (1 - 1/e), about
    // 2.3 px.
    const qreal reach = kPupilReach * width * (1 - std::exp(-distance / kPupilFalloff));
    return towards / distance * reach;
}

std::chrono::milliseconds nextBlinkDelay(motion::RandomSource &random)
{
    return std::chrono::milliseconds(3000 + random.below(3000));
}

void LogoMotion::setPointer(std::optional<QPointF> pointer, const QRectF &box)
{
    if (!pointer) {
        // Only the targets go back to rest, so the pupils ease home instead of jumping.
        m_leftTarget = m_rightTarget = QPointF();
        return;
    }
    const auto centre = [&box](QPointF share) {
        return box.topLeft() + QPointF(share.x() * box.width(), share.y() * box.height());
    };
    m_leftTarget = pupilTarget(centre(kLeftEye), *pointer, box.width());
    m_rightTarget = pupilTarget(centre(kRightEye), *pointer, box.width());
}

LogoFrame LogoMotion::tick(std::int64_t nowMicros)
{
    const std::optional<std::int64_t> last = m_lastTick;
    m_lastTick = nowMicros;
    if (!last)
        return {};
    return advance(qreal(nowMicros - *last) / 1e6);
}

LogoFrame LogoMotion::advance(qreal seconds)
{
    LogoFrame frame;
    const bool leftMoved = approach(m_leftPupil, m_leftTarget, seconds);
    const bool rightMoved = approach(m_rightPupil, m_rightTarget, seconds);
    frame.changed = leftMoved || rightMoved;

    if (m_blinking) {
        frame.changed = true;
        // A frame works on one phase and carries no spare time into the next. At 60 frames a
        // second that is 5 frames closing, 3 holding and 8 opening, about 0.27 s in all.
        if (m_closing) {
            m_lid = std::min(1.0, m_lid + seconds / kBlinkClose);
            if (m_lid >= 1) {
                m_closing = false;
                m_holdLeft = kBlinkHold;
            }
        } else if (m_holdLeft > 0) {
            m_holdLeft = std::max(0.0, m_holdLeft - seconds);
        } else {
            m_lid = std::max(0.0, m_lid - seconds / kBlinkOpen);
            if (m_lid <= 0) {
                m_blinking = false;
                frame.blinkEnded = true;
            }
        }
    }

    if (m_bouncing) {
        frame.changed = true;
        m_bounceTime += seconds;
        if (m_bounceTime >= kBounce) {
            m_bouncing = false;
            m_scaleX = m_scaleY = 1;
        } else {
            const qreal t = m_bounceTime / kBounce;
            // A fading half sine: at t = 0.25 it is 0.707 * 0.368 * 0.15, about 0.039, so the logo
            // is 1.039 wide and 0.961 high.
            const qreal s = std::sin(std::numbers::pi * t) * std::exp(-4 * t) * kBounceAmount;
            m_scaleX = 1 + s;
            m_scaleY = 1 - s;
        }
    }
    return frame;
}

bool LogoMotion::startBlink()
{
    if (m_blinking)
        return false;
    // The lid needs no reset: it is 0 whenever no blink runs.
    m_blinking = true;
    m_closing = true;
    m_holdLeft = 0;
    return true;
}

LogoMotion::TapResult LogoMotion::tap()
{
    // A tap during a bounce is dropped whole and starts no blink either.
    if (m_bouncing)
        return {};
    m_bouncing = true;
    m_bounceTime = 0;
    return {true, startBlink()};
}

void LogoMotion::settle()
{
    m_leftPupil = m_leftTarget;
    m_rightPupil = m_rightTarget;
    m_lid = 0;
    // A blink cut short here is never reported through blinkEnded, so the next one has to be
    // scheduled by whoever calls this.
    m_blinking = m_closing = false;
    m_holdLeft = 0;
    m_bouncing = false;
    m_bounceTime = 0;
    m_scaleX = m_scaleY = 1;
}

bool LogoMotion::isMoving() const
{
    return m_leftPupil != m_leftTarget || m_rightPupil != m_rightTarget || m_blinking || m_bouncing;
}

} // namespace logo
