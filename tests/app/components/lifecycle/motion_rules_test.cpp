/*
 * Checks that the motion helpers obey the reduced-motion switch, which ReducedMotionScope sets for
 * the length of a test or loop pass. With motion reduced, a fade jumps to its end value and still
 * emits finished, durations become zero and scrolling lands at once; otherwise they run over time.
 */
#include "app/components/lifecycle/ui/motion_rules.h"

#include "toolkit/router/motion.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(MotionRules, WithAnimationsOffAFadeShowsItsEndStateAtOnce)
{
    toolkit::motion::ReducedMotionScope off(true);
    QVariantAnimation fade;
    fade.setStartValue(0.0);
    fade.setEndValue(1.0);
    fade.setDuration(300);
    QSignalSpy finished(&fade, &QAbstractAnimation::finished);
    lifecycle::playOrSettle(fade);
    EXPECT_DOUBLE_EQ(fade.currentValue().toDouble(), 1.0);
    EXPECT_EQ(fade.state(), QAbstractAnimation::Stopped);
    // Code that waits for finished depends on this signal even when nothing was played.
    EXPECT_EQ(finished.count(), 1);
}

TEST(MotionRules, WithAnimationsOnTheFadePlays)
{
    toolkit::motion::ReducedMotionScope on(false);
    QVariantAnimation fade;
    fade.setStartValue(0.0);
    fade.setEndValue(1.0);
    fade.setDuration(300);
    lifecycle::playOrSettle(fade);
    EXPECT_EQ(fade.state(), QAbstractAnimation::Running);
    EXPECT_LT(fade.currentValue().toDouble(), 1.0);
}

TEST(MotionRules, DurationsAndScrollingUnderTheSwitch)
{
    for (const bool reduced : {true, false}) {
        toolkit::motion::ReducedMotionScope scope(reduced);
        EXPECT_EQ(lifecycle::effectiveDuration(250ms), reduced ? 0ms : 250ms);
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 1000);
        lifecycle::scrollSmoothlyTo(bar, 600, 200ms);
        // The value is read right after the call, with no event loop in between. The bar starts at
        // 0, so an animated scroll cannot have reached 600 yet, while a jump has.
        EXPECT_EQ(bar.value() == 600, reduced) << "jumps only when animations are off";
    }
}

} // namespace
