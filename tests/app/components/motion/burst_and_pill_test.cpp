// The completion burst (seeded directions, its painter's repaint rule) and the progress pill's
// celebration on a shown pill.

#include "app/components/motion/state/burst_rules.h"
#include "app/components/theme/state/tokens.h"
#include "app/components/motion/ui/completion_burst.h"
#include "app/components/motion/ui/progress_pill.h"

#include "tests/support/event_loop.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Runs three rounds of events rather than one, so that work queued while one round is being
// handled can still run before the caller looks. It does not advance the fake clock, so delays
// held on that clock stay pending.
void passFrame()
{
    for (int i = 0; i < 3; ++i)
        testing_support::processEvents();
}

TEST(BurstRules, EightDirectionsAnEighthOfATurnApartFromASeededOffset)
{
    // Two sources with one seed: b replays what a gives first. Drawing from a again below uses the
    // state left by its first draw, so that burst must differ.
    motion::RandomSource a(7);
    motion::RandomSource b(7);
    const motion::BurstDirections first = motion::burstDirections(a);
    const motion::BurstDirections replay = motion::burstDirections(b);
    ASSERT_EQ(first->size(), 8u);
    EXPECT_EQ(*first, *replay) << "the same seed gives the same burst";
    const motion::BurstDirections next = motion::burstDirections(a);
    EXPECT_NE((*first)[0], (*next)[0]) << "every burst picks new directions";
    const qreal eighth = std::numbers::pi / 4;
    // The first remainder brings the difference into half a turn either way, the second measures
    // how far it is from a multiple of an eighth. Direction 6 lies 3π/2 past the first, wraps to
    // -π/2, which is minus two eighths, and leaves 0.
    for (std::size_t i = 1; i < first->size(); ++i) {
        const qreal gap = std::remainder((*first)[i] - (*first)[0], 2 * std::numbers::pi);
        EXPECT_NEAR(std::remainder(gap, eighth), 0, 1e-9) << i;
    }
}

// Progress runs over the open range between 0 and 1: both ends give an empty list, and so does an
// empty list of angles.
TEST(BurstRules, DotsFlyFromAThirdToBeyondTheBoxAndFadeAfterThreeTenths)
{
    motion::RandomSource random(3);
    const motion::BurstDirections directions = motion::burstDirections(random);
    EXPECT_TRUE(motion::burstParticles(0, *directions, 20).empty()) << "before it starts";
    EXPECT_TRUE(motion::burstParticles(1, *directions, 20).empty()) << "once it has ended";
    EXPECT_TRUE(motion::burstParticles(0.5, {}, 20).empty()) << "without angles";
    // The distance follows this ease-out while fade and shrinking follow plain progress, so the
    // expected distance below goes through the curve first.
    const QEasingCurve out = theme::cubicCurve(0, 0, 0.58, 1);
    struct Case {
        qreal t;
        qreal size;
        qreal radius;
        qreal opacity;
    };
    // The radius loses 0.3 of its start over the run: 1 - 0.3 × 0.65 = 0.805 at 0.65. The fade is
    // linear over the last 0.7, so at 0.5 the opacity is 1 - 0.2 / 0.7, about 0.71.
    const Case cases[] = {
        {0.3, 20, 2.5 * 0.91, 1},          // opaque until 0.3; 20 px gives the smallest dot
        {0.65, 20, 2.5 * 0.805, 0.5},      // half faded
        {0.5, 80, 5 * 0.85, 1 - 0.2 / 0.7}, // a large burst's dots stop at 5 px
    };
    for (const Case &c : cases) {
        const auto particles = motion::burstParticles(c.t, *directions, c.size);
        ASSERT_EQ(particles.size(), 8u);
        for (const motion::BurstParticle &p : particles) {
            // The distance from the origin does not depend on the angle, so one expected value
            // serves all eight dots. For a 20 px box it grows from 7 px towards 22 px.
            EXPECT_NEAR(std::hypot(p.centre.x(), p.centre.y()), c.size * (0.35 + 0.75 * out.valueForProgress(c.t)), 1e-6);
            EXPECT_NEAR(p.radius, c.radius, 1e-9) << c.t;
            EXPECT_NEAR(p.opacity, c.opacity, 1e-9) << c.t;
        }
    }
    const QColor warmed = motion::burstColor(QColor(0x00, 0x00, 0x00), 1);
    EXPECT_EQ(warmed.rgb(), QColor(0xEF, 0x9A, 0x8A).rgb()) << "all the way to the warm tip";
}

TEST(BurstRules, PainterRepaintsOnItsValueListAndSizeButNotItsColour)
{
    motion::RandomSource random(1);
    const motion::BurstDirections list = motion::burstDirections(random);
    // Holds the same angles in a new allocation, which lets the check below tell comparison by
    // identity from comparison by content.
    const auto equalCopy = std::make_shared<const std::vector<qreal>>(*list);
    const motion::BurstPaint base{0.5, list, 80, QColor(Qt::red)};
    // Applies one change to a copy of the base and asks the new paint about the old one, so each
    // expectation depends on a single input.
    auto changed = [&](auto change) {
        motion::BurstPaint next = base;
        change(next);
        return next.shouldRepaint(base);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(changed([](auto &) {})) << "equal inputs";
    EXPECT_FALSE(changed([](auto &p) { p.color = Qt::blue; })) << "colour only";
    EXPECT_TRUE(changed([](auto &p) { p.value = 0.6; }));
    // NaN compares unequal to everything, itself included, so a changed value that is NaN must
    // still count as a change.
    EXPECT_TRUE(changed([nan](auto &p) { p.value = nan; })) << "NaN";
    EXPECT_TRUE(changed([&](auto &p) { p.directions = equalCopy; })) << "a list built anew";
    EXPECT_TRUE(changed([](auto &p) { p.size = 60; }));
}

// Shows a pill at 4 of 5 in a real window, one step short of completion. The pill has to be on
// screen before a test moves it, because a burst on a hidden pill does not start.
class PillTest : public ::testing::Test {
protected:
    PillTest()
    {
        window.resize(300, 120);
        auto *layout = new QVBoxLayout(&window);
        pill = new motion::ProgressPill(4, 5);
        layout->addWidget(pill, 0, Qt::AlignCenter);
        // A fixed seed keeps the burst's directions the same from run to run.
        pill->burst()->setRandomSource(motion::RandomSource(3));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Sets the counts and lets the frame pass in which a due burst starts. The result is the
    // running total of bursts, so a step without a celebration returns the same number as the step
    // before.
    int step(int done, int total)
    {
        pill->setInputs(done, total);
        passFrame();
        return pill->burst()->burstsStarted();
    }

    // Declared ahead of the window so that motion is enabled and the clock is fake before any
    // widget exists, and both outlast the widgets. The pill is a child of the window through its
    // layout and is deleted with it.
    toolkit::motion::ReducedMotionScope motionOn{false};
    toolkit::time::FakeTime time;
    QWidget window;
    motion::ProgressPill *pill = nullptr;
};

TEST_F(PillTest, BurstsOnceOnTheStepIntoCompletionAndAgainAfterANewItem)
{
    EXPECT_EQ(pill->text(), QStringLiteral("4 of 5"));
    pill->setInputs(5, 5);
    EXPECT_EQ(pill->burst()->burstsStarted(), 0) << "waits for the frame";
    passFrame();
    EXPECT_EQ(pill->burst()->burstsStarted(), 1);
    EXPECT_TRUE(pill->burst()->isBursting());
    ASSERT_NE(pill->burst()->layer(), nullptr);
    EXPECT_TRUE(pill->burst()->layer()->isVisible());
    EXPECT_TRUE(pill->burst()->layer()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(step(5, 5), 1) << "staying complete";
    // Going to 5 of 6 makes the pill incomplete again, which is what allows 6 of 6 to burst a
    // second time.
    EXPECT_EQ(step(5, 6), 1) << "a new item";
    EXPECT_DOUBLE_EQ(pill->fraction(), 5.0 / 6);
    EXPECT_EQ(step(6, 6), 2);
    // Jumps the run to 450 ms instead of waiting for it. The layer must be hidden as a direct
    // result, since no events are processed before the check.
    pill->burst()->controller()->setCurrentTime(450);
    EXPECT_FALSE(pill->burst()->layer()->isVisible()) << "the layer goes after the burst";
}

TEST_F(PillTest, NothingToDoAndOverfullCountsGiveNoBurstUnlessReachedFromBelow)
{
    EXPECT_EQ(step(0, 0), 0);
    EXPECT_EQ(pill->text(), QStringLiteral("0 of 0"));
    EXPECT_EQ(pill->fraction(), 0);
    // 0 of 0 has a fraction of 0 and so counts as incomplete; 7 of 5 is capped at 1. That is a
    // step into completion, while 7 of 5 to 5 of 5 goes from complete to complete.
    EXPECT_EQ(step(7, 5), 1) << "from 0 of 0 (incomplete) to beyond complete";
    EXPECT_EQ(pill->fraction(), 1);
    EXPECT_EQ(step(5, 5), 1);
}

TEST_F(PillTest, FirstShownCompleteNeverCelebratesAndAHiddenOrStillBurstDoesNothing)
{
    // Complete from construction on, so setting the same counts again is no step into completion.
    motion::ProgressPill complete(5, 5);
    complete.setInputs(5, 5);
    passFrame();
    EXPECT_EQ(complete.burst()->burstsStarted(), 0);

    pill->hide();
    pill->burst()->start();
    EXPECT_EQ(pill->burst()->burstsStarted(), 0) << "not shown";
    // Shown again so that the next step, from 4 of 5 to 5 of 5, would burst if animations were on.
    pill->show();
    {
        toolkit::motion::ReducedMotionScope off(true);
        EXPECT_EQ(step(5, 5), 0) << "animations off";
        EXPECT_FALSE(pill->burst()->isBursting());
    }
}

// All three texts have the same number of characters, so a change in width could only come from
// figures of different widths.
TEST_F(PillTest, TheCountKeepsItsWidthWhileItsFiguresChange)
{
    pill->setInputs(1, 5);
    const int narrow = pill->sizeHint().width();
    pill->setInputs(4, 5);
    EXPECT_EQ(pill->sizeHint().width(), narrow);
    pill->setInputs(0, 8);
    EXPECT_EQ(pill->sizeHint().width(), narrow);
}

TEST_F(PillTest, BurstLayerRepaintsOnlyForTheInputsThatChangeThePicture)
{
    step(5, 5);
    motion::BurstLayer *layer = pill->burst()->layer();
    ASSERT_NE(layer, nullptr);
    // Lets paints still due from the start of the burst happen before the count is read.
    passFrame();
    const int paints = layer->paintCount();
    // The layer is handed this very list both times, because a list built anew would itself cause
    // a repaint and hide the effect of the colour.
    const motion::BurstDirections list = pill->burst()->directions();
    layer->setPaint({0.25, list, 80, QColor(Qt::red)});
    passFrame();
    const int afterMove = layer->paintCount();
    EXPECT_GT(afterMove, paints);
    layer->setPaint({0.25, list, 80, QColor(Qt::blue)});
    passFrame();
    EXPECT_EQ(layer->paintCount(), afterMove) << "colour alone";
}

} // namespace
