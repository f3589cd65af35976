// The animated logo and the empty state on real widgets: the pointer read on the window, the
// ticker that runs only while something moves, taps, blinks on a seeded random source, the
// eyes painter's repaint rule and the empty state's parts.

#include "app/components/logo/ui/animated_logo.h"
#include "app/components/logo/ui/empty_state_entrance.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/logo/ui/logo_eyes_painter.h"
#include "app/components/logo/ui/pointer_tracker.h"
#include "app/components/theme/ui/text_label.h"

#include "tests/support/event_loop.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include "tests/support/release_log.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace std::chrono_literals;

// Shared fixture: a shown 600×400 window with one centred logo, a tracker on that window and a
// fake clock that moves only when a test advances it. Members are destroyed in reverse order, so
// the tracker goes first, then the window with the logo it owns, and the clock and the motion
// scope outlive both.
class LogoTest : public ::testing::Test {
protected:
    LogoTest()
    {
        window.resize(600, 400);
        auto *layout = new QVBoxLayout(&window);
        // Created without a parent; adding it to the layout makes the window its owner. The
        // removal tests can still delete it by hand, because a deleted QObject takes itself off
        // its parent's child list.
        logoView = new logo::AnimatedLogo;
        // A fixed seed makes the blink delays the same on each run. The tests still check ranges
        // and no exact delay.
        logoView->setRandomSource(motion::RandomSource(42));
        layout->addWidget(logoView, 0, Qt::AlignCenter);
        window.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and a
        // constructor cannot do that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        tracker = std::make_unique<logo::PointerTracker>(&window);
        logoView->setPointerSource(tracker.get());
    }
    // Moves the fake clock in frame-sized steps, so that the ticker sees a row of frames and not
    // one large jump. The span is rounded up to whole steps: 1000 ms becomes 63 steps, 1008 ms in
    // all.
    void runFor(std::chrono::milliseconds span)
    {
        for (auto passed = 0ms; passed < span; passed += 16ms)
            time.advance(16ms);
    }
    // Turns a position given as a share of the logo's 120 px side into window coordinates. A share
    // of (0.5, 0.5) lands 60 px right of and 60 px below the logo's top left corner.
    QPointF eyeCentre(QPointF share) const
    {
        return QPointF(logoView->mapTo(&window, QPoint(0, 0))) + QPointF(share.x() * 120, share.y() * 120);
    }

    // Keeps animations on whatever the machine's own setting is. A test that wants them off nests
    // a second scope inside its body.
    toolkit::motion::ReducedMotionScope motionOn{false};
    toolkit::time::FakeTime time;
    QWidget window;
    logo::AnimatedLogo *logoView = nullptr;
    std::unique_ptr<logo::PointerTracker> tracker;
};

// One pointer's visit in three stages: far away, on the left eye, then gone. Each stage runs a
// second of frames, so the pupils have time to settle before they are read.
TEST_F(LogoTest, PupilsFollowThePointerOnTheWindowWithinTheirReachAndTheTickerThenStops)
{
    // The next blink is already pending here, yet a waiting blink alone must not keep the ticker
    // running.
    EXPECT_FALSE(logoView->isTicking()) << "nothing moves yet";
    // Far to the right, over the window but not over the logo.
    QTest::mouseMove(window.windowHandle(), QPoint(590, 200));
    ASSERT_TRUE(tracker->position().has_value());
    EXPECT_TRUE(logoView->isTicking());
    // Ends at 1008 ms, well before the earliest possible blink at 3 s, so a blink cannot be what
    // the ticker check below sees.
    runFor(1000ms);
    const QPointF left = logoView->motion().leftPupil();
    const QPointF right = logoView->motion().rightPupil();
    EXPECT_GT(left.x(), 0);
    // The reach is 0.03 of the logo's side, 3.6 px here; the tiny addition only absorbs rounding.
    EXPECT_LE(std::hypot(left.x(), left.y()), 0.03 * 120 + 1e-9);
    EXPECT_LE(std::hypot(right.x(), right.y()), 0.03 * 120 + 1e-9);
    // Exact equality on purpose: the pupil must land on its target and not merely come near it,
    // since the ticker stops only when nothing is left to move.
    EXPECT_EQ(left, logoView->motion().leftTarget());
    EXPECT_FALSE(logoView->isTicking()) << "stops once the pupils are there";

    QTest::mouseMove(window.windowHandle(), eyeCentre(logo::kLeftEye).toPoint());
    runFor(1000ms);
    // toPoint() rounds the centre to whole pixels, so the pointer may be up to about 0.7 px off.
    // By the pull formula that gives 3.6 · (1 − e^(−0.7/200)), about 0.013 px, hence a small limit
    // instead of zero.
    EXPECT_LT(std::hypot(logoView->motion().leftPupil().x(), logoView->motion().leftPupil().y()), 0.05)
        << "on the eye centre it stays at rest";

    // The pointer leaves: back to rest.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window.windowHandle(), &leave);
    EXPECT_FALSE(tracker->position().has_value());
    runFor(1000ms);
    EXPECT_EQ(logoView->motion().rightPupil(), QPointF());
}

// Places the first tap 10 ms before the pending blink, so that a timer left running would fire
// during the tap's own blink and show up as a second count.
TEST_F(LogoTest, TwoQuickTapsGiveOneBounceAndTheTapsBlinkReplacesThePendingOne)
{
    ASSERT_TRUE(logoView->isBlinkPending());
    // Nothing is animating yet, so the next timer due on the fake clock is the blink. The value is
    // in microseconds.
    const std::int64_t firstBlinkIn = time.nextDueIn();
    EXPECT_GE(firstBlinkIn, 3'000'000);
    EXPECT_LT(firstBlinkIn, 6'000'000);

    // Tapped just before the pending blink is due.
    time.advance(std::chrono::microseconds(firstBlinkIn) - 10ms);
    EXPECT_EQ(logoView->blinkCount(), 0);
    QTest::mouseClick(logoView, Qt::LeftButton);
    // Now 40 ms past the moment the old blink was due, and still inside the bounce of half a
    // second, so the second click must not start another one.
    time.advance(50ms);
    QTest::mouseClick(logoView, Qt::LeftButton);
    EXPECT_EQ(logoView->bounceCount(), 1);
    EXPECT_EQ(logoView->blinkCount(), 1);
    EXPECT_FALSE(logoView->isBlinkPending()) << "the old blink timer is cancelled";
    // About 658 ms after the first tap both the 0.5 s bounce and the 0.24 s blink are over, so the
    // ticker has to be off and a new blink pending.
    runFor(600ms);
    EXPECT_EQ(logoView->blinkCount(), 1) << "no second blink where the old timer would have fired";
    EXPECT_FALSE(logoView->motion().isBouncing());
    EXPECT_FALSE(logoView->motion().isBlinking());
    EXPECT_FALSE(logoView->isTicking());
    EXPECT_TRUE(logoView->isBlinkPending()) << "the next blink is scheduled from the end of this one";
    EXPECT_GE(time.nextDueIn(), 3'000'000);

    QTest::mouseClick(logoView, Qt::LeftButton);
    EXPECT_EQ(logoView->bounceCount(), 2) << "a tap after the bounce ended";
}

// Steps the clock finely and records the time between changes of the blink count, which tests the
// delays without reading the random source itself.
TEST_F(LogoTest, BlinksComeEveryThreeToSixSecondsFromTheSeededSource)
{
    std::vector<std::int64_t> gaps;
    int seen = logoView->blinkCount();
    std::int64_t last = time.monotonicMicros();
    // 4000 steps of 10 ms cover 40 s. Five gaps need at most about 31 s, so the step limit only
    // ends the loop when blinks fail to come.
    for (int step = 0; step < 4000 && gaps.size() < 5; ++step) {
        time.advance(10ms);
        if (logoView->blinkCount() != seen) {
            seen = logoView->blinkCount();
            // A blink is noticed at the end of the step it falls in, so a gap can be off by up to
            // 10 ms.
            gaps.push_back(time.monotonicMicros() - last);
            last = time.monotonicMicros();
        }
    }
    ASSERT_EQ(gaps.size(), 5u);
    // The first gap is the delay alone; later ones add the 0.24 s blink before the next is set.
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        EXPECT_GE(gaps[i], 3'000'000) << i;
        // The longest delay of 6 s plus the 0.24 s blink makes 6.24 s; the rest is slack for the
        // step size.
        EXPECT_LE(gaps[i], 6'300'000) << i;
    }
}

TEST_F(LogoTest, WithAnimationsOffPupilsJumpAndNothingTicks)
{
    // The scope starts after the logo was built with animations on, so the logo has to honour a
    // change made during its life, with a blink already pending.
    toolkit::motion::ReducedMotionScope off(true);
    QTest::mouseMove(window.windowHandle(), QPoint(590, 200));
    EXPECT_FALSE(logoView->isTicking());
    // The clock has not moved since the mouse did: the pupil has to be at its target as soon as
    // the event is handled.
    EXPECT_EQ(logoView->motion().leftPupil(), logoView->motion().leftTarget());
    EXPECT_GT(logoView->motion().leftPupil().x(), 0);
    QTest::mouseClick(logoView, Qt::LeftButton);
    EXPECT_EQ(logoView->bounceCount(), 0);
    EXPECT_FALSE(logoView->isTicking());
    // Longer than the longest delay of 6 s, so the blink that was pending before animations went
    // off would have come by now.
    time.advance(7s);
    EXPECT_EQ(logoView->blinkCount(), 0);
    EXPECT_FALSE(logoView->isTicking());
}

// The logo listens to one source at a time: after the switch, moves on the first window must not
// reach it, although the fixture's tracker still exists and still follows them.
TEST_F(LogoTest, ANewPointerSourceReplacesTheOldOne)
{
    QWidget other;
    other.resize(200, 200);
    logo::PointerTracker otherTracker(&other);
    logoView->setPointerSource(&otherTracker);
    QTest::mouseMove(window.windowHandle(), QPoint(590, 200));
    EXPECT_FALSE(logoView->isTicking()) << "the old source no longer moves it";
    // Passing null puts the targets at rest. It also detaches the logo from otherTracker, a local
    // that is destroyed at the end of this body while the logo lives on.
    logoView->setPointerSource(nullptr);
    EXPECT_EQ(logoView->motion().leftTarget(), QPointF());
}

// Deletes the logo at its busiest, with pupils, bounce and blink all under way, and checks that
// its listener and timers go with it.
TEST_F(LogoTest, RemovedItLeavesNoTimerAndNoSubscriptionBehind)
{
    QTest::mouseMove(window.windowHandle(), QPoint(590, 200));
    QTest::mouseClick(logoView, Qt::LeftButton);
    ASSERT_TRUE(logoView->isTicking());
    // Created before the delete so that it records the releases made during destruction.
    release_log::ReleaseLog log;
    delete logoView;
    // Mid-blink from the tap: no next blink is waiting yet.
    EXPECT_TRUE(log.follows({QStringLiteral("AnimatedLogo"), {"pointer listener"}, {}, true}));
    // Counts whatever is left on the fake clock, the frame ticker as well as any blink.
    EXPECT_EQ(time.pendingTimers(), 0u);
    // Nothing is checked after these two steps: a leftover listener or timer would act on the
    // deleted logo here, and the test would have a chance to crash.
    QTest::mouseMove(window.windowHandle(), QPoint(10, 10));
    time.advance(7s);
}

// The counterpart at rest: a blink is waiting, so the log must name its timer first and the
// listener second.
TEST_F(LogoTest, RemovedAtRestItCancelsItsNextBlinkFirst)
{
    ASSERT_TRUE(logoView->isBlinkPending());
    release_log::ReleaseLog log;
    delete logoView;
    EXPECT_TRUE(log.follows({QStringLiteral("AnimatedLogo"), {"blink timer", "pointer listener"}, {}, true}));
    EXPECT_EQ(time.pendingTimers(), 0u);
}

// Changes one input at a time against the same base, so a field missing from the comparison fails
// under its own name.
TEST(LogoEyesPainter, AsksForARepaintOnlyWhenAnInputDiffers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const logo::LogoEyesPainter base{QPointF(1, 2), QPointF(-1, 0.5), 0.25};
    struct Case {
        const char *name;
        logo::LogoEyesPainter next;
        bool repaints;
    };
    const Case cases[] = {
        {"equal inputs", base, false},
        {"left pupil", {QPointF(1.01, 2), base.rightPupil, base.lid}, true},
        {"right pupil", {base.leftPupil, QPointF(-1, 0.6), base.lid}, true},
        {"lid", {base.leftPupil, base.rightPupil, 0.3}, true},
        {"NaN lid", {base.leftPupil, base.rightPupil, nan}, true},
        {"NaN in a pupil", {QPointF(nan, 2), base.rightPupil, base.lid}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.next.shouldRepaint(base), c.repaints) << c.name;
    // NaN is unequal even to itself, so comparing the painter with itself still asks for a
    // repaint. A shortcut for identical objects would break this.
    const logo::LogoEyesPainter bothNan{base.leftPupil, base.rightPupil, nan};
    EXPECT_TRUE(bothNan.shouldRepaint(bothNan)) << "NaN against NaN";
}

// Holds only the clock, because the two tests need opposite motion settings and open their own
// scopes. The clock outlives the widgets that the tests create as locals.
class EmptyStateTest : public ::testing::Test {
protected:
    toolkit::time::FakeTime time;
};

// Reads single pixels of the left eye at four states. The pixel at (45, 57) lies about 4.7 px
// above the centre, outside the pupil but inside the white, so it tells open, squeezed and shut
// apart.
TEST(LogoEyesPainter, OpenSqueezedAndShutEyes)
{
    const auto paint = [](qreal lid, QPointF pupil = {}) {
        QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
        // Starts from full transparency, so a pixel the painter leaves alone has alpha 0.
        image.fill(Qt::transparent);
        QPainter p(&image);
        logo::LogoEyesPainter{pupil, pupil, lid}.paint(p, QRectF(0, 0, 120, 120));
        return image;
    };
    // The left eye's centre (45, 62.16), radius 6, pupil 2.4.
    const QImage open = paint(0);
    EXPECT_EQ(QColor(open.pixel(45, 62)).rgb(), QColor(0x1A, 0x1A, 0x1A).rgb()) << "the pupil in the middle";
    EXPECT_EQ(QColor(open.pixel(45, 57)).rgb(), QColor(Qt::white).rgb()) << "the white above it";
    const QImage moved = paint(0, QPointF(3, 0));
    // With the pupil centred this pixel would be about 3.5 px from the middle, beyond the 2.4 px
    // radius, and so white.
    EXPECT_EQ(QColor(moved.pixel(48, 62)).rgb(), QColor(0x1A, 0x1A, 0x1A).rgb()) << "the pupil moved by its offset";
    const QImage squeezed = paint(0.6);
    EXPECT_EQ(qAlpha(squeezed.pixel(45, 57)), 0) << "a blinking eye is squeezed to its middle";
    const QImage shut = paint(0.98);
    // The pixel that was empty at 0.6 is filled again at 0.98: a nearly shut eye is drawn as a
    // full-sized lid and not as an ever thinner slit.
    EXPECT_EQ(QColor(shut.pixel(45, 57)).rgb(), QColor(0xFB, 0xEA, 0xCC).rgb()) << "the lid";
    // Only a bound, as the line may share the pixel with the lid around it; it lies far below the
    // lid's own red of 0xFB.
    EXPECT_LT(QColor(shut.pixel(45, 62)).red(), 0xB0) << "and its dark line across the middle";
}

// Missing parts must not leave widgets or gaps behind: the accessors return null and the block has
// exactly two direct children.
TEST_F(EmptyStateTest, WithoutSubtitleAndActionItIsTheLogoAGapAndTheTitle)
{
    toolkit::motion::ReducedMotionScope off(true);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new logo::EmptyStateView({.title = QStringLiteral("Nothing here yet")});
    layout->addWidget(view);
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Nothing here yet"));
    EXPECT_EQ(view->subtitleLabel(), nullptr);
    EXPECT_EQ(view->action(), nullptr);
    // Direct children only; widgets inside the logo or the label would otherwise be counted as
    // parts.
    const auto parts = view->block()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(parts.size(), 2);
    // Does not rely on the order of children: whichever part is not the title is the logo.
    const QWidget *mark = parts.at(0) == view->titleLabel() ? parts.at(1) : parts.at(0);
    EXPECT_EQ(mark->size(), QSize(88, 88)) << "the logo";
    EXPECT_EQ(view->titleLabel()->y() - (mark->y() + mark->height()), 24);
    EXPECT_TRUE(view->entrance()->isAtRest()) << "with animations off it is there at once";
}

// Checks the entrance by seeking in its animation, then measures the gaps once the block has
// reached its full size.
TEST_F(EmptyStateTest, WithEverythingItStacksIconTitleSubtitleAndActionAndFadesInOnFirstShow)
{
    toolkit::motion::ReducedMotionScope on(false);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Has no parent yet; the last check shows that the view moves it into its block.
    auto *button = new QPushButton(QStringLiteral("Add a task"));
    auto *view = new logo::EmptyStateView({.icon = char32_t(0xE156),
                                           .iconSize = 40,
                                           .title = QStringLiteral("All done"),
                                           .subtitle = QStringLiteral("Enjoy the quiet."),
                                           .action = button});
    layout->addWidget(view);
    window.resize(500, 400);
    EXPECT_EQ(view->entrance()->controller()->state(), QAbstractAnimation::Stopped) << "not before it shows";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QVariantAnimation *entrance = view->entrance()->controller();
    EXPECT_EQ(entrance->state(), QAbstractAnimation::Running);
    EXPECT_EQ(entrance->duration(), 400);
    // Paused so that the animation, which Qt drives with its own timer and not the fake clock,
    // cannot move on between a seek and its check.
    entrance->pause();
    entrance->setCurrentTime(0);
    EXPECT_NEAR(view->entrance()->frame().scale, 0.9, 1e-9);
    EXPECT_NEAR(view->entrance()->frame().opacity, 0, 1e-9);
    // The full duration, which is the end of the entrance.
    entrance->setCurrentTime(400);
    EXPECT_TRUE(view->entrance()->isAtRest());
    ASSERT_NE(view->subtitleLabel(), nullptr);
    EXPECT_EQ(view->subtitleLabel()->y() - (view->titleLabel()->y() + view->titleLabel()->height()), 8);
    EXPECT_EQ(button->y() - (view->subtitleLabel()->y() + view->subtitleLabel()->height()), 24);
    EXPECT_EQ(button->parentWidget(), view->block());
}

} // namespace
