// When a press becomes a drag: the rule itself, and a drag source over a real widget with mouse
// and touch pointers on fake time.

#include "app/components/dragdrop/state/drag_recognizer.h"
#include "app/components/dragdrop/ui/drag_feedback_card.h"
#include "app/components/dragdrop/ui/drag_source.h"
#include "tests/app/components/dragdrop/dragdrop_support.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dragdrop::DragRecognizer;
using dragdrop::PointerKind;
using Phase = DragRecognizer::Phase;

// The recognizer takes its times in microseconds, so 150 * kMs stands for 150 ms. This matches
// setHold(500 ms), which is met at 500 * kMs.
constexpr std::int64_t kMs = 1000;

// One press at time zero, a wait, and a single move at the end of the wait. The name becomes the
// suffix of the test's name.
struct RecognizerCase {
    const char *name;
    PointerKind kind;
    std::int64_t heldMs; // before the move
    qreal travel;        // px to the right
    Phase expected;
};

class RecognizerRule : public ::testing::TestWithParam<RecognizerCase> {};

TEST_P(RecognizerRule, DecidesAtTheMove)
{
    const RecognizerCase &c = GetParam();
    DragRecognizer recognizer;
    recognizer.press(c.kind, QPointF(10, 10), 0);
    // The hold is reported before the move, both with the same time. A touch held for 150 ms is
    // thus already dragging when it moves, while at 149 ms the move still finds it waiting.
    recognizer.holdElapsed(c.heldMs * kMs);
    recognizer.move(QPointF(10 + c.travel, 10), c.heldMs * kMs);
    EXPECT_EQ(recognizer.phase(), c.expected);
}

// Mouse, pen and trackpad need no time but more than 4 px: 4 stays pending and 5 drags. Touch and
// unknown pointers need 150 ms; moving 10 px sooner gives the press up, while 3 px is tolerated.
// Held long enough, they drag even with no travel. Names must be unique and made of letters,
// digits or underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Pointers, RecognizerRule,
    ::testing::Values(RecognizerCase{"mouse4px", PointerKind::mouse, 0, 4, Phase::pending},
                      RecognizerCase{"mouse5px", PointerKind::mouse, 0, 5, Phase::dragging},
                      RecognizerCase{"pen5px", PointerKind::pen, 0, 5, Phase::dragging},
                      RecognizerCase{"trackpad5px", PointerKind::trackpad, 0, 5, Phase::dragging},
                      RecognizerCase{"touchMovedEarly", PointerKind::touch, 149, 10, Phase::rejected},
                      RecognizerCase{"touchStillEarly", PointerKind::touch, 149, 3, Phase::pending},
                      RecognizerCase{"touchHeld", PointerKind::touch, 150, 10, Phase::dragging},
                      RecognizerCase{"unknownMovedEarly", PointerKind::unknown, 100, 10, Phase::rejected},
                      RecognizerCase{"unknownHeld", PointerKind::unknown, 150, 0, Phase::dragging}),
    [](const auto &info) { return std::string(info.param.name); });

// Rejection is final for the press. The move at 50 ms gives it up, and neither the hold at 200 ms
// nor a longer move at 300 ms revives it.
TEST(RecognizerRule, AGivenUpTouchDoesNotDragWhenHeldLater)
{
    DragRecognizer recognizer;
    recognizer.press(PointerKind::touch, QPointF(0, 0), 0);
    EXPECT_FALSE(recognizer.move(QPointF(20, 0), 50 * kMs));
    EXPECT_FALSE(recognizer.holdElapsed(200 * kMs));
    EXPECT_FALSE(recognizer.move(QPointF(40, 0), 300 * kMs));
    EXPECT_EQ(recognizer.phase(), Phase::rejected);
}

TEST(RecognizerRule, AHoldOfItsOwnHoldsEveryPointerKind)
{
    // A hold set by the owner replaces the distance rule: a mouse moved 20 px would normally drag
    // at once, but here it is rejected because 499 ms is short of 500.
    for (const PointerKind kind : {PointerKind::mouse, PointerKind::pen, PointerKind::trackpad, PointerKind::touch}) {
        DragRecognizer early;
        early.setHold(std::chrono::milliseconds(500));
        early.press(kind, QPointF(0, 0), 0);
        EXPECT_FALSE(early.move(QPointF(20, 0), 499 * kMs)) << int(kind);
        EXPECT_EQ(early.phase(), Phase::rejected) << "moved before the hold: a scroll or a click";

        // A second recognizer is needed, as the first one's press has already been given up.
        DragRecognizer held;
        held.setHold(std::chrono::milliseconds(500));
        held.press(kind, QPointF(0, 0), 0);
        // The limit is inclusive: 499 ms is too early and exactly 500 ms starts the drag.
        EXPECT_FALSE(held.holdElapsed(499 * kMs)) << int(kind);
        EXPECT_TRUE(held.holdElapsed(500 * kMs)) << int(kind);
    }
}

// A source widget in a window; the starter counts the drags it was asked for.
struct SourceStage : dragdrop_test::Stage {
    QWidget *source = new QWidget(window.get());
    dragdrop::DragSource *dragSource = nullptr;
    int starts = 0;

    SourceStage()
    {
        source->setGeometry(40, 40, 200, 60);
        // Asked for the drag's content when a press has become a drag. Counting here shows both
        // that no drag is prepared too early and that none is prepared twice.
        dragSource = new dragdrop::DragSource(source, container, [this](QPoint) -> std::optional<dragdrop::DragStart> {
            ++starts;
            return dragdrop::DragStart{dragdrop::Payload(QStringLiteral("item")), nullptr, QRect(), 8};
        });
        show();
    }
    // A global point dx pixels to the right of the usual press point, which is (20, 30) inside the
    // source. Beyond 180 it lies outside the 200 px wide widget.
    [[nodiscard]] QPoint at(int dx) const { return dragdrop_test::globalAt(source, QPoint(20 + dx, 30)); }
    // The state the rest of the app can read, as opposed to the layer's own flag. Tests check
    // both, since they have to change together.
    [[nodiscard]] bool dragging() { return container.read(dragdrop::isDraggingProvider); }
};

TEST(DragSourceWidget, AMouseDragsOnlyAfterMovingMoreThanFourPixels)
{
    SourceStage stage;
    dragdrop_test::pressAt(stage.source, stage.at(0));
    dragdrop_test::dragTo(stage.source, stage.at(4));
    // At exactly 4 px nothing has started, and the starter has not even been called.
    EXPECT_FALSE(stage.layer()->isDragging());
    EXPECT_EQ(stage.starts, 0);
    dragdrop_test::dragTo(stage.source, stage.at(5));
    EXPECT_TRUE(stage.layer()->isDragging());
    EXPECT_TRUE(stage.dragging());
    EXPECT_EQ(stage.starts, 1);
    // The lifted card shows the source at the pointer.
    ASSERT_NE(stage.layer()->feedbackCard(), nullptr);
    EXPECT_TRUE(stage.layer()->feedbackCard()->isVisible());
    dragdrop_test::releaseAt(stage.source, stage.at(5));
    EXPECT_FALSE(stage.layer()->isDragging());
    EXPECT_FALSE(stage.dragging());
    // The card is still there after the release and is merely hidden, so the pointer can be used
    // here.
    EXPECT_FALSE(stage.layer()->feedbackCard()->isVisible());
}

TEST(DragSourceWidget, TheLiftedCardGrowsToItsLiftedScale)
{
    // With animations off the card has its full scale right after the drag starts, so the exact
    // comparison below holds.
    toolkit::motion::ReducedMotionScope noMotion(true);
    SourceStage stage;
    dragdrop_test::pressAt(stage.source, stage.at(0));
    dragdrop_test::dragTo(stage.source, stage.at(10));
    const dragdrop::DragFeedbackCard *card = stage.layer()->feedbackCard();
    EXPECT_DOUBLE_EQ(card->scale(), dragdrop::DragFeedbackCard::kLiftedScale);
    // The picture is held where it was pressed: the pointer stays over the same spot of it.
    EXPECT_EQ(card->mapTo(stage.window.get(), card->pictureOffset()) + QPoint(20, 30),
              stage.window->mapFromGlobal(stage.at(10)));
    // Ends the session explicitly, as no release is sent in this test.
    stage.layer()->cancel();
}

TEST(DragSourceWidget, TheLiftedCardStaysWholeInsideTheWindowPastAnEdge)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    // Pointer positions relative to the press, past each edge of the 480 × 400 window.
    const QPoint past[] = {{500, 0}, {0, 420}, {500, 420}, {-300, 0}, {0, -200}};
    // The press is at (60, 70) in the window. Adding 500 gives x 560, past the width of 480, and
    // adding 420 gives y 490, past the height of 400. The negative offsets end at x -240 and y
    // -130.
    for (const QPoint offset : past) {
        SourceStage stage;
        const QPoint pressed = stage.at(0);
        dragdrop_test::pressAt(stage.source, pressed);
        // The drag is started by a short move first, so the far move is an ordinary step of a
        // running drag and not the one that starts it.
        dragdrop_test::dragTo(stage.source, pressed + QPoint(10, 0));
        dragdrop_test::dragTo(stage.source, pressed + offset);
        const dragdrop::DragFeedbackCard *card = stage.layer()->feedbackCard();
        ASSERT_NE(card, nullptr);
        // The picture's place within the card, mapped to the window. Its size is taken in
        // device-independent pixels, since on a scaled screen the pixmap has more pixels than the
        // area it covers.
        const QRect picture(card->mapTo(stage.window.get(), card->pictureOffset()),
                            card->picture().deviceIndependentSize().toSize());
        EXPECT_FALSE(picture.isEmpty());
        EXPECT_TRUE(stage.window->rect().contains(picture))
            << "pointer moved by " << offset.x() << "," << offset.y() << ": picture at " << picture.x() << ","
            << picture.y() << " " << picture.width() << "x" << picture.height();
        stage.layer()->cancel();
    }
}

TEST(DragSourceWidget, AReleaseBeforeTheThresholdStartsNothingLater)
{
    SourceStage stage;
    dragdrop_test::pressAt(stage.source, stage.at(0));
    // The release ends the press. Otherwise the next move, 30 px from the old press point, would
    // pass the threshold and start a drag with no button held.
    dragdrop_test::releaseAt(stage.source, stage.at(2));
    dragdrop_test::dragTo(stage.source, stage.at(30));
    EXPECT_EQ(stage.starts, 0);
}

TEST(DragSourceWidget, ATouchMustBeHeldFor150Milliseconds)
{
    // Created before the stage, so the source's hold runs on this clock, and destroyed after it.
    // The test moves the time by hand and never really waits.
    toolkit::time::FakeTime time;
    SourceStage stage;

    // Held 149 ms, then moved: a scroll, not a drag.
    dragdrop_test::sendTouch(stage.source, QEvent::TouchBegin, stage.at(0));
    time.advance(std::chrono::milliseconds(149));
    dragdrop_test::sendTouch(stage.source, QEvent::TouchUpdate, stage.at(12));
    // Goes on to 249 ms, well past the hold. The press was given up by the move at 149 ms, so its
    // hold must not start a drag now.
    time.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(stage.layer()->isDragging());
    EXPECT_EQ(stage.starts, 0);
    // The first touch has to end, so that the next TouchBegin counts as a new press with its own
    // hold.
    dragdrop_test::sendTouch(stage.source, QEvent::TouchEnd, stage.at(12));

    // Held 150 ms: the drag starts where the finger is, and follows its move.
    dragdrop_test::sendTouch(stage.source, QEvent::TouchBegin, stage.at(0));
    // No move is sent here: the passing of time alone starts the drag.
    time.advance(std::chrono::milliseconds(150));
    EXPECT_TRUE(stage.layer()->isDragging());
    dragdrop_test::sendTouch(stage.source, QEvent::TouchUpdate, stage.at(12));
    EXPECT_TRUE(stage.layer()->isDragging());
    // One start over both touches, so the rejected one never reached the starter and the move did
    // not start a second drag.
    EXPECT_EQ(stage.starts, 1);
    dragdrop_test::sendTouch(stage.source, QEvent::TouchEnd, stage.at(12));
    EXPECT_FALSE(stage.layer()->isDragging());
}

TEST(DragSourceWidget, WithAHoldOfItsOwnAMouseWaitsTooAndThenDragsWhereItIs)
{
    toolkit::time::FakeTime time;
    SourceStage stage;
    // Has to be set before the press it is meant for.
    stage.dragSource->setHold(std::chrono::milliseconds(500));
    dragdrop_test::pressAt(stage.source, stage.at(0));
    // Without the hold these 10 px would start a mouse drag at once. Here they give the press up,
    // and waiting longer than 500 ms does not change that.
    dragdrop_test::dragTo(stage.source, stage.at(10));
    time.advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(stage.layer()->isDragging()) << "moved away before the hold";
    dragdrop_test::releaseAt(stage.source, stage.at(10));

    dragdrop_test::pressAt(stage.source, stage.at(0));
    time.advance(std::chrono::milliseconds(499));
    EXPECT_FALSE(stage.layer()->isDragging());
    // The last millisecond is advanced by itself, to show that the drag starts at 500 ms and not
    // before.
    time.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(stage.layer()->isDragging()) << "held still for the hold";
    EXPECT_EQ(stage.starts, 1);
    dragdrop_test::releaseAt(stage.source, stage.at(0));
    EXPECT_FALSE(stage.layer()->isDragging());
}

TEST(DragSourceWidget, EscapeCancelsTheDrag)
{
    SourceStage stage;
    dragdrop_test::pressAt(stage.source, stage.at(0));
    dragdrop_test::dragTo(stage.source, stage.at(10));
    ASSERT_TRUE(stage.layer()->isDragging());
    // The key goes to the window and not to the source, and the mouse button is still down, so the
    // drag ends through the key and not through a release.
    QTest::keyClick(stage.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(stage.layer()->isDragging());
    EXPECT_FALSE(stage.dragging());
}

} // namespace
