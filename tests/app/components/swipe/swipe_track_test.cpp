// The offset rules of a pulled row: which way it may move, the rubber band, the threshold
// crossings and the armed look.

#include "app/components/swipe/state/swipe_track.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using swipe::SwipeSide;
using swipe::SwipeTrack;

TEST(SwipeTrack, RubberBandHoldsTheRowNear120)
{
    SwipeTrack track(true, true);
    track.start();
    track.update(220);
    EXPECT_DOUBLE_EQ(track.offset(), 140); // 120 + 100 × 0.2
    for (int i = 0; i < 40; ++i)
        track.update(4);
    EXPECT_NEAR(track.offset(), 121, 0.01);

    // The same to the left.
    track.start();
    track.update(-220);
    EXPECT_DOUBLE_EQ(track.offset(), -140);
}

TEST(SwipeTrack, MovesOnlyTowardsASideWithAnAction)
{
    struct Case {
        const char *name;
        bool hasStart;
        bool hasEnd;
        qreal pull;
        qreal offset;
    };
    const Case cases[] = {
        {"habit row pulled right", true, false, 50, 50},
        {"habit row pulled left", true, false, -50, 0},
        {"end only pulled right", false, true, 50, 0},
        {"end only pulled left", false, true, -50, -50},
        {"no actions", false, false, 50, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SwipeTrack track(c.hasStart, c.hasEnd);
        track.start();
        track.update(c.pull);
        EXPECT_DOUBLE_EQ(track.offset(), c.offset);
    }

    // Back across zero towards the side without an action stops at rest.
    SwipeTrack habit(true, false);
    habit.start();
    habit.update(30);
    habit.update(-60);
    EXPECT_DOUBLE_EQ(habit.offset(), 0);
}

TEST(SwipeTrack, CrossingsAndTheReleasedSide)
{
    SwipeTrack track(true, true);
    track.start();
    EXPECT_FALSE(track.update(79));
    EXPECT_TRUE(track.update(1)); // 80: crossed
    EXPECT_FALSE(track.update(10)); // still past: no new crossing
    EXPECT_FALSE(track.update(-20)); // 70: back under, silently
    EXPECT_FALSE(track.isPastThreshold());
    EXPECT_TRUE(track.update(15)); // 85: crossed again
    EXPECT_EQ(track.end(), SwipeSide::start);
    EXPECT_DOUBLE_EQ(track.offset(), 0);
    EXPECT_FALSE(track.isPastThreshold());

    struct Case {
        qreal pull;
        SwipeSide side;
    };
    for (const Case &c : {Case{80, SwipeSide::start}, Case{79, SwipeSide::none}, Case{-80, SwipeSide::end},
                          Case{-79.5, SwipeSide::none}}) {
        SCOPED_TRACE(c.pull);
        track.start();
        track.update(c.pull);
        EXPECT_EQ(track.end(), c.side);
    }

    // A delta the toolkit could not give counts as none.
    track.start();
    track.update(30);
    track.update(std::numeric_limits<qreal>::quiet_NaN());
    EXPECT_DOUBLE_EQ(track.offset(), 30);
}

TEST(SwipeTrack, ContentArmsPastHalfTheTriggerDistance)
{
    struct Case {
        SwipeSide side;
        qreal offset;
        qreal scale;
    };
    const Case cases[] = {
        {SwipeSide::start, 40, 1.0}, {SwipeSide::start, 41, 1.2}, {SwipeSide::start, -60, 1.0},
        {SwipeSide::end, -40, 1.0},  {SwipeSide::end, -41, 1.2},  {SwipeSide::end, 60, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_DOUBLE_EQ(swipe::armedScale(c.side, c.offset), c.scale);
    }
}

} // namespace
