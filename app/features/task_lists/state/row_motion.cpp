/*
 * Works out how a row looks at a given moment from tweens that store where and when they started.
 * The enter, set and start methods only set up tweens; frame() reads them through their curves,
 * and isMoving() tells whether one is still running or waiting. No timer runs here: the caller
 * passes times of one clock and decides when the burst and the exit follow a completion. Progress
 * stays linear and is eased only when read, so a tween can turn round midway without a jump.
 */
#include "app/features/task_lists/state/row_motion.h"

#include "app/components/motion/state/curves.h"
#include "app/components/motion/state/entrance_rules.h"
#include "app/components/theme/state/tokens.h"

#include <QEasingCurve>

#include <algorithm>

namespace task_lists {

namespace {

Micros micros(std::chrono::milliseconds ms)
{
    return Micros(ms.count()) * 1000;
}

const QEasingCurve &entranceCurve()
{
    static const QEasingCurve curve = motion::easeOutCubic();
    return curve;
}

const QEasingCurve &checkCurve()
{
    // The last control value lies above 1, which carries the check mark past its full length
    // before it settles.
    static const QEasingCurve curve = theme::cubicCurve(0.175, 0.885, 0.32, 1.275);
    return curve;
}

const QEasingCurve &exitHeightCurve()
{
    static const QEasingCurve curve = theme::cubicCurve(0.645, 0.045, 0.355, 1.0);
    return curve;
}

const QEasingCurve &easeOutCurve()
{
    static const QEasingCurve curve = motion::easeOut();
    return curve;
}

} // namespace

// ---- Tween ------------------------------------------------------------------------------

qreal Tween::progress(Micros now) const
{
    if (m_direction == 0 || now < m_start)
        return m_from;
    // Answers a zero duration before the division below.
    if (m_duration <= 0)
        return m_direction > 0 ? 1.0 : 0.0;
    const qreal moved = qreal(now - m_start) / qreal(m_duration);
    // The duration is for the whole way from 0 to 1, so a shorter way takes less time: a 120 ms
    // tween turned back at 0.4 reaches 0 after 48 ms.
    return std::clamp(m_from + m_direction * moved, 0.0, 1.0);
}

bool Tween::isMoving(Micros now) const
{
    if (m_direction == 0)
        return false;
    // Waiting out a delay counts as moving; a caller that stops drawing on false would otherwise
    // miss the start.
    if (now < m_start)
        return true;
    const qreal p = progress(now);
    return m_direction > 0 ? p < 1.0 : p > 0.0;
}

void Tween::run(Micros now, bool forward, std::chrono::milliseconds duration,
                std::chrono::milliseconds delay)
{
    // Must come first, as progress() still needs the old start, duration and direction. The value
    // read here is held through the delay.
    m_from = progress(now);
    m_start = now + micros(delay);
    m_duration = micros(duration);
    m_direction = forward ? 1 : -1;
}

void Tween::setAt(qreal progress)
{
    m_from = std::clamp(progress, 0.0, 1.0);
    m_direction = 0;
}

// The stages meet at their edges: 0.2 gives 1.05, 0.4 gives 1.1 and 0.7 gives 0.95. Both ends give
// 1, so a resting checkbox has its normal size whether checked or not.
qreal popScale(qreal t)
{
    if (t <= 0 || t >= 1)
        return 1.0;
    if (t < 0.4)
        return 1.0 + 0.1 * (t / 0.4);
    if (t < 0.7)
        return 1.1 - 0.15 * ((t - 0.4) / 0.3);
    return 0.95 + 0.05 * ((t - 0.7) / 0.3);
}

// Both 0.25 and 0.75 give 0.5, and the ends give 0, so a finished flash leaves no tint.
qreal flashTint(qreal t)
{
    if (t <= 0 || t >= 1)
        return 0;
    return t < 0.5 ? t * 2 : (1 - t) * 2;
}

// ---- RowMotion --------------------------------------------------------------------------

namespace {

std::chrono::milliseconds orNone(bool animate, std::chrono::milliseconds duration)
{
    return animate ? duration : std::chrono::milliseconds(0);
}

} // namespace

void RowMotion::enter(Micros now, int position, bool animate, std::optional<std::chrono::milliseconds> delay)
{
    if (!animate) {
        entrance.setAt(1);
        stagger.setAt(1);
        return;
    }
    // run() starts from the current progress, so without this reset a row that enters again would
    // already stand at its end.
    entrance.setAt(0);
    if (delay) {
        entrance.run(now, true, kEntranceDuration, *delay);
        stagger.setAt(1);
        return;
    }
    // Place 4 waits 100 ms; places from 10 on all wait 250 ms, and a negative one does not wait.
    entrance.run(now, true, kEntranceDuration,
                 kEntranceStep * std::clamp(position, 0, kEntranceMaxSteps));
    const std::optional<std::chrono::milliseconds> wait = motion::staggerDelay(position);
    if (!wait) {
        stagger.setAt(1);
    } else {
        stagger.setAt(0);
        stagger.run(now, true, motion::kStaggerDuration, *wait);
    }
}

void RowMotion::setChecked(Micros now, bool value, bool animate)
{
    // An unchanged state leaves tweens that are under way alone.
    if (checked == value)
        return;
    checked = value;
    if (!animate) {
        fill.setAt(value ? 1 : 0);
        check.setAt(value ? 1 : 0);
        pop.setAt(value ? 1 : 0);
        return;
    }
    if (value) {
        // Checking is staged: the fill starts at once, the check after 40 ms and the pop after 80
        // ms. Unchecking starts the pop and the check at once and holds the fill back 50 ms, so
        // the mark begins to go before the disc does.
        fill.run(now, true, kFillDuration);
        check.run(now, true, kCheckDuration, kCheckDelay);
        pop.run(now, true, kPopDuration, kCheckDelay * 2);
    } else {
        pop.run(now, false, kPopDuration);
        check.run(now, false, kCheckDuration);
        fill.run(now, false, kFillDuration, kUncheckFillDelay);
    }
}

// The flag is set even without motion; the strike and flash tweens then stay as they are.
void RowMotion::startCompleting(Micros now, bool animate)
{
    completing = true;
    if (!animate)
        return;
    strike.setAt(0);
    strike.run(now, true, kStrikeDuration);
    flash.setAt(0);
    flash.run(now, true, kFlashDuration);
}

void RowMotion::startBurst(Micros now, std::shared_ptr<const std::vector<qreal>> directions)
{
    burstDirections = std::move(directions);
    burst.setAt(0);
    burst.run(now, true, kBurstDuration);
}

void RowMotion::startExit(Micros now, bool animate)
{
    // Without motion the exit still runs, with no duration, so from `now` on it reads as finished
    // and the row's height factor is 0.
    exit.run(now, true, orNone(animate, kExitDuration));
}

RowFrame RowMotion::frame(Micros now, qreal rowHeight) const
{
    RowFrame f;
    const qreal e = entranceCurve().valueForProgress(entrance.progress(now));
    const motion::EntranceFrame s =
        motion::staggeredEntranceAt(motion::entranceSpring(stagger.progress(now)));
    // The row's own entrance and the list's stagger combine: opacities multiply and offsets add. A
    // 50 px row starts 4 px low from its own part alone.
    f.opacity = e * s.opacity;
    f.dy = 0.08 * rowHeight * (1 - e) + s.dy;
    const qreal x = exit.progress(now);
    if (x > 0) {
        f.heightFactor = heightFactor(now);
        // The fade is over at 70 % of the exit, 126 of its 180 ms, so the row is invisible before
        // its height has closed.
        f.opacity *= 1 - easeOutCurve().valueForProgress(std::min(1.0, x / 0.7));
    }
    f.fill = easeOutCurve().valueForProgress(fill.progress(now));
    f.check = checkCurve().valueForProgress(check.progress(now));
    f.pop = popScale(pop.progress(now));
    f.strike = strike.progress(now);
    f.tint = flashTint(flash.progress(now));
    f.burst = burst.progress(now);
    f.reveal = reveal.progress(now);
    return f;
}

// frame() uses this as well, so layout and painting agree on the height.
qreal RowMotion::heightFactor(Micros now) const
{
    const qreal x = exit.progress(now);
    return x > 0 ? 1 - exitHeightCurve().valueForProgress(x) : 1;
}

// A tween added to RowMotion has to be listed here too, or its motion goes unnoticed.
bool RowMotion::isMoving(Micros now) const
{
    for (const Tween *t : {&entrance, &stagger, &fill, &check, &pop, &strike, &flash, &exit, &burst, &reveal})
        if (t->isMoving(now))
            return true;
    return false;
}

} // namespace task_lists
