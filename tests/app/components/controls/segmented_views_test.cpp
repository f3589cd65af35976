// The view-mode toggle and the segmented control: sizes by window width, the arrow keys and where
// they stop, taps that change nothing, the selection click before the change, and the thumb.

#include "app/components/controls/state/segment_layout.h"
#include "app/components/controls/ui/segmented_control.h"
#include "app/components/controls/ui/view_mode_toggle.h"
#include "app/components/interaction/state/haptics.h"

#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using controls::SegmentedControl;
using controls::ViewModeToggle;
using interaction::haptics::Feedback;

// A window whose own key handler stands for whatever sits outside the control.
class OuterWindow final : public QWidget {
public:
    // Qt hands a key event that a child ignores on to its parent, so a key in this list is one the
    // control declined, and a key missing from it is one the control took.
    QList<int> keysReached;

protected:
    void keyPressEvent(QKeyEvent *event) override { keysReached.append(event->key()); }
};

// Records the haptic and the handler in the order they come.
struct Journal {
    QStringList events;
    // Declared after the list it writes to, so it is destroyed first and cannot write to a list
    // that is gone. Feedback other than the selection click is not recorded.
    interaction::haptics::ScopedSink sink{[this](Feedback f) {
        if (f == Feedback::selectionClick)
            events << QStringLiteral("click");
    }};
};

struct ToggleStage {
    std::unique_ptr<OuterWindow> window = std::make_unique<OuterWindow>();
    Journal journal;
    ViewModeToggle *toggle = nullptr;
    // Puts the thumb at its new place at once, so tests can compare exact rectangles straight
    // after setting a value.
    toolkit::motion::ReducedMotionScope noMotion{true};

    // The default width of 900 is above the compact line at 600, so a stage without a width gets
    // the 72 by 32 control.
    explicit ToggleStage(bool grid, int width = 900)
    {
        window->resize(width, 400);
        // The handler only writes down the choice and never gives it back through setValue. The
        // control therefore keeps the value it was built with, which the arrow and tap tests rely
        // on.
        toggle = ViewModeToggle::listGrid(grid, [this](bool g) {
            journal.events << (g ? QStringLiteral("grid") : QStringLiteral("list"));
        }, window.get());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        toggle->setFocus();
    }
};

TEST(ViewModeToggle, SizeFollowsTheWindowsCompactLine)
{
    struct Case {
        int windowWidth;
        QSize control;
        int segment;
    };
    // One width on each side of the line: 599 is still compact, 600 is not.
    for (const Case &c : {Case{599, {92, 44}, 44}, Case{600, {72, 32}, 34}}) {
        SCOPED_TRACE(c.windowWidth);
        ToggleStage stage(false, c.windowWidth);
        EXPECT_EQ(stage.toggle->size(), c.control);
        // A 2 px inset surrounds two equal segments: 2 + 44 + 44 + 2 = 92 and 2 + 34 + 34 + 2 =
        // 72. The second segment therefore starts at 46 or 36, and its height is the control's
        // less 4.
        EXPECT_EQ(stage.toggle->segment(1)->geometry(), QRect(2 + c.segment, 2, c.segment, c.control.height() - 4));
    }

    // Crossing the line while shown resizes the control.
    ToggleStage stage(false, 900);
    // The size is checked right after the resize with no event loop in between, so the control has
    // to react within the window's own resize.
    stage.window->resize(599, 400);
    EXPECT_EQ(stage.toggle->size(), QSize(92, 44));
    stage.window->resize(600, 400);
    EXPECT_EQ(stage.toggle->size(), QSize(72, 32));
}

TEST(ViewModeToggle, ArrowsSelectAndStopAtTheEndsWithoutWrapping)
{
    struct Case {
        const char *name;
        bool grid;
        Qt::Key key;
        QStringList events;
        bool reachesOutside;
    };
    const Case cases[] = {
        {"right on list", false, Qt::Key_Right, {"click", "grid"}, false},
        {"left on grid", true, Qt::Key_Left, {"click", "list"}, false},
        {"right on grid, the last", true, Qt::Key_Right, {}, true},
        {"left on list, the first", false, Qt::Key_Left, {}, true},
        {"another key", false, Qt::Key_Down, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ToggleStage stage(c.grid);
        QTest::keyClick(stage.toggle, c.key);
        EXPECT_EQ(stage.journal.events, c.events);
        // An arrow with nowhere to go must be left to the widgets outside, so a press either
        // produces events or reaches the window, never both.
        EXPECT_EQ(stage.window->keysReached.contains(c.key), c.reachesOutside);
        // The control follows the value it is given, not its own choice.
        EXPECT_EQ(stage.toggle->value().toBool(), c.grid);
    }
}

TEST(ViewModeToggle, AutoRepeatCountsAsAPress)
{
    ToggleStage stage(false);
    // The last argument marks the event as an auto-repeat. QTest::keyClick sends plain presses, so
    // this one is built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(stage.toggle, &repeat);
    EXPECT_EQ(stage.journal.events, (QStringList{"click", "grid"}));
}

TEST(ViewModeToggle, TappingTheSelectedSegmentCallsNothing)
{
    ToggleStage stage(true);
    // Grid is the current value, so its segment gives neither the haptic nor the handler call.
    QTest::mouseClick(stage.toggle->segment(1), Qt::LeftButton);
    EXPECT_TRUE(stage.journal.events.isEmpty());

    QTest::mouseClick(stage.toggle->segment(0), Qt::LeftButton);
    EXPECT_EQ(stage.journal.events, (QStringList{"click", "list"}));
}

TEST(ViewModeToggle, AnnouncesItselfAndItsSegments)
{
    ToggleStage stage(true);
    // Qt keeps the accessible interfaces it returns here and deletes them itself; the test must
    // not.
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(stage.toggle);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->text(QAccessible::Name), QStringLiteral("View mode"));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(stage.toggle->segment(1));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(stage.toggle->segment(0));
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("List view"));
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Grid view"));
    EXPECT_TRUE(grid->state().selected);
    EXPECT_FALSE(list->state().selected);
    EXPECT_EQ(grid->role(), QAccessible::Button);
}

TEST(ViewModeToggle, ThumbFollowsTheGivenValue)
{
    ToggleStage stage(false);
    // In the 72 by 32 control the thumb lies 2 px in and covers one segment: 34 wide and 32 - 4 =
    // 28 high. One step to the right moves it to 2 + 34 = 36.
    const QRectF listThumb(2, 2, 34, 28);
    EXPECT_EQ(stage.toggle->thumbRect(), listThumb);

    // A value that is none of the items: the first segment.
    stage.toggle->setValue(QStringLiteral("board"));
    EXPECT_EQ(stage.toggle->currentIndex(), 0);
    EXPECT_EQ(stage.toggle->thumbRect(), listThumb);

    // Reduced motion: at the new place at once.
    stage.toggle->setValue(true);
    EXPECT_EQ(stage.toggle->thumbRect(), QRectF(36, 2, 34, 28));
    // Exact values hold because nothing is animated here; during a slide they could lie in
    // between.
    EXPECT_EQ(stage.toggle->segment(1)->selectedness(), 1.0);
    EXPECT_EQ(stage.toggle->segment(0)->selectedness(), 0.0);
}

TEST(ViewModeToggle, ThumbSlidesWhenMotionIsOn)
{
    ToggleStage stage(false);
    // Declared after the stage, so it replaces the stage's reduced motion for the rest of this
    // test and ends before the stage does.
    toolkit::motion::ReducedMotionScope motion(false);
    stage.toggle->setValue(true);
    // The resting rectangle is where the thumb is heading and thumbRect is where it is now. They
    // differ right after the change because the slide starts from the old place.
    EXPECT_NE(stage.toggle->thumbRect(), stage.toggle->restingThumbRect());
    // Runs the event loop so the animation can advance, and gives up after 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stage.toggle->thumbRect() == stage.toggle->restingThumbRect(); }, 2000));
}

TEST(SegmentAlignment, RunsFromLeftToRightEdgeAndSurvivesOneSegment)
{
    struct Case {
        double position;
        int count;
        double alignment;
    };
    // The alignment is 2 * position / (count - 1) - 1: place 1 of 3 gives 2 / 2 - 1 = 0, and 0.5
    // of 2 gives 1 / 1 - 1 = 0. One segment would divide 0 by 0 and yield a NaN, so counts of one
    // and none answer -1, the left edge.
    for (const Case &c : {Case{0, 3, -1}, Case{1, 3, 0}, Case{2, 3, 1}, Case{0.5, 2, 0}, Case{0, 1, -1},
                          Case{0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.count);
        const double a = controls::segmentAlignment(c.position, c.count);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_DOUBLE_EQ(a, c.alignment);
    }
    EXPECT_EQ(controls::currentSegmentIndex({1, 2, 3}, 3), 2);
    // A value that is not in the list falls back to index 0, so callers do not get a "not found"
    // result to handle.
    EXPECT_EQ(controls::currentSegmentIndex({1, 2, 3}, 7), 0);
}

struct ControlStage {
    std::unique_ptr<OuterWindow> window = std::make_unique<OuterWindow>();
    Journal journal;
    SegmentedControl *control = nullptr;
    toolkit::motion::ReducedMotionScope noMotion{true};

    ControlStage(QList<controls::TextSegmentItem> items, const QVariant &value, int width = 900)
    {
        window->resize(width, 400);
        auto *layout = new QVBoxLayout(window.get());
        control = new SegmentedControl(std::move(items), value, QStringLiteral("Calendar view"));
        // Only records the value; as in the toggle's stage, nothing is set back on the control.
        control->setOnChanged([this](const QVariant &v) { journal.events << v.toString(); });
        layout->addWidget(control);
        // Takes up the spare height, so the control keeps its own height instead of being judged
        // on one the layout stretched it to.
        layout->addStretch(1);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        control->setFocus();
    }
};

// The first string of each pair is the value the handler reports, the second the label.
const QList<controls::TextSegmentItem> kViews = {
    {QStringLiteral("day"), QStringLiteral("Day")},
    {QStringLiteral("week"), QStringLiteral("Week")},
    {QStringLiteral("month"), QStringLiteral("Month")},
};

TEST(SegmentedControl, OneSegmentFillsTheTrack)
{
    ControlStage stage({{QStringLiteral("only"), QStringLiteral("Only")}}, QStringLiteral("only"));
    // The track inside the 2 px inset. It is worked out from the control's real size because the
    // layout's margins vary with the style.
    const QRectF inner = QRectF(stage.control->rect()).adjusted(2, 2, -2, -2);
    EXPECT_EQ(stage.control->thumbRect(), inner);
    EXPECT_EQ(QRectF(stage.control->segment(0)->geometry()), inner);
    // Either arrow is at an end.
    QTest::keyClick(stage.control, Qt::Key_Right);
    QTest::keyClick(stage.control, Qt::Key_Left);
    EXPECT_TRUE(stage.journal.events.isEmpty());
    // A lone segment is both first and last, so neither arrow has a target and both pass through,
    // in the order pressed.
    EXPECT_EQ(stage.window->keysReached, (QList<int>{Qt::Key_Right, Qt::Key_Left}));
}

TEST(SegmentedControl, SegmentsShareTheWidthAndTheThumbSitsUnderTheCurrentOne)
{
    ControlStage stage(kViews, QStringLiteral("week"));
    const QRectF inner = QRectF(stage.control->rect()).adjusted(2, 2, -2, -2);
    const qreal third = inner.width() / 3;
    EXPECT_EQ(stage.control->height(), 32);
    // Segment geometry is in whole pixels while a third of the width may not be, hence the
    // tolerance of one pixel. The thumb is compared with the fractional third.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(stage.control->segment(i)->geometry().width(), third, 1);
    EXPECT_EQ(stage.control->thumbRect(), QRectF(inner.left() + third, inner.top(), third, inner.height()));
    stage.control->setValue(QStringLiteral("month"));
    // At the last place the thumb ends on the inner edge; the tiny tolerance absorbs the rounding
    // of adding up thirds.
    EXPECT_NEAR(stage.control->thumbRect().right(), inner.right(), 1e-9);
}

TEST(SegmentedControl, ArrowsAndTapsGoThroughTheHandlerOnly)
{
    ControlStage stage(kViews, QStringLiteral("month"));
    QTest::keyClick(stage.control, Qt::Key_Right);
    EXPECT_TRUE(stage.journal.events.isEmpty());
    EXPECT_EQ(stage.window->keysReached, QList<int>{Qt::Key_Right});
    QTest::keyClick(stage.control, Qt::Key_Left);
    // Month is still the current value, because the week chosen by the arrow was only reported.
    // This tap therefore logs nothing, and a control that adopted its own choice would log "month"
    // here.
    QTest::mouseClick(stage.control->segment(2), Qt::LeftButton);
    QTest::mouseClick(stage.control->segment(0), Qt::LeftButton);
    EXPECT_EQ(stage.journal.events, (QStringList{"click", "week", "click", "day"}));
    EXPECT_EQ(stage.control->value(), QStringLiteral("month"));
}

TEST(SegmentedControl, TallerInCompactWindows)
{
    ControlStage stage(kViews, QStringLiteral("day"), 599);
    EXPECT_EQ(stage.control->height(), 44);
    stage.window->resize(700, 400);
    EXPECT_EQ(stage.control->height(), 32);
}

} // namespace
