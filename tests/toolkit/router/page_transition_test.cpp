/*
 * Checks the timing and the curves as plain functions of a page kind and a progress from 0 to 1,
 * with no widget and no running clock. Durations come from one function and the look of a page at
 * a given progress from another. The two curves are checked on their own for fixed ends.
 */
#include "toolkit/router/page_transition.h"

#include <gtest/gtest.h>

using namespace toolkit::router;
using namespace std::chrono_literals;

namespace {

TEST(PageTransitionTest, DurationsPerKind)
{
    EXPECT_EQ(durationsOf(PageKind::instant).enter, 0ms);
    EXPECT_EQ(durationsOf(PageKind::instant).leave, 0ms);
    EXPECT_EQ(durationsOf(PageKind::detail).enter, 300ms);
    EXPECT_EQ(durationsOf(PageKind::detail).leave, 250ms);
}

TEST(PageTransitionTest, DetailFadesDuringFirstSixtyPercentAndSlidesUp)
{
    const TransitionFrame start = transitionFrame(PageKind::detail, 0.0);
    EXPECT_DOUBLE_EQ(start.opacity, 0.0);
    EXPECT_NEAR(start.yOffset, 0.12, 1e-9);

    const TransitionFrame early = transitionFrame(PageKind::detail, 0.3);
    EXPECT_GT(early.opacity, 0.5); // ease-out: more than half opaque at half the fade
    EXPECT_LT(early.opacity, 1.0);
    EXPECT_GT(early.yOffset, 0.0);
    EXPECT_LT(early.yOffset, 0.12);

    // The fade ends here, so rounding may leave the opacity a hair off 1 and a tolerance is
    // needed; 0.8 lies past the fade and must give exactly 1.
    EXPECT_NEAR(transitionFrame(PageKind::detail, 0.6).opacity, 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(transitionFrame(PageKind::detail, 0.8).opacity, 1.0);

    const TransitionFrame end = transitionFrame(PageKind::detail, 1.0);
    EXPECT_DOUBLE_EQ(end.opacity, 1.0);
    EXPECT_NEAR(end.yOffset, 0.0, 1e-9);
}

TEST(PageTransitionTest, InstantPagesNeverChangeLook)
{
    for (double p : {0.0, 0.5, 1.0}) {
        EXPECT_DOUBLE_EQ(transitionFrame(PageKind::instant, p).opacity, 1.0);
        EXPECT_DOUBLE_EQ(transitionFrame(PageKind::instant, p).yOffset, 0.0);
    }
}

TEST(PageTransitionTest, SpringStartsAtRestAndLandsOnOne)
{
    EXPECT_NEAR(springCurve(0.0), 0.0, 1e-9);
    EXPECT_NEAR(springCurve(1.0), 1.0, 1e-9);
    // Damped below critical: it passes its target a little and comes back.
    double highest = 0.0;
    // Samples in steps of 0.01, from springCurve(0.0) to springCurve(1.0), since the overshoot
    // lies somewhere between the two fixed ends.
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, springCurve(i / 100.0));
    EXPECT_GT(highest, 1.0);
    EXPECT_LT(highest, 1.1);
    EXPECT_NEAR(easeOutCurve(0.0), 0.0, 1e-9);
    EXPECT_NEAR(easeOutCurve(1.0), 1.0, 1e-9);
}

} // namespace
