// The focusable list row (its keys, its focus flag, its menu key, its focus hand-off), the hover
// surface and the hover lift surface.

#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/components/interaction/ui/hover_lift_surface.h"
#include "app/components/interaction/ui/hover_surface.h"

#include "toolkit/router/motion.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using interaction::FocusableListRow;
using interaction::HoverLiftSurface;

// Puts one row in a window that is shown, exposed and active, and logs each callback as a word in
// calls, so a test can compare both which callbacks ran and how often.
struct RowStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Created without a parent; adding it to the layout makes the window its parent, so the window
    // deletes it and the stage keeps only a plain pointer.
    FocusableListRow *row = new FocusableListRow(new QLabel(QStringLiteral("Inbox")));
    QStringList calls;

    RowStage()
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(row);
        row->setOnActivate([this] { calls << QStringLiteral("open"); });
        row->setOnMovePrevious([this] { calls << QStringLiteral("up"); });
        row->setOnMoveNext([this] { calls << QStringLiteral("down"); });
        window->resize(400, 200);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Qt gives keyboard focus only within an active window, so the stage waits for activation
        // before it asks for the focus; otherwise key and focus checks would depend on timing.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        row->setFocus();
    }
};

TEST(FocusableListRow, KeysActivateAndMove)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList calls;
    };
    // The numpad key arrives with KeypadModifier set and must still activate, while Shift must
    // block the arrow. A plain test for no modifiers at all would therefore fail the second row.
    // An empty list means that no callback may run.
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, {"open"}},
        {"numpad Enter", Qt::Key_Enter, Qt::KeypadModifier, {"open"}},
        {"arrow up", Qt::Key_Up, Qt::NoModifier, {"up"}},
        {"arrow down", Qt::Key_Down, Qt::NoModifier, {"down"}},
        {"Space", Qt::Key_Space, Qt::NoModifier, {}},
        {"Shift+Up is another shortcut's", Qt::Key_Up, Qt::ShiftModifier, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case starts with an empty log, so calls holds just what this key
        // caused.
        RowStage stage;
        QTest::keyClick(stage.row, c.key, c.modifiers);
        EXPECT_EQ(stage.calls, c.calls);
    }
}

TEST(FocusableListRow, MissingCallbacksDoNothing)
{
    RowStage stage;
    stage.row->setOnActivate({});
    stage.row->setOnMoveNext({});
    // The return value tells the caller whether an action ran; with the callback cleared it is
    // false.
    EXPECT_FALSE(stage.row->activateRow());
    stage.row->move(1);
    QTest::mouseClick(stage.row, Qt::LeftButton);
    EXPECT_TRUE(stage.calls.isEmpty());
    // Only the sign of the step counts here: -3 calls the move-previous callback once, not three
    // times. That callback was left set, which also shows that clearing the others did not affect
    // it.
    stage.row->move(-3);
    EXPECT_EQ(stage.calls, QStringList{"up"});
}

TEST(FocusableListRow, KeepsAFlagOfItsFocus)
{
    RowStage stage;
    auto *other = new QLabel(QStringLiteral("other"), stage.window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.row->hasFocus(); }));
    EXPECT_TRUE(stage.row->isFocused());
    // Attached after the row has gained the focus, so the single change counted below is the loss.
    QSignalSpy changes(stage.row, &FocusableListRow::focusedChanged);
    other->setFocus();
    EXPECT_FALSE(stage.row->isFocused());
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(stage.row->objectName(), QStringLiteral("FocusableListRow"));
}

TEST(FocusableListRow, BecomingCurrentTakesTheFocusFromInsideTheRowAfterTheFrame)
{
    struct Case {
        const char *name;
        bool focusInside; // a field of the row holds the focus, else one outside it
        bool alreadyCurrent;
        bool removedBeforeTheFrame;
        bool takes;
    };
    // The focus is taken only when it sits inside the row, the row was not current before, and the
    // row still exists once the deferred work runs. Each of the last three rows breaks one of
    // these conditions.
    const Case cases[] = {
        {"focus inside", true, false, false, true},
        {"focus elsewhere", false, false, false, false},
        {"already current", true, true, false, false},
        {"removed first", true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RowStage stage;
        auto *inner = new QLineEdit(stage.row);
        inner->show();
        auto *outside = new QLineEdit(stage.window.get());
        outside->show();
        // Makes the row current while the focus is outside, where it takes nothing, and lets that
        // deferred work finish. The second setCurrent(true) further down is then no change, so the
        // inner field keeps the focus.
        if (c.alreadyCurrent) {
            outside->setFocus();
            stage.row->setCurrent(true);
            QApplication::processEvents();
        }
        (c.focusInside ? inner : outside)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return (c.focusInside ? inner : outside)->hasFocus(); }));
        stage.row->setCurrent(true);
        // The hand-over is deferred, so right after setCurrent the focus is still where the test
        // put it.
        EXPECT_FALSE(stage.row->hasFocus()) << "not before the next frame";
        // Deletes the row with its hand-over possibly still queued and clears the pointer, so the
        // check after the loop is skipped. What this case exercises is that the queued work does
        // not touch the deleted row.
        if (c.removedBeforeTheFrame)
            delete std::exchange(stage.row, nullptr);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (stage.row)
            EXPECT_EQ(stage.row->hasFocus(), c.takes);
    }
}

TEST(FocusableListRow, TheMenuKeyOpensTheRowsMenuBelowIt)
{
    RowStage stage;
    std::optional<QPoint> at;
    stage.row->setOnContextMenu([&](QPoint p) { at = p; });
    // A context menu event caused by the mouse must not reach this callback; only the keyboard one
    // below does.
    QContextMenuEvent pointer(QContextMenuEvent::Mouse, QPoint(5, 5), stage.row->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(stage.row, &pointer);
    EXPECT_FALSE(at.has_value());
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), stage.row->mapToGlobal(QPoint()));
    QApplication::sendEvent(stage.row, &key);
    ASSERT_TRUE(at.has_value());
    // The menu opens at the row's bottom left corner in global coordinates, although the event
    // itself carries the top left one, so the position comes from the row and not from the event.
    EXPECT_EQ(*at, stage.row->mapToGlobal(stage.row->rect().bottomLeft()));
}

// Holds a lift surface with animations switched off, so geometry can be checked right after each
// event. The motion scope is the first member: it is in force before the surface is built and ends
// after the window is gone.
struct SurfaceStage {
    toolkit::motion::ReducedMotionScope noMotion{true};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel *card = new QLabel(QStringLiteral("Card"));
    HoverLiftSurface *surface = new HoverLiftSurface(card, window.get());
    int taps = 0;

    SurfaceStage()
    {
        surface->setGeometry(20, 20, 200, 80);
        window->resize(400, 200);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void enter()
    {
        // The three points are local, window and global positions: the surface sits at (20, 20),
        // so local (5, 5) is (25, 25) in the window.
        QEnterEvent event(QPointF(5, 5), QPointF(25, 25), surface->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(surface, &event);
    }
};

// A removed row hands the focus on: to a row after it, else the nearest row before it, and to any
// other control only when no row is left; nothing inside the removed row takes it.
TEST(FocusableListRow, ARemovedRowHandsTheFocusToAnotherRowFirst)
{
    struct Case {
        const char *name;
        QStringList rows;   // top to bottom, between the "Above" and "Below" buttons
        const char *removed;
        const char *focused; // after the removal
    };
    // Taking the next control in tab order would pass the first row but fail the second, where it
    // leads to the Below button; rows have to be searched in both directions before other
    // controls.
    const Case cases[] = {
        {"a row after it", {"one", "two", "three"}, "two", "three"},
        {"the last row: the nearest before it, not the button after", {"one", "two", "three"}, "three", "two"},
        {"no row left: the control after it", {"one"}, "one", "Below"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        const auto button = [&](const QString &name) {
            auto *b = new QPushButton(name);
            b->setObjectName(name);
            layout->addWidget(b);
        };
        button(QStringLiteral("Above"));
        FocusableListRow *removed = nullptr;
        for (const QString &name : c.rows) {
            // A control inside each row, which must not take the focus of its own row.
            auto *inner = new QPushButton(QStringLiteral("inner ") + name);
            auto *row = new FocusableListRow(inner);
            row->setObjectName(name);
            layout->addWidget(row);
            if (name == QLatin1String(c.removed))
                removed = row;
        }
        button(QStringLiteral("Below"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Activates the window directly so that the setFocus below takes effect and focusWidget()
        // can report it.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(removed);
        removed->setFocus(Qt::TabFocusReason);
        int ran = 0;
        // The removal is passed in as a callback, so the row can deal with the focus around it.
        // Hiding a focused widget makes Qt move the focus along the tab chain by itself, which is
        // not the order expected here.
        removed->runRemoving([&] {
            ++ran;
            removed->hide();
            removed->deleteLater();
        });
        QApplication::processEvents();
        // The removal must run exactly once, whichever way the focus goes.
        EXPECT_EQ(ran, 1);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focused));
    }
}

// The hover surface follows the pointer unless its owner forces the hover; disabled, it never
// counts as hovered. With animations off its colour is the end colour at once.
TEST(HoverSurface, ThePointerCountsOnlyWhenNotForcedAndEnabled)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    struct Case {
        const char *name;
        // Three states: empty follows the pointer, while true or false overrides it.
        std::optional<bool> forced;
        bool enabled;
        bool hoveredAfterEnter;
        // What onHover is expected to report over one enter and one leave. It stays empty when the
        // hover is forced or the surface is disabled, since the pointer then changes nothing.
        QStringList reports;
    };
    const Case cases[] = {
        {"followed", std::nullopt, true, true, {"true", "false"}},
        {"forced off", false, true, false, {}},
        {"forced on", true, true, true, {}},
        {"disabled", std::nullopt, false, false, {}},
    };
    const QColor hover(10, 20, 30);
    const QColor base(200, 200, 200);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList reports;
        interaction::HoverSurfaceInputs inputs;
        inputs.hoverColor = hover;
        inputs.baseColor = base;
        inputs.forcedHover = c.forced;
        inputs.onHover = [&](bool on) { reports << (on ? "true" : "false"); };
        interaction::HoverSurface surface(new QLabel(QStringLiteral("Row")), inputs);
        surface.setEnabled(c.enabled);
        surface.show();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&surface, &enter);
        EXPECT_EQ(surface.isHovered(), c.hoveredAfterEnter);
        // Reads the colour without waiting, which works only because the motion scope above makes
        // the change immediate.
        EXPECT_EQ(surface.shownColor(), c.hoveredAfterEnter ? hover : base);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&surface, &leave);
        // After the leave only a forced hover on an enabled surface remains: an empty forced
        // counts as false, so the followed row ends unhovered and the forced on row stays hovered.
        EXPECT_EQ(surface.isHovered(), c.forced.value_or(false) && c.enabled);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST(HoverLiftSurface, LiftsWhileHoveredAndPressesDownWhilePressed)
{
    SurfaceStage stage;
    stage.surface->setOnTap([&stage] { ++stage.taps; });
    // Setting a tap action is what switches the cursor to the pointing hand; the next test checks
    // the surface without one.
    EXPECT_EQ(stage.surface->cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy hovered(stage.surface, &HoverLiftSurface::hoveredChanged);

    stage.enter();
    EXPECT_TRUE(stage.surface->isHovered());
    // The card moves inside the surface while its size stays 200 by 80: y is -1 when hovered, 1
    // when pressed and 0 at rest.
    EXPECT_EQ(stage.card->geometry(), QRect(0, -1, 200, 80));

    QTest::mousePress(stage.surface, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(stage.surface->isHovered()); // pressed is not hovered
    EXPECT_EQ(stage.card->geometry(), QRect(0, 1, 200, 80));

    QTest::mouseRelease(stage.surface, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(stage.taps, 1);
    // The pointer is still over the surface after the release, so the card returns to the lifted
    // position and not to rest.
    EXPECT_EQ(stage.card->geometry(), QRect(0, -1, 200, 80));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(stage.surface, &leave);
    EXPECT_EQ(stage.card->geometry(), QRect(0, 0, 200, 80));
    // Pressing ends the hovered state and releasing restores it, so one click adds two changes to
    // those of enter and leave.
    EXPECT_EQ(hovered.size(), 4); // in, pressed, released, out
}

TEST(HoverLiftSurface, NoTapActionNoClickCursor)
{
    SurfaceStage stage;
    EXPECT_NE(stage.surface->cursor().shape(), Qt::PointingHandCursor);
    // With no action set, a full click must simply pass without effect.
    QTest::mouseClick(stage.surface, Qt::LeftButton, {}, QPoint(5, 5));
    // Released outside: no tap.
    stage.surface->setOnTap([&stage] { ++stage.taps; });
    QTest::mousePress(stage.surface, Qt::LeftButton, {}, QPoint(5, 5));
    // The surface is 200 wide, so x = 500 lies outside it and the press that began inside is
    // abandoned.
    QTest::mouseRelease(stage.surface, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(stage.taps, 0);
}

} // namespace
