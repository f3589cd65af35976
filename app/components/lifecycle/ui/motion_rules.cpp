/*
 * Plays Qt animations and scrolls with one check of the reduced-motion switch. playOrSettle really
 * starts an animation and then, with motion off, pushes it to its end, while scrollSmoothlyTo asks
 * effectiveDuration first and creates no animation when that gives zero.
 */
#include "app/components/lifecycle/ui/motion_rules.h"

#include "toolkit/router/motion.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>

namespace lifecycle {

std::chrono::milliseconds effectiveDuration(std::chrono::milliseconds duration)
{
    return toolkit::motion::reducedMotion() ? std::chrono::milliseconds(0) : duration;
}

void playOrSettle(QVariantAnimation &animation)
{
    // Started even with motion off: stopping an animation that never ran would not emit
    // `finished`.
    animation.start();
    if (!toolkit::motion::reducedMotion())
        return;
    // The end of one pass: a looping animation ends where its last pass would.
    const int end = animation.totalDuration() >= 0 ? animation.totalDuration()
                                                   : animation.duration();
    animation.setCurrentTime(end);
    // A finite animation stops itself on reaching its total duration; an endless one has to be
    // stopped here.
    if (animation.state() != QAbstractAnimation::Stopped)
        animation.stop();
}

void playOrSettle(QVariantAnimation &animation, const theme::Motion &motion)
{
    animation.setDuration(int(motion.duration.count()));
    animation.setEasingCurve(motion.curve);
    playOrSettle(animation);
}

void scrollSmoothlyTo(QScrollBar &bar, int value, std::chrono::milliseconds duration, const QEasingCurve &curve)
{
    const auto length = effectiveDuration(duration);
    // A duration of zero or less jumps too, even with animations on.
    if (length.count() <= 0) {
        bar.setValue(value);
        return;
    }
    // With no start value set it runs from the bar's current value; the bar owns it in case it
    // goes first.
    auto *animation = new QPropertyAnimation(&bar, "value", &bar);
    animation->setDuration(int(length.count()));
    animation->setEasingCurve(curve);
    animation->setEndValue(value);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace lifecycle
