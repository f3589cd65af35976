// The entrance and emphasis wrappers on real widgets, with the toolkit's timers on a fake
// clock: the stagger of a freshly shown list, the card fade, the flying ghost and the check pop.

#include "app/components/interaction/state/haptics.h"
#include "app/components/motion/ui/check_pop.h"
#include "app/components/motion/ui/fade_rise_in.h"
#include "app/components/motion/ui/flying_ghost.h"
#include "app/components/motion/ui/staggered_entrance.h"

#include "tests/support/event_loop.h"
#include "tests/support/release_log.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// A plain coloured row, so an image of it can be told from nothing.
QWidget *swatch(const QColor &color, int height = 24)
{
    // Made without a parent; the wrapper or ghost it is passed to takes it from here.
    auto *w = new QWidget;
    // Without this a plain child widget does not paint its palette's window colour, and its image
    // would not show the swatch.
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, color);
    w->setPalette(palette);
    w->setMinimumHeight(height);
    return w;
}

// Gives each test an unshown window with an empty column, a fake clock and motion switched on.
// Tests add their wrappers first and then call showWindow, so the wrappers appear together as a
// fresh list would.
class EntranceMotion : public ::testing::Test {
protected:
    EntranceMotion()
    {
        window.resize(400, 600);
        column = new QVBoxLayout(&window);
    }
    // Returns void because a failing ASSERT returns from the function it stands in. It ends only
    // this helper, and the calling test goes on.
    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // These come before the window so that both are in force when the first wrapper is made and
    // still there when the window deletes its children.
    toolkit::motion::ReducedMotionScope motionOn{false};
    toolkit::time::FakeTime time;
    QWidget window;
    QVBoxLayout *column = nullptr;
};

TEST_F(EntranceMotion, FifteenFreshRowsRiseInTwentyFiveMillisecondsApartAndTheRestAreThereAtOnce)
{
    std::vector<motion::StaggeredEntrance *> rows;
    // Fifteen rows cover both sides of the limit: indexes 0 to 9 animate, 10 to 14 do not.
    for (int i = 0; i < 15; ++i) {
        rows.push_back(new motion::StaggeredEntrance(swatch(Qt::darkCyan, 20), i));
        column->addWidget(rows.back());
    }
    // The fake clock stands still while the window is being exposed, so the wait uses up none of
    // the rows' delays.
    showWindow();
    // Row i starts at 25 ms × i; rows 10 to 14 never animate and show themselves from the start.
    for (int step = 0; step <= 10; ++step) {
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(testing::Message() << "at " << step * 25 << " ms, row " << i);
            if (i >= 10) {
                EXPECT_FALSE(rows[i]->hasStarted());
                EXPECT_TRUE(rows[i]->isAtRest());
                EXPECT_TRUE(rows[i]->child()->isVisible());
            } else {
                // At step 3, 75 ms in, rows 0 to 3 have started and 4 to 9 are still waiting. The
                // child is hidden in both states, so a waiting row does not flash up before it
                // rises.
                EXPECT_EQ(rows[i]->hasStarted(), i <= step);
                EXPECT_EQ(rows[i]->child()->isVisible(), false) << "its image stands in while it moves";
            }
        }
        // Advancing after the checks makes step 0 look at the moment of showing, before any time
        // has passed.
        time.advance(25ms);
    }
    // Each row runs once: the controllers are running in real time, none was restarted.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rows[i]->controller()->state(), QAbstractAnimation::Running) << i;
}

TEST_F(EntranceMotion, TheRisingRowIsItsChildsImageShiftedAndFaded)
{
    auto *row = new motion::StaggeredEntrance(swatch(QColor(200, 30, 30), 40), 0);
    column->addWidget(row);
    showWindow();
    ASSERT_TRUE(row->hasStarted());
    EXPECT_EQ(row->controller()->easingCurve().type(), QEasingCurve::Custom) << "along the entrance spring";
    EXPECT_EQ(row->controller()->duration(), 250);
    // The controller runs in real time, so it is paused first; otherwise it could move on between
    // setting a time and reading the frame.
    row->controller()->pause();
    row->controller()->setCurrentTime(40);
    const motion::ImageFrame early = row->frame();
    EXPECT_GT(early.offset.y(), 0);
    EXPECT_LT(early.opacity, 1);
    row->controller()->setCurrentTime(200);
    // At 200 of 250 ms the child is still hidden, so red in the middle of the grab can only come
    // from the image the row paints. The limits are loose because the image may not be quite
    // opaque or in place.
    const QImage shot = row->grab().toImage();
    const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_GT(middle.red(), 150) << "drawn from the child's image";
    EXPECT_LT(middle.green(), 100);
    // Reaching the full duration ends the animation even from the paused state, and that end is
    // what brings the real child back.
    row->controller()->setCurrentTime(250);
    EXPECT_TRUE(row->isAtRest());
    EXPECT_TRUE(row->child()->isVisible());
}

// Row 6 is due at 6 × 25 = 150 ms, so at 100 ms it is still waiting. The last advance takes the
// clock to 300 ms, past the due time, to show that nothing fires for the deleted row.
TEST_F(EntranceMotion, ARowRemovedBeforeItsDelayNeverStarts)
{
    QPointer<motion::StaggeredEntrance> row = new motion::StaggeredEntrance(swatch(Qt::gray), 6);
    column->addWidget(row);
    showWindow();
    time.advance(100ms);
    EXPECT_FALSE(row->hasStarted());
    delete row.data();
    EXPECT_EQ(time.pendingTimers(), 0u) << "its delay went with it";
    time.advance(200ms);
}

TEST_F(EntranceMotion, EntrancesAndPopsLetTheirTickerGoLast)
{
    // Three states at removal: at 50 ms row 6 is still in its delay, row 0 is on its way and the
    // pop has just begun.
    auto *waiting = new motion::StaggeredEntrance(swatch(Qt::gray), 6);
    auto *rising = new motion::StaggeredEntrance(swatch(Qt::gray), 0);
    auto *popping = new motion::CheckPop(swatch(Qt::gray, 16), false);
    int framesAfterRemoval = 0;
    bool removed = false;
    // Adds 1 for a frame reported once the flag is set and 0 before. The locals it captures by
    // reference outlive the widget, which is deleted within this test.
    popping->setOnFrame([&](const motion::CheckPopFrame &) { framesAfterRemoval += removed; });
    column->addWidget(waiting);
    column->addWidget(rising);
    column->addWidget(popping);
    showWindow();
    time.advance(50ms);
    popping->setChecked(true);
    ASSERT_EQ(rising->controller()->state(), QAbstractAnimation::Running);
    ASSERT_EQ(popping->controller()->state(), QAbstractAnimation::Running);

    // Started only now, so that it records the steps of the deletions and not those of the set-up.
    release_log::ReleaseLog log;
    delete waiting;
    delete rising;
    // Set just before the pop is deleted, so a frame reported during its destruction would be
    // counted too.
    removed = true;
    delete popping; // mid-pop
    EXPECT_EQ(log.steps(QStringLiteral("StaggeredEntrance")),
              (QStringList{"stop: delay timer", "ticker", "ticker"}))
        << "the waiting row stops its delay; both let their ticker go";
    EXPECT_TRUE(log.follows({QStringLiteral("CheckPop"), {}, {}, true}));
    EXPECT_EQ(framesAfterRemoval, 0);
}

TEST_F(EntranceMotion, FadeRiseInWithoutTheFlagIsThereOnItsFirstFrame)
{
    // Given a delay as well, to show that without the flag the delay is not used either.
    auto *still = new motion::FadeRiseIn(swatch(Qt::gray), false, 100ms);
    auto *moving = new motion::FadeRiseIn(swatch(Qt::gray), true, 100ms);
    column->addWidget(still);
    column->addWidget(moving);
    showWindow();
    EXPECT_TRUE(still->isAtRest());
    EXPECT_TRUE(still->child()->isVisible());
    EXPECT_FALSE(moving->isAtRest());
    EXPECT_EQ(moving->controller()->state(), QAbstractAnimation::Stopped) << "waits for its delay";
    time.advance(100ms);
    EXPECT_EQ(moving->controller()->state(), QAbstractAnimation::Running);
    // Paused and set back to 0 because some real time may have passed since the start, and the
    // full offset exists only at the very beginning.
    moving->controller()->pause();
    moving->controller()->setCurrentTime(0);
    EXPECT_NEAR(moving->frame().offset.y(), moving->height() * 0.1, 1e-6) << "a tenth of its height below";
}

TEST_F(EntranceMotion, WithAnimationsOffEveryWrapperShowsItsEndAndNothingRuns)
{
    toolkit::motion::ReducedMotionScope off(true);
    // Receives the feedback sent by ticking the box below and drops it, as this test does not
    // count it.
    interaction::haptics::ScopedSink quiet([](interaction::haptics::Feedback) {});
    auto *row = new motion::StaggeredEntrance(swatch(Qt::gray), 5);
    auto *card = new motion::FadeRiseIn(swatch(Qt::gray), true, 120ms);
    auto *check = new motion::CheckPop(swatch(Qt::gray, 16), false);
    column->addWidget(row);
    column->addWidget(card);
    column->addWidget(check);
    showWindow();
    // Row 5 would otherwise wait 125 ms; with animations off it is at rest without the clock
    // having moved.
    EXPECT_TRUE(row->isAtRest());
    EXPECT_TRUE(row->child()->isVisible());
    // The card keeps its delay, then appears without motion.
    EXPECT_FALSE(card->isAtRest());
    time.advance(120ms);
    EXPECT_TRUE(card->isAtRest());
    EXPECT_EQ(card->controller()->state(), QAbstractAnimation::Stopped);

    check->setChecked(true);
    EXPECT_EQ(check->fill(), 1);
    EXPECT_EQ(check->scale(), 1);
    EXPECT_TRUE(check->isAtRest());
    EXPECT_EQ(check->controller()->state(), QAbstractAnimation::Stopped);

    bool landed = false;
    // The flight ends inside launch, so the callback has run by the time it returns. The ghost is
    // still a live object then, hidden and waiting for deletion, and the QPointer shows when it
    // goes.
    QPointer<motion::FlyingGhost> ghost =
        motion::FlyingGhost::launch(&window, swatch(Qt::gray), QPoint(0, 0), QPoint(0, 80), 200, [&] { landed = true; });
    EXPECT_TRUE(landed);
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(ghost->isHidden());
    EXPECT_EQ(time.pendingTimers(), 0u) << "nothing keeps ticking";
    // Deferred deletions wait for control to return to an event loop, which does not happen inside
    // the test body, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ghost) << "gone after landing";
}

TEST_F(EntranceMotion, AGhostFliesOnlyWhenItHasSomewhereToGo)
{
    showWindow();
    int done = 0;
    // A move of 3 px is too short to fly: launch returns null, leaves no ghost in the window and
    // does not call the callback, as the count of 0 further down confirms.
    EXPECT_EQ(motion::FlyingGhost::launch(&window, swatch(Qt::gray), QPoint(10, 10), QPoint(13, 10), 200,
                                          [&] { ++done; }),
              nullptr);
    EXPECT_EQ(window.findChild<motion::FlyingGhost *>(), nullptr);

    motion::FlyingGhost *ghost =
        motion::FlyingGhost::launch(&window, swatch(Qt::gray, 30), QPoint(10, 10), QPoint(10, 210), 240, [&] { ++done; });
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->parentWidget(), &window);
    EXPECT_TRUE(ghost->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(ghost->width(), 240);
    EXPECT_EQ(ghost->pos(), QPoint(10, 10));
    ghost->controller()->pause();
    // Half of the 180 ms flight. The ghost is already past the midpoint at y 110 while more than
    // half its opacity is left, so it travels ahead of its fade.
    ghost->controller()->setCurrentTime(90);
    EXPECT_GT(ghost->pos().y(), 110);
    EXPECT_GT(ghost->opacity(), 0.5);
    EXPECT_EQ(done, 0);
    ghost->controller()->resume();
    // Setting the last moment lands the ghost: the callback runs exactly once and the position is
    // the target itself.
    ghost->controller()->setCurrentTime(180);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ghost->pos(), QPoint(10, 210));
}

TEST_F(EntranceMotion, TickingPopsWithAHapticAndUntickingRunsBackWithout)
{
    int clicks = 0;
    // The comparison yields 0 or 1, so other kinds of feedback leave the count alone.
    interaction::haptics::ScopedSink count([&](interaction::haptics::Feedback f) {
        clicks += f == interaction::haptics::Feedback::selectionClick;
    });
    auto *ticked = new motion::CheckPop(swatch(Qt::gray, 16), true);
    auto *check = new motion::CheckPop(swatch(Qt::gray, 16), false);
    std::vector<qreal> fills;
    check->setOnFrame([&](const motion::CheckPopFrame &frame) { fills.push_back(frame.fill); });
    column->addWidget(ticked);
    column->addWidget(check);
    showWindow();

    EXPECT_EQ(ticked->fill(), 1);
    EXPECT_EQ(ticked->controller()->state(), QAbstractAnimation::Stopped) << "made ticked: no pop";

    check->setChecked(true);
    EXPECT_EQ(clicks, 1);
    check->controller()->pause();
    // The middle of the 200 ms pop, where the scale peaks at 1.15. Both ends of the run have scale
    // 1.
    check->controller()->setCurrentTime(100);
    EXPECT_NEAR(check->scale(), 1.15, 1e-6);
    EXPECT_GT(check->fill(), 0.5);
    check->controller()->setCurrentTime(200);
    EXPECT_EQ(check->fill(), 1);
    EXPECT_EQ(check->scale(), 1);
    EXPECT_TRUE(check->isAtRest());

    check->setChecked(true);
    EXPECT_EQ(clicks, 1) << "an unchanged flag does nothing";

    // The way back also swells to 1.15 in the middle, but the fill falls from 1 to 0 and no haptic
    // is sent.
    check->setChecked(false);
    EXPECT_EQ(clicks, 1) << "no haptic on the way back";
    check->controller()->pause();
    check->controller()->setCurrentTime(100);
    EXPECT_NEAR(check->scale(), 1.15, 1e-6);
    EXPECT_LT(check->fill(), 1);
    check->controller()->setCurrentTime(200);
    EXPECT_EQ(check->fill(), 0);
    ASSERT_FALSE(fills.empty());
    // The listener must also get the final frame. If the last one reported were from mid-run,
    // whoever draws from it would keep a partly filled box.
    EXPECT_EQ(fills.back(), 0);
}

} // namespace
