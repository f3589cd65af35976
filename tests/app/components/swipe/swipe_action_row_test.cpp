// The swiped row as pointers reach it: only touch and pen pull it, the trigger distance runs an
// action once, the row springs back, and assistive tools get the same actions.

#include "app/components/swipe/ui/swipe_action_row.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using swipe::RowSwipeAction;
using swipe::SwipeActionRow;
using swipe::SwipeSide;

// Created on first use and then shared by every test, so devices do not pile up as stages are
// built.
QPointingDevice *swipeTouchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// Differs from the touch screen only in its device type, which is all the row has to tell a
// trackpad's touches from a finger's.
QPointingDevice *swipeTrackpad()
{
    static QPointingDevice *device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    return device;
}

const QPointingDevice *swipePen()
{
    // Kept for the whole run, like the devices QTest registers.
    static const QPointingDevice *device = new QPointingDevice(
        QStringLiteral("pen"), 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 1);
    return device;
}

// Selects the route an event takes in down(), move() and up(): mouse events go to the child, pen
// events to the widget under the pen, and touches by one of the two ways in touch().
enum class Pointer { mouse, touch, trackpad, pen };

// A notes-list row: "Pin" to the right, "Archive" to the left, a pressable child that counts taps.
struct SwipeStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    interaction::Pressable *child = nullptr;
    SwipeActionRow *row = nullptr;
    std::vector<QString> fired;
    int taps = 0;

    // Builds the row with its start action and, if withEnd is set, an end action too. The handlers
    // and the tap callback keep `this`, so a stage must stay where it was built.
    explicit SwipeStage(bool withEnd = true)
    {
        child = new interaction::Pressable(new QLabel(QStringLiteral("Weekly review notes")));
        child->setOnTap([this] { ++taps; });
        RowSwipeAction pin{0xF2D7, QColor(0x3E5766), Qt::white, [this] { fired.push_back(QStringLiteral("Pin")); },
                           QStringLiteral("Pin")};
        std::optional<RowSwipeAction> archive;
        if (withEnd)
            archive = RowSwipeAction{0xEE82, QColor(0xD99C3B), Qt::white,
                                     [this] { fired.push_back(QStringLiteral("Archive")); },
                                     QStringLiteral("Archive")};
        // The end action comes before the start action, here and in setActions(). Archive is thus
        // the one for a pull to the left and Pin the one for a pull to the right.
        row = new SwipeActionRow(child, archive, pin);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row);
        layout->addStretch();
        window->resize(400, 200);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Done after the window is shown, because the first layout pass would overwrite an earlier
        // size.
        row->resize(400, 56);
    }

    [[nodiscard]] QPoint start() const { return QPoint(200, row->height() / 2); }

    // Sends one touch event at a point given in the row's coordinates.
    void touch(Pointer pointer, QEvent::Type type, QPoint at)
    {
        if (pointer == Pointer::trackpad) {
            // Qt hands a trackpad's touches to the widget under the cursor, never through the
            // touch screen path: sent to the row straight, as that widget it would be.
            const QEventPoint::State state = type == QEvent::TouchBegin ? QEventPoint::Pressed
                                             : type == QEvent::TouchEnd ? QEventPoint::Released
                                                                        : QEventPoint::Updated;
            const QPointF global = row->mapToGlobal(QPointF(at));
            // A QEventPoint takes its scene position, which for widgets is relative to the window,
            // and then its global position. The point is therefore mapped out to the screen and
            // back into the window.
            QEventPoint point(0, state, window->mapFromGlobal(global), global);
            QTouchEvent event(type, swipeTrackpad(), Qt::NoModifier, {point});
            QApplication::sendEvent(row, &event);
            return;
        }
        // The sequence sends its event when it is destroyed at the end of this function, so each
        // call delivers one event.
        auto sequence = QTest::touchEvent(window.get(), swipeTouchScreen());
        if (type == QEvent::TouchBegin)
            sequence.press(0, at, row);
        else if (type == QEvent::TouchEnd)
            sequence.release(0, at, row);
        else
            sequence.move(0, at, row);
    }

    // As the pen's window system sends it: to the widget under the pen, which passes it up.
    void pen(QEvent::Type type, QPoint at)
    {
        const QPointF global = row->mapToGlobal(QPointF(at));
        // Looked up for every event, because the child moves with the pull; where no child lies
        // under the point, the row itself is the target.
        QWidget *target = row->childAt(at) ? row->childAt(at) : row;
        const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        // Qt keeps apart the button that caused an event and the buttons held after it. A move has
        // no causing button but still holds the left one; a release is caused by the left one and
        // holds none.
        QTabletEvent event(type, swipePen(), target->mapFromGlobal(global), global, 0.5, 0, 0, 0, 0, 0,
                           Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        QApplication::sendEvent(target, &event);
    }

    void mouse(QEvent::Type type, QPoint at)
    {
        // The child slides with the pull, so the row's point is converted afresh for each event.
        // This keeps the pointer's place on the screen independent of how far the child has moved.
        const QPoint in = child->mapFrom(row, at);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(in), child->mapToGlobal(QPointF(in)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(child, &event);
    }

    void down(Pointer pointer, QPoint at)
    {
        if (pointer == Pointer::mouse)
            mouse(QEvent::MouseButtonPress, at);
        else if (pointer == Pointer::pen)
            pen(QEvent::TabletPress, at);
        else
            touch(pointer, QEvent::TouchBegin, at);
    }
    void move(Pointer pointer, QPoint at)
    {
        if (pointer == Pointer::mouse)
            mouse(QEvent::MouseMove, at);
        else if (pointer == Pointer::pen)
            pen(QEvent::TabletMove, at);
        else
            touch(pointer, QEvent::TouchUpdate, at);
    }
    void up(Pointer pointer, QPoint at)
    {
        if (pointer == Pointer::mouse)
            mouse(QEvent::MouseButtonRelease, at);
        else if (pointer == Pointer::pen)
            pen(QEvent::TabletRelease, at);
        else
            touch(pointer, QEvent::TouchEnd, at);
    }

    // Presses, moves by each step in turn, and (unless told not to) lets go where it ended.
    void drag(Pointer pointer, std::initializer_list<int> steps, bool release = true)
    {
        // Steps add up from the middle of the row: {50, 50} moves to +50 and then to +100, and {}
        // presses and lifts in place. After a drag without release, the test sends the later moves
        // and the release itself, with positions counted from start().
        QPoint at = start();
        down(pointer, at);
        for (int step : steps) {
            at += QPoint(step, 0);
            move(pointer, at);
        }
        if (release)
            up(pointer, at);
    }

    // Waits until the row is at rest, which takes both hidden panels and a shift of 0. A row that
    // was never pulled meets this at once, as in the mouse case.
    bool settles()
    {
        return testing_support::waitUntil([this] { return !row->arePanelsShown() && row->displayedShift() == 0; });
    }
};

// All four pointers make the same 100-pixel drag, well past the trigger distance, so the kind of
// pointer alone decides between no movement and a full pull with one action.
TEST(SwipeActionRow, OnlyTouchAndPenPullTheRow)
{
    struct Case {
        const char *name;
        Pointer pointer;
        qreal shiftBeforeRelease;
        int fired;
    };
    const Case cases[] = {
        {"mouse", Pointer::mouse, 0, 0},
        {"trackpad touches", Pointer::trackpad, 0, 0},
        {"finger", Pointer::touch, 100, 1},
        {"pen", Pointer::pen, 100, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SwipeStage stage;
        // Held at the end, so that the shift can be read before the release starts the spring
        // back.
        stage.drag(c.pointer, {50, 50}, false);
        EXPECT_DOUBLE_EQ(stage.row->displayedShift(), c.shiftBeforeRelease);
        EXPECT_EQ(stage.child->x(), int(c.shiftBeforeRelease));
        stage.up(c.pointer, stage.start() + QPoint(100, 0));
        EXPECT_EQ(int(stage.fired.size()), c.fired);
        EXPECT_TRUE(stage.settles());
    }
}

TEST(SwipeActionRow, ReleaseFromTheTriggerDistanceRunsThatSideOnce)
{
    struct Case {
        int pull;
        std::vector<QString> fired;
    };
    // The trigger distance is 80 and counts as reached at exactly 80; 79 on either side runs
    // nothing.
    const Case cases[] = {
        {80, {QStringLiteral("Pin")}},
        {79, {}},
        {-80, {QStringLiteral("Archive")}},
        {-79, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pull);
        SwipeStage stage;
        stage.drag(Pointer::touch, {c.pull});
        EXPECT_EQ(stage.fired, c.fired);
        // Either way the row springs back from where it was let go.
        EXPECT_TRUE(stage.row->isSpringingBack());
        EXPECT_TRUE(stage.row->arePanelsShown());
        // offset() is the pull itself and drops to 0 on release, while displayedShift() and the
        // child's position still travel back. The panels stay shown until that is over.
        EXPECT_DOUBLE_EQ(stage.row->offset(), 0);
        EXPECT_TRUE(stage.settles());
        EXPECT_EQ(stage.child->x(), 0);
    }
}

TEST(SwipeActionRow, OneUpdateTo220RestsAt140AndARowWithoutEndActionStaysOnTheLeft)
{
    SwipeStage stage;
    // A single move from 0 to 220 leaves no smaller step in between, so the limit of 140 must hold
    // for the sum and not only for gradual pulls.
    stage.drag(Pointer::touch, {220}, false);
    EXPECT_DOUBLE_EQ(stage.row->offset(), 140);
    EXPECT_EQ(stage.child->x(), 140);
    stage.up(Pointer::touch, stage.start() + QPoint(220, 0));

    SwipeStage habit(false);
    // The finger goes 120 to the left, beyond the trigger distance. With no action on that side
    // the offset stays at 0 and the release runs nothing.
    habit.drag(Pointer::touch, {-60, -60}, false);
    EXPECT_DOUBLE_EQ(habit.row->offset(), 0);
    habit.up(Pointer::touch, habit.start() + QPoint(-120, 0));
    EXPECT_TRUE(habit.fired.empty());
}

TEST(SwipeActionRow, OneImpactPerCrossingAndOneMoreBeforeTheHandler)
{
    std::vector<interaction::haptics::Feedback> played;
    // Collects the haptic feedback for the life of this scope. It is declared after played, which
    // it writes to, and so is destroyed before it.
    const interaction::haptics::ScopedSink sink(
        [&played](interaction::haptics::Feedback f) { played.push_back(f); });
    SwipeStage stage;
    size_t playedAtHandler = 0;
    // The handler notes how many impacts had been played when it ran, which is how their order is
    // checked afterwards.
    stage.row->setActions(std::nullopt, RowSwipeAction{0xF2D7, QColor(0x3E5766), Qt::white,
                                                       [&] { playedAtHandler = played.size(); },
                                                       QStringLiteral("Pin")});
    stage.drag(Pointer::touch, {90, 10}, false); // past 80 once
    EXPECT_EQ(played.size(), 1U);
    stage.move(Pointer::touch, stage.start() + QPoint(60, 0)); // back under: silent
    EXPECT_EQ(played.size(), 1U);
    stage.move(Pointer::touch, stage.start() + QPoint(95, 0)); // past again
    // Moving back under 80 re-arms the crossing: 90 gives the first impact, 100 none, 60 none and
    // 95 the second.
    EXPECT_EQ(played.size(), 2U);
    stage.up(Pointer::touch, stage.start() + QPoint(95, 0));
    EXPECT_EQ(played.size(), 3U);
    // The release plays the third impact. Seeing 3 from within the handler shows that it came
    // first; a handler that did not run would leave 0.
    EXPECT_EQ(playedAtHandler, 3U);
    for (const auto f : played)
        EXPECT_EQ(f, interaction::haptics::Feedback::lightImpact);
}

TEST(SwipeActionRow, PanelContentGrowsPastHalfTheTriggerDistance)
{
    // With motion reduced the scale takes its end value at once, so it can be compared exactly
    // after each move.
    const toolkit::motion::ReducedMotionScope settled(true);
    SwipeStage stage;
    stage.drag(Pointer::touch, {40}, false);
    // Half of the trigger distance of 80 is 40, and exactly 40 does not count yet: the scale is
    // 1.0 there and 1.2 at 41.
    EXPECT_DOUBLE_EQ(stage.row->contentScale(SwipeSide::start), 1.0);
    stage.move(Pointer::touch, stage.start() + QPoint(41, 0));
    EXPECT_DOUBLE_EQ(stage.row->contentScale(SwipeSide::start), 1.2);
    EXPECT_DOUBLE_EQ(stage.row->contentScale(SwipeSide::end), 1.0);
    stage.up(Pointer::touch, stage.start() + QPoint(41, 0));
    // With no motion the row is back at once, panels gone.
    EXPECT_FALSE(stage.row->arePanelsShown());
    EXPECT_DOUBLE_EQ(stage.row->contentScale(SwipeSide::start), 1.0);
}

TEST(SwipeActionRow, AssistiveActionsFollowTheEnabledFlag)
{
    SwipeStage stage;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(stage.row);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    // The names list the start action first, although the constructor takes the end action first.
    EXPECT_EQ(face->actionInterface()->actionNames(), (QStringList{QStringLiteral("Pin"), QStringLiteral("Archive")}));
    face->actionInterface()->doAction(QStringLiteral("Archive"));
    EXPECT_EQ(stage.fired, std::vector<QString>{QStringLiteral("Archive")});

    // The interface fetched earlier is asked again below, so its list of actions has to follow the
    // flag and not be fixed when it was first queried.
    stage.row->setSwipeEnabled(false);
    EXPECT_TRUE(face->actionInterface()->actionNames().isEmpty());
    face->actionInterface()->doAction(QStringLiteral("Pin"));
    stage.drag(Pointer::touch, {100});
    EXPECT_DOUBLE_EQ(stage.row->displayedShift(), 0);
    EXPECT_FALSE(stage.row->arePanelsShown());
    // Still only the earlier Archive: while swiping is off, neither the assistive call nor a
    // 100-pixel drag runs anything.
    EXPECT_EQ(stage.fired.size(), 1U);
}

TEST(SwipeActionRow, TapsStillReachTheChild)
{
    // A touch that does not travel is the child's tap, swipe on or off; so is a short wobble.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        SwipeStage stage;
        stage.row->setSwipeEnabled(enabled);
        stage.drag(Pointer::touch, {});
        // The finger goes 6 to the right and 4 back, ending 2 from where it began, which is still
        // a tap.
        stage.drag(Pointer::touch, {6, -4});
        EXPECT_EQ(stage.taps, 2);
        EXPECT_TRUE(stage.fired.empty());
    }
    // A finger moved across the row is a swipe, not a tap; a pen lifted in place is a tap.
    SwipeStage stage;
    stage.drag(Pointer::touch, {100});
    stage.drag(Pointer::pen, {});
    // The single tap is the pen's. Had the swipe counted as well, this would be 2.
    EXPECT_EQ(stage.taps, 1);
}

TEST(SwipeActionRow, GrabbingDuringTheSpringBackStartsFromRest)
{
    SwipeStage stage;
    stage.drag(Pointer::touch, {100});
    // The rest of the test means something only if the row is still on its way back, hence ASSERT.
    ASSERT_TRUE(stage.row->isSpringingBack());
    stage.drag(Pointer::touch, {30}, false);
    EXPECT_FALSE(stage.row->isSpringingBack());
    // The new drag is measured from 0: the shift is 30, not 30 added to what was left of the first
    // pull of 100.
    EXPECT_DOUBLE_EQ(stage.row->displayedShift(), 30);
    EXPECT_EQ(stage.child->x(), 30);
    stage.up(Pointer::touch, stage.start() + QPoint(30, 0));
    // The one entry is from the first release; letting go at 30, below the trigger distance, adds
    // none.
    EXPECT_EQ(stage.fired, std::vector<QString>{QStringLiteral("Pin")});
}

TEST(SwipeActionRow, EndsWellWhenTheHandlerRemovesTheRowOrTheRowIsTurnedOff)
{
    {
        SwipeStage stage;
        // A QPointer becomes null when the row is deleted, so it can tell afterwards that the row
        // has gone, which the stage's plain pointer cannot.
        QPointer<SwipeActionRow> row(stage.row);
        stage.row->setActions(RowSwipeAction{0xEE82, QColor(0xD99C3B), Qt::white, [row] { delete row.data(); },
                                             QStringLiteral("Archive")},
                              std::nullopt);
        // The handler deletes the row while the row is still dealing with the release that ran it,
        // so the row must not touch itself afterwards. Past this line the stage's row pointer must
        // not be used either, which is why settles() is not called here.
        stage.drag(Pointer::touch, {-100});
        EXPECT_TRUE(row.isNull());
    }
    {
        // Multi-selection turns swiping off while the row is pulled: it must not stay aside.
        SwipeStage stage;
        stage.drag(Pointer::touch, {100}, false);
        stage.row->setSwipeEnabled(false);
        // The finger lifts at 100, past the trigger distance, but swiping was turned off in
        // between, so the action must not run and the row has to return to 0.
        stage.up(Pointer::touch, stage.start() + QPoint(100, 0));
        EXPECT_TRUE(stage.fired.empty());
        EXPECT_TRUE(stage.settles());
        EXPECT_EQ(stage.child->x(), 0);
    }
}

} // namespace
