// The linked-items tab control's sideways drag that makes the other tab the default, and the
// list find bar's counter and keys.

#include "app/components/controls/ui/linked_items_tab_control.h"
#include "app/components/controls/ui/list_find_bar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/theme/ui/text_label.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using controls::ContentTab;
using controls::LinkedItemsTabControl;
using interaction::haptics::Feedback;

// Sends one left-button event straight to the widget, at a point in the widget's own coordinates,
// so points outside it also arrive. Qt expects a move to name no button as its cause and to list
// the pressed ones in held; a release passes none as held.
void sendMouse(QWidget *target, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// 400 px wide in a shown window: two halves of 200; null when the window cannot be shown.
LinkedItemsTabControl *shownControl(LinkedItemsTabControl::Inputs inputs, QWidget &window)
{
    // The window becomes the owner, so the pointer returned is good only as long as the caller's
    // window.
    auto *control = new LinkedItemsTabControl(std::move(inputs), &window);
    control->setGeometry(0, 0, 400, 46);
    window.resize(400, 80);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? control : nullptr;
}

TEST(LinkedItemsTabControl, ADragPastFortyPercentOfAHalfMakesTheRightTabTheDefault)
{
    struct Case {
        const char *name;
        const char *defaultTab;
        int pressed;              // the tab's place, 0 or 1
        // Each share is measured from the press, not from the move before: 0.45 then 0.5 means 90
        // px and then 100 px from the start.
        std::vector<qreal> moves; // sideways, in shares of a half of the width
        bool withSetter;
        bool cancelled;
        // Empty means the handler must not be called at all.
        std::optional<QString> setDefault;
        // With the line at 40 % of 200 = 80 px, a drag to 60 px gives just the start, 1. Going to
        // 90 and 100 px gives start, crossing and end, 3. Going to 90 and back to 20 px gives
        // start and two crossings, also 3, but sets no default.
        int felt; // the start, each crossing of the line, and an end past it
    };
    // The new default is the tab that is not the default now, whichever of the two was dragged. A
    // cancelled drag ends as a release at the same place would: past the line it still sets the
    // default.
    const Case cases[] = {
        {"left tab 30 %", "tasks", 0, {0.3}, true, false, std::nullopt, 1},
        {"left tab 50 %", "tasks", 0, {0.45, 0.5}, true, false, QStringLiteral("notes"), 3},
        {"right tab 50 % left", "tasks", 1, {-0.5}, true, false, QStringLiteral("notes"), 3},
        {"notes first", "notes", 0, {0.5}, true, false, QStringLiteral("tasks"), 3},
        {"past, then back", "tasks", 0, {0.45, 0.1}, true, false, std::nullopt, 3},
        {"cancelled past the line", "tasks", 0, {0.5}, true, true, QStringLiteral("notes"), 3},
        {"cancelled before it", "tasks", 0, {0.2}, true, true, std::nullopt, 1},
        {"no one to tell", "tasks", 0, {0.5}, false, false, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Feedback> felt;
        const interaction::haptics::ScopedSink sink([&felt](Feedback f) { felt.push_back(f); });
        std::vector<QString> defaults;
        LinkedItemsTabControl::Inputs inputs;
        inputs.taskCount = 12;
        inputs.noteCount = 3;
        inputs.defaultTab = QString::fromLatin1(c.defaultTab);
        // Without this handler no drag starts, so the last case feels nothing, not even the start.
        if (c.withSetter)
            inputs.onSetDefault = [&defaults](const QString &tab) { defaults.push_back(tab); };
        // Declared after the two lists its control's handlers write to, so the window and its
        // control are destroyed before them.
        QWidget window;
        LinkedItemsTabControl *control = shownControl(std::move(inputs), window);
        // Ends the test here if the window was not shown, before the null pointer is used.
        ASSERT_TRUE(control);

        const QRect tab = control->tabRect(c.pressed);
        EXPECT_EQ(tab.width(), 200) << "two halves of the width";
        const QPointF start = QRectF(tab).center();
        sendMouse(control, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Kept outside the loop so that the release comes at the place of the last move.
        QPointF at = start;
        for (const qreal share : c.moves) {
            at = start + QPointF(share * 200, 0);
            sendMouse(control, QEvent::MouseMove, at, Qt::LeftButton);
        }
        if (c.cancelled)
            control->cancelDrag();
        else
            sendMouse(control, QEvent::MouseButtonRelease, at, Qt::NoButton);

        EXPECT_EQ(defaults, c.setDefault ? std::vector<QString>{*c.setDefault} : std::vector<QString>{});
        // Only the number of haptics is compared, not their kinds.
        EXPECT_EQ(int(felt.size()), c.felt);
        EXPECT_FALSE(control->isDragging());
    }
}

TEST(LinkedItemsTabControl, TheDraggedTabFollowsInsideLiftedAndTheOtherSlidesOver)
{
    LinkedItemsTabControl::Inputs inputs;
    // An empty function is still a handler, and one has to be set for a drag to start.
    inputs.onSetDefault = [](const QString &) {};
    QWidget window;
    LinkedItemsTabControl *control = shownControl(std::move(inputs), window);
    ASSERT_TRUE(control);
    const QPointF start = QRectF(control->tabRect(0)).center();
    sendMouse(control, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // 60 px is short of the line at 80 px, so the other tab has no reason to move yet.
    sendMouse(control, QEvent::MouseMove, start + QPointF(60, 0), Qt::LeftButton);
    EXPECT_EQ(control->tabRect(0).left(), 60) << "follows the pointer at once";
    // The tab is 200 px wide in a 400 px control, so its left edge can go no further than 200, and
    // no lower than 0 on the way back.
    sendMouse(control, QEvent::MouseMove, start + QPointF(900, 0), Qt::LeftButton);
    EXPECT_EQ(control->tabRect(0).left(), 200) << "never past the control's end";
    sendMouse(control, QEvent::MouseMove, start + QPointF(-900, 0), Qt::LeftButton);
    EXPECT_EQ(control->tabRect(0).left(), 0);
    sendMouse(control, QEvent::MouseMove, start + QPointF(120, 0), Qt::LeftButton);
    // Motion is not reduced in this test, so the slide and the lift take time and are waited for.
    // The exact comparison works because an animation finishes on its end value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->tabRect(1).left() == 0 && control->dragScale() == 1.05; }, 1000))
        << "past the line the other tab takes the dragged tab's slot; the dragged one is lifted";
    // The handler ignores the tab it is told, so the control is given no new default and both tabs
    // return to where they began, 0 and 200.
    sendMouse(control, QEvent::MouseButtonRelease, start + QPointF(120, 0), Qt::NoButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->tabRect(0).left() == 0 && control->tabRect(1).left() == 200; },
                                1000))
        << "both go back to the slots the default gives";
}

TEST(LinkedItemsTabControl, CountsOfNoneShowZero)
{
    // Needs no window, since the labels are read without drawing anything. The counts are left at
    // their defaults.
    LinkedItemsTabControl control({});
    EXPECT_EQ(control.labelOf(ContentTab::tasks), "Tasks (0)");
    EXPECT_EQ(control.labelOf(ContentTab::notes), "Notes (0)");
}

TEST(LinkedItemsTabControl, ATapPicksTheTabAtItsPlaceAndMakesNoDefault)
{
    for (const char *defaultTab : {"tasks", "notes"}) {
        SCOPED_TRACE(defaultTab);
        std::vector<ContentTab> picked;
        int defaults = 0;
        LinkedItemsTabControl::Inputs inputs;
        inputs.defaultTab = QString::fromLatin1(defaultTab);
        inputs.onSelect = [&picked](ContentTab tab) { picked.push_back(tab); };
        // Set on purpose: with a handler in place a drag could start, so the count of 0 shows that
        // a press and release on one spot is not taken for one.
        inputs.onSetDefault = [&defaults](const QString &) { ++defaults; };
        QWidget window;
        auto *control = new LinkedItemsTabControl(std::move(inputs), &window);
        control->adjustSize();
        window.resize(400, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(control, Qt::LeftButton, {}, control->tabRect(0).center());
        QTest::mouseClick(control, Qt::LeftButton, {}, control->tabRect(1).center());
        // The expected tabs are read from the control's own order, so the same check holds
        // whichever tab the default puts first.
        EXPECT_EQ(picked, (std::vector<ContentTab>{control->order()[0], control->order()[1]}));
        EXPECT_EQ(defaults, 0);
    }
}

TEST(ListFindBar, TheCounterFollowsTheFieldAndTheMatches)
{
    struct Case {
        const char *name;
        const char *typed;
        qint64 count;
        qint64 index;
        const char *shown;
    };
    const Case cases[] = {
        {"nothing typed", "", 4, 0, ""},
        {"only spaces", "   ", 4, 0, ""},
        {"no match", "budget", 0, 0, "No results"},
        {"the first", "budget", 5, 0, "1 of 5"},
        {"the last", "budget", 5, 4, "5 of 5"},
        {"spaces round the query", "  budget ", 2, 1, "2 of 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built without handlers, so typing and setting matches must work when there is nobody to
        // call.
        controls::ListFindBar bar({});
        // The index counts from 0 and the counter from 1, so index 4 of 5 reads "5 of 5". The
        // matches are set before anything is typed, and the counter must still pick them up once
        // there is text.
        bar.setMatches(c.count, c.index);
        QTest::keyClicks(bar.field(), QString::fromLatin1(c.typed));
        EXPECT_EQ(bar.counter()->text(), QString::fromLatin1(c.shown));
        // The step buttons go by the count alone: with an empty field and 4 matches they are
        // enabled although the counter is blank.
        EXPECT_EQ(bar.previousButton()->isEnabled(), c.count > 0);
        EXPECT_EQ(bar.nextButton()->isEnabled(), c.count > 0);
        EXPECT_TRUE(bar.closeButton()->isEnabled());
    }

    // Emptying the field empties the counter; the screen's last count comes back with the text.
    controls::ListFindBar bar({});
    QTest::keyClicks(bar.field(), QStringLiteral("ab"));
    bar.setMatches(3, 1);
    EXPECT_EQ(bar.counter()->text(), "2 of 3");
    bar.field()->selectAll();
    QTest::keyClick(bar.field(), Qt::Key_Backspace);
    // Only the text shown is cleared. The bar keeps the count 3 and index 1, so the next letter
    // brings "2 of 3" back without another setMatches.
    EXPECT_EQ(bar.counter()->text(), "");
    QTest::keyClick(bar.field(), Qt::Key_A);
    EXPECT_EQ(bar.counter()->text(), "2 of 3");
}

TEST(ListFindBar, EnterStepsOnShiftEnterBackEscapeCloses)
{
    QStringList calls;
    // The handlers are given in the order change, next, previous, close. The list they write to is
    // declared first so that it outlives the bar.
    controls::ListFindBar bar({[&](const QString &text) { calls << "change " + text; }, [&] { calls << "next"; },
                               [&] { calls << "previous"; }, [&] { calls << "close"; }});
    QTest::keyClick(bar.field(), Qt::Key_X);
    QTest::keyClick(bar.field(), Qt::Key_Return);
    // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad; both must step on.
    QTest::keyClick(bar.field(), Qt::Key_Enter);
    QTest::keyClick(bar.field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(bar.field(), Qt::Key_Escape);
    // Just one change is expected, from the letter typed: stepping and closing leave the text
    // alone.
    EXPECT_EQ(calls, (QStringList{"change x", "next", "next", "previous", "close"}));
}

} // namespace
