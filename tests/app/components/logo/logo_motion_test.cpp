// The animated logo's motion as plain state: pupil targets, easing, blink and bounce.

#include "app/components/logo/state/logo_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using logo::LogoMotion;

// Distance of a pupil offset from rest, in pixels.
qreal length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// Sweeps distances and directions around one eye. The limit must hold even at 1e9 px, where the
// pull is practically the full 3.6 px.
TEST(LogoMotion, PupilTargetsStayWithinTheirReachAndAtRestOnTheEye)
{
    const qreal width = 120;
    const QPointF eye(45, 62);
    for (const qreal distance : {0.5, 10.0, 200.0, 5000.0, 1e9}) {
        // Sixteen directions, 22.5 degrees apart. The dot product below is positive only when the
        // target lies on the pointer's side of the eye.
        for (int k = 0; k < 16; ++k) {
            const qreal angle = 2 * std::numbers::pi * k / 16;
            const QPointF pointer = eye + QPointF(std::cos(angle), std::sin(angle)) * distance;
            const QPointF target = logo::pupilTarget(eye, pointer, width);
            EXPECT_LE(length(target), 0.03 * width + 1e-9) << distance;
            // Towards the pointer.
            if (distance > 1)
                EXPECT_GT(target.x() * std::cos(angle) + target.y() * std::sin(angle), 0);
        }
    }
    // With the pointer exactly on the eye there is no direction to follow; the result must be zero
    // and not the NaN of a division by zero length.
    EXPECT_EQ(logo::pupilTarget(eye, eye, width), QPointF());
    // Farther pointers pull harder: 1 − e^(−d/200).
    EXPECT_NEAR(length(logo::pupilTarget(eye, eye + QPointF(200, 0), width)), 3.6 * (1 - std::exp(-1.0)), 1e-9);

    LogoMotion motion;
    const QRectF box(100, 50, 120, 120);
    // 0.375 and 0.518 of 120 are 45 and 62.16, so the pointer is at (145, 112.16), the left eye's
    // centre in a box that does not start at the origin.
    motion.setPointer(box.topLeft() + QPointF(0.375 * 120, 0.518 * 120), box);
    EXPECT_EQ(motion.leftTarget(), QPointF()) << "pointer on the left eye";
    EXPECT_GT(length(motion.rightTarget()), 0);
    motion.setPointer(std::nullopt, box);
    EXPECT_EQ(motion.rightTarget(), QPointF());
}

// Feeds frames about 16.7 ms apart and checks that the pupil never turns back or overshoots on the
// way.
TEST(LogoMotion, PupilsEaseTowardsTheirTargetsWithoutPassingThem)
{
    LogoMotion motion;
    const QRectF box(0, 0, 120, 120);
    motion.setPointer(QPointF(5000, 60), box);
    const QPointF target = motion.leftTarget();
    EXPECT_FALSE(motion.tick(1'000'000).changed) << "the first frame only records its time";
    qreal previous = 0;
    // Each frame closes about 75 % of the remaining gap, since 0.001^(12 · 0.016667) is about
    // 0.25. Thirty frames make half a second.
    for (int frame = 1; frame <= 30; ++frame) {
        EXPECT_TRUE(motion.isMoving() || motion.leftPupil() == target);
        (void)motion.tick(1'000'000 + frame * 16'667);
        const qreal now = motion.leftPupil().x();
        EXPECT_GE(now, previous);
        EXPECT_LE(now, target.x() + 1e-9);
        previous = now;
    }
    // 1 − 0.001^(12 dt) per frame: after half a second it is there.
    EXPECT_EQ(motion.leftPupil(), target);
    EXPECT_FALSE(motion.isMoving());
}

// Walks the phases in order: 0.08 s to close, a short hold, 0.12 s to open.
TEST(LogoMotion, ABlinkClosesHoldsAndOpens)
{
    LogoMotion motion;
    ASSERT_TRUE(motion.startBlink());
    EXPECT_FALSE(motion.startBlink()) << "one at a time";
    (void)motion.advance(0.04);
    EXPECT_NEAR(motion.lid(), 0.5, 1e-9);
    (void)motion.advance(0.04);
    EXPECT_EQ(motion.lid(), 1);
    EXPECT_FALSE(motion.isClosing());
    (void)motion.advance(0.03);
    EXPECT_EQ(motion.lid(), 1) << "held shut";
    (void)motion.advance(0.02);
    // The step that ends the hold does not start to open the eye: opening begins from fully shut,
    // and 0.06 s later the lid is at half.
    EXPECT_EQ(motion.lid(), 1);
    (void)motion.advance(0.06);
    EXPECT_NEAR(motion.lid(), 0.5, 1e-9);
    const logo::LogoFrame last = motion.advance(0.06);
    EXPECT_EQ(motion.lid(), 0);
    // The same frame that brings the lid to 0 reports the end of the blink.
    EXPECT_TRUE(last.blinkEnded);
    EXPECT_FALSE(motion.isBlinking());
}

// One tap starts a bounce and a blink together; a second tap during them starts neither.
TEST(LogoMotion, ATapSquashesAndStretchesForHalfASecond)
{
    LogoMotion motion;
    const LogoMotion::TapResult first = motion.tap();
    EXPECT_TRUE(first.bounced);
    EXPECT_TRUE(first.blinked);
    const LogoMotion::TapResult second = motion.tap();
    EXPECT_FALSE(second.bounced) << "a tap during the bounce";
    EXPECT_FALSE(second.blinked);
    (void)motion.advance(0.1);
    // 0.1 s of a 0.5 s bounce is a share of 0.2. Then s is 0.588 · 0.449 · 0.15, about 0.04: the
    // logo is 4 % wider and 4 % lower.
    const qreal t = 0.2;
    const qreal s = std::sin(std::numbers::pi * t) * std::exp(-4 * t) * 0.15;
    EXPECT_NEAR(motion.scaleX(), 1 + s, 1e-9);
    EXPECT_NEAR(motion.scaleY(), 1 - s, 1e-9);
    (void)motion.advance(0.4);
    EXPECT_FALSE(motion.isBouncing());
    // Exactly 1, so no trace of the damped wave stays in the scale.
    EXPECT_EQ(motion.scaleX(), 1);
    EXPECT_EQ(motion.scaleY(), 1);
    EXPECT_TRUE(motion.tap().bounced) << "a tap after the bounce ended";
}

} // namespace
