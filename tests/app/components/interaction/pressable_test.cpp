// The tap target: what activates it, what it reports to assistive tools, how big it is, and
// the tooltip that waits for its own delay.

#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/interaction/ui/targets.h"

#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QShortcut>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

namespace {

using interaction::Pressable;

struct Stage {
    // Declared before the pressable, whose initialiser takes it as parent. The window owns the
    // pressable, which is why that is a plain pointer.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Pressable *pressable = new Pressable(new QLabel(QStringLiteral("Open")), window.get());
    int taps = 0;

    // The default of 900 lies on the wide side of the 600 px limit at which the touch target
    // changes.
    explicit Stage(int width = 900)
    {
        // The handler holds the stage's own address, so a stage has to stay where it was built.
        pressable->setOnTap([this] { ++taps; });
        window->resize(width, 400);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // No layout manages the pressable, so it is given its preferred size by hand. This comes
        // after the resize because the window's width decides the smallest target.
        pressable->adjustSize();
    }
};

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int taps;
};

TEST(Pressable, KeysActivateOnlyWhileFocused)
{
    const KeyCase cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
        {"numpad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"a letter", Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each row, so the count starts at 0 and no focus or press is carried
        // over.
        Stage stage;
        stage.pressable->setFocus();
        QTest::keyClick(stage.pressable, c.key, c.modifiers);
        EXPECT_EQ(stage.taps, c.taps);
    }
}

// The activation keys are the surface's own; an owner's shortcut on another key still fires.
TEST(Pressable, OwnerShortcutsOnTheActivationKeysGiveWay)
{
    struct Case {
        const char *name;
        QKeySequence shortcut;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int taps;
        int shortcuts;
    };
    // Every row expects exactly one of the two to react. For the activation keys the tap wins over
    // the shortcut, and for D only the shortcut fires.
    const Case cases[] = {
        {"Space", QKeySequence(Qt::Key_Space), Qt::Key_Space, Qt::NoModifier, 1, 0},
        {"Enter", QKeySequence(Qt::Key_Return), Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"numpad Enter", QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {"another key", QKeySequence(Qt::Key_D), Qt::Key_D, Qt::NoModifier, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        int fired = 0;
        // WidgetShortcut limits it to the time when the pressable itself has the focus, the same
        // condition under which its keys work, so the two really compete.
        auto *shortcut = new QShortcut(c.shortcut, stage.pressable, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, [&] { ++fired; });
        // Qt matches shortcuts only in the active window. Without this the D row could fail and
        // the others would pass without any contest.
        QApplication::setActiveWindow(stage.window.get());
        stage.pressable->setFocus();
        QTest::keyClick(stage.pressable, c.key, c.modifiers);
        EXPECT_EQ(stage.taps, c.taps);
        EXPECT_EQ(fired, c.shortcuts);
    }
}

TEST(Pressable, AHeldKeyTapsOnce)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        Stage stage;
        stage.pressable->setFocus();
        // The last argument marks the event as an auto-repeat. Only the repeat is sent, with no
        // first press, so any tap counted would come from it.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(stage.pressable, &repeat);
        EXPECT_EQ(stage.taps, 0);
        // Left unaccepted, so the repeat is not swallowed and can pass on to a parent.
        EXPECT_FALSE(repeat.isAccepted());
    }
}

TEST(Pressable, DisablingEndsAPressAndTheCursorFollows)
{
    Stage stage;
    EXPECT_EQ(stage.pressable->cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(stage.pressable, Qt::LeftButton);
    ASSERT_TRUE(stage.pressable->isPressed());
    // Disabled in the middle of a press: the pressed state has to end at once, since the release
    // that follows must not count as a tap.
    stage.pressable->setEnabled(false);
    EXPECT_FALSE(stage.pressable->isPressed());
    QTest::mouseRelease(stage.pressable, Qt::LeftButton);
    EXPECT_EQ(stage.taps, 0);
    stage.pressable->setEnabled(true);
    EXPECT_EQ(stage.pressable->cursor().shape(), Qt::PointingHandCursor);
}

TEST(Pressable, ClickRunsTheActionOnceAndNotWhenDisabledOrDraggedAway)
{
    Stage stage;
    QTest::mouseClick(stage.pressable, Qt::LeftButton);
    EXPECT_EQ(stage.taps, 1);

    // Pressed inside, released outside: no tap.
    QTest::mousePress(stage.pressable, Qt::LeftButton);
    // A move names no changed button, while the held left button is given separately. The point
    // (-20, -20) lies above and to the left of the pressable.
    QMouseEvent move(QEvent::MouseMove, QPointF(-20, -20), stage.pressable->mapToGlobal(QPointF(-20, -20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(stage.pressable, &move);
    QTest::mouseRelease(stage.pressable, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(stage.taps, 1);

    stage.pressable->setEnabled(false);
    QTest::mouseClick(stage.pressable, Qt::LeftButton);
    // A direct call skips the mouse and key handling, so the action itself has to respect the
    // disabled state. The count stays at the 1 of the first click.
    stage.pressable->activate();
    EXPECT_EQ(stage.taps, 1);
    EXPECT_EQ(stage.pressable->cursor().shape(), Qt::ArrowCursor);
}

TEST(Pressable, TheActionMayDeleteThePressable)
{
    Stage stage;
    // Deleting the pressable also destroys this handler while it runs. It does nothing after the
    // delete, and the key handling that called it must not touch the pressable afterwards either.
    stage.pressable->setOnTap([&stage] { delete stage.pressable; });
    // Becomes null when the object dies. The stage's own pointer is not cleared by the delete, so
    // the test looks only at this one from here on.
    QPointer<Pressable> watched = stage.pressable;
    watched->setFocus();
    QTest::keyClick(watched.data(), Qt::Key_Space);
    EXPECT_TRUE(watched.isNull());
}

TEST(Pressable, NeverSmallerThanTheTouchTarget)
{
    // The two sides of the limit: 599 px still gets the 44 px target and 600 px gets 28.
    for (const auto &[width, side] : {std::pair{599, 44}, std::pair{600, 28}}) {
        SCOPED_TRACE(width);
        Stage stage(width);
        // A bare QWidget has no preferred size of its own, so the smallest target alone decides
        // the hint.
        stage.pressable->setChild(new QWidget);
        EXPECT_EQ(interaction::touchTargetSize(stage.pressable), side);
        EXPECT_EQ(stage.pressable->sizeHint(), QSize(side, side));
        // An explicit minimum replaces the one derived from the width, and it may be smaller: 16
        // instead of 44 or 28.
        stage.pressable->setMinimumTarget(16);
        EXPECT_EQ(stage.pressable->sizeHint(), QSize(16, 16));
    }
}

TEST(Pressable, ReportsSelectedAndRadioStates)
{
    Stage stage;
    stage.pressable->setLabel(QStringLiteral("Board view"));
    stage.pressable->setSelected(true);
    QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(stage.pressable);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->role(), QAccessible::Button);
    EXPECT_EQ(plain->text(QAccessible::Name), QStringLiteral("Board view"));
    EXPECT_TRUE(plain->state().selected);

    stage.pressable->setRadioMark(true);
    // Asked of the interface obtained before the change, so role and state must be worked out at
    // each query and not stored when it was made.
    EXPECT_EQ(plain->role(), QAccessible::RadioButton);
    EXPECT_TRUE(plain->state().checked);
    // For a radio mark, being selected is reported as checked, so clearing the one clears the
    // other.
    stage.pressable->setSelected(false);
    EXPECT_FALSE(plain->state().checked);
}

TEST(DelayedToolTip, ShowsAfterItsOwnDelayAndNotOnQtsEvent)
{
    toolkit::time::FakeTime time;
    // Set before the stage is built, so the tooltip's timers run on the fake clock. The inner
    // block destroys the stage before the source is put back, so none of its timers is left on a
    // clock that is about to go.
    toolkit::time::setTimerSource(&time);
    {
        Stage stage;
        interaction::setDelayedToolTip(stage.pressable, QStringLiteral("Opens the list"),
                                       std::chrono::milliseconds(400));
        // Qt's own property stays empty, so Qt has no text to show at its own time. The text has
        // to be read through delayedToolTipOf().
        EXPECT_TRUE(stage.pressable->toolTip().isEmpty());
        EXPECT_EQ(interaction::delayedToolTipOf(stage.pressable), QStringLiteral("Opens the list"));

        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), stage.pressable->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(stage.pressable, &enter);
        // One millisecond short of the 400, then exactly on it, which pins the delay from both
        // sides.
        time.advance(std::chrono::milliseconds(399));
        EXPECT_FALSE(QToolTip::isVisible());
        time.advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Opens the list"));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(stage.pressable, &leave);

        // Leaving before the delay cancels it.
        interaction::setDelayedToolTip(stage.pressable, QStringLiteral("Second"));
        QApplication::sendEvent(stage.pressable, &enter);
        QApplication::sendEvent(stage.pressable, &leave);
        time.advance(std::chrono::milliseconds(500));
        // Compares the text and not the visibility, so it does not matter whether the first tip is
        // still on screen.
        EXPECT_NE(QToolTip::text(), QStringLiteral("Second"));

        // A name that looks like markup is shown as written, not as rich text.
        interaction::setDelayedToolTip(stage.pressable, QStringLiteral("Expand <b>Work</b>"),
                                       std::chrono::milliseconds(0));
        QApplication::sendEvent(stage.pressable, &enter);
        // A delay of 0 still goes through the timer, so the clock has to move before the tip
        // appears.
        time.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("&lt;b&gt;Work&lt;/b&gt;"))) << QToolTip::text().toStdString();
        QApplication::sendEvent(stage.pressable, &leave);

        // An empty text takes the tooltip off again.
        interaction::setDelayedToolTip(stage.pressable, QString());
        EXPECT_TRUE(interaction::delayedToolTipOf(stage.pressable).isEmpty());
    }
    toolkit::time::setTimerSource(nullptr);
}

TEST(Haptics, ScopedSinkCountsAndRestores)
{
    using interaction::haptics::Feedback;
    std::vector<Feedback> outer;
    interaction::haptics::ScopedSink outerSink([&](Feedback f) { outer.push_back(f); });
    {
        int inner = 0;
        // While it lives it takes the place of the outer sink and does not add to it. Its end
        // brings the outer one back.
        interaction::haptics::ScopedSink innerSink([&](Feedback) { ++inner; });
        interaction::haptics::selectionClick();
        EXPECT_EQ(inner, 1);
    }
    interaction::haptics::selectionClick();
    interaction::haptics::impact(Feedback::mediumImpact);
    // Two entries, in order. The click made inside the block is missing, as only the inner sink
    // received it; had it reached both, there would be three.
    EXPECT_EQ(outer, (std::vector<Feedback>{Feedback::selectionClick, Feedback::mediumImpact}));
}

} // namespace
