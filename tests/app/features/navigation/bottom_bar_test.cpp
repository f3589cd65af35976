// The bottom bar and the compact drawer as a person uses them: taps, the long press into the
// edit mode, the rocking, the remove control, drags of a slot and of a drawer row.
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/ui/bottom_bar.h"
#include "app/features/navigation/ui/bottom_bar_item.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/sidebar/ui/nav_row_list.h"
#include "app/features/panels/state/panel_actions.h"
#include "tests/app/features/navigation/navigation_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace navigation;
using sidebar::CompactDrawer;
using sidebar::NavRowList;
using namespace navigation_testing;
using namespace std::chrono_literals;
using D = models::NavDestinationId;
using Order = QList<D>;

namespace {

// Fixture for the bar alone and, through DrawerTest, for the drawer above it. The tests change
// providers through the container or send mouse events, then read the result off the widgets.
// Holds are passed by advancing the fake clock, so no test waits in real time.
class BarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    BarTest()
    {
        // The container is wired before the bar is built on it.
        wireSignedOut(c, m_store);
        window.resize(400, 700);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the spare height, so the bar lies along the bottom edge.
        column->addStretch(1);
        // Reported destinations are only recorded, so a test can tell a tap that chose something
        // from one that chose nothing.
        bar = new BottomBar(c, [this](D destination) { activated << destination; }, &window);
        column->addWidget(bar);
        // The window has to be shown: isVisible() is false for every child of a hidden window, and
        // several tests check it.
        window.show();
        testing_support::processEvents();
    }

    // Runs the whole setSlots task, then passes the new order on and lets the event loop run. Look
    // items up again after it, since the slots may differ.
    void setOrder(Order order)
    {
        (void)testing_support::runTask(c.notifier(bottomBarConfigProvider).setSlots(std::move(order)));
        c.flush();
        testing_support::processEvents();
    }
    // Only flushes, unlike setOrder: the tests read the rocking and the controls straight after
    // it.
    void setEditing(bool editing)
    {
        c.notifier(bottomBarEditingProvider).set(editing);
        c.flush();
    }
    Order order() { return c.read(bottomBarConfigProvider).enabledOrder; }
    // Looks the slot up on each call, because an index names another slot once one was removed or
    // moved. The index has to be in range, so tests assert the size where it changes.
    BottomBarItem *item(int i) { return bar->items().at(i); }

    // Members are destroyed in reverse order: the window goes first and takes its child widgets
    // along while the container they use still exists, and the directory goes last, after the
    // store whose file path lies in it.
    QTemporaryDir m_dir;
    toolkit::prefs::PreferenceStore m_store{m_dir.filePath(QStringLiteral("prefs.json"))};
    toolkit::time::FakeTime time;
    toolkit::state::Container c;
    QWidget window;
    // Owned by the window as its child.
    BottomBar *bar = nullptr;
    QList<D> activated;
};

TEST_F(BarTest, ATapChoosesAndTheActiveSlotIsSelected)
{
    ASSERT_EQ(bar->items().size(), 4);
    EXPECT_EQ(bar->height(), 56);
    // A path below the inbox's own route still selects the inbox, slot 1.
    bar->setLocation(QStringLiteral("/tasks/inbox/x"));
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_TRUE(item(1)->isSelected());
    EXPECT_FALSE(item(0)->isSelected());
    EXPECT_EQ(item(1)->accessibleName(), QStringLiteral("Inbox"));
    QTest::mouseClick(item(2), Qt::LeftButton);
    EXPECT_EQ(activated, (QList<D>{D::notes}));

    // The calendar has no slot among the four, so no index is given at all.
    bar->setLocation(QStringLiteral("/calendar"));
    EXPECT_EQ(bar->selectedIndex(), std::nullopt);
}

TEST_F(BarTest, ALongPressEntersTheEditModeAndTapsThenChooseNothing)
{
    // Press and release are sent apart so the fake clock can pass the hold between them.
    QTest::mousePress(item(0), Qt::LeftButton);
    time.advance(BottomBarItem::kLongPress);
    QTest::mouseRelease(item(0), Qt::LeftButton);
    // The mode is entered, and the release that ends the hold does not count as a tap on slot 0.
    EXPECT_TRUE(c.read(bottomBarEditingProvider));
    EXPECT_TRUE(activated.isEmpty());
    c.flush();
    EXPECT_TRUE(bar->doneButton()->isVisible());
    // Outside the edit mode this route would select slot 0; while editing no slot is selected.
    bar->setLocation(QStringLiteral("/tasks/today"));
    EXPECT_EQ(bar->selectedIndex(), std::nullopt);

    QTest::mouseClick(item(1), Qt::LeftButton);
    EXPECT_TRUE(activated.isEmpty());

    // The Done button leaves the mode and hides itself with it.
    QTest::mouseClick(bar->doneButton(), Qt::LeftButton);
    c.flush();
    EXPECT_FALSE(c.read(bottomBarEditingProvider));
    EXPECT_FALSE(bar->doneButton()->isVisible());
}

TEST_F(BarTest, NeighboursRockOutOfStepAndStandUprightAfterwards)
{
    setEditing(true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(item(i)->isRocking());
        // The first and third start at the end of the swing, the others half-way.
        EXPECT_NEAR(item(i)->swing(), i % 2 == 0 ? 0.0 : 0.5, 0.02) << i;
        // The angle follows the swing: swing 0 is the full negative tilt and swing 0.5 is upright.
        // Slots 0 and 2 therefore start tilted while 1 and 3 start straight, half a swing apart.
        EXPECT_NEAR(item(i)->angle(), i % 2 == 0 ? -BottomBarItem::kMaxAngle : 0.0, 0.002) << i;
        EXPECT_TRUE(item(i)->removeControl()->isVisible());
    }
    // Leaving the mode must bring each angle to exactly 0, not leave it where the rocking stopped.
    setEditing(false);
    for (BottomBarItem *slot : bar->items()) {
        EXPECT_FALSE(slot->isRocking());
        EXPECT_EQ(slot->angle(), 0.0);
        EXPECT_FALSE(slot->removeControl()->isVisible());
    }
}

TEST_F(BarTest, WithAnimationsOffTheSlotsRestTilted)
{
    // The scope is set before the edit mode begins, so the slots never start to rock. The constant
    // tilt still marks the mode, and here neighbours do not differ.
    toolkit::motion::ReducedMotionScope still(true);
    setEditing(true);
    for (BottomBarItem *slot : bar->items()) {
        EXPECT_FALSE(slot->isRocking());
        EXPECT_DOUBLE_EQ(slot->angle(), -BottomBarItem::kMaxAngle);
    }
}

TEST_F(BarTest, TheRemoveControlRemovesItsSlotButNotBelowTwo)
{
    setEditing(true);
    EXPECT_EQ(item(2)->removeControl()->accessibleName(), QStringLiteral("Remove Notes"));
    // Slot 2 is Notes, so Today, Inbox and Settings are left.
    QTest::mouseClick(item(2)->removeControl(), Qt::LeftButton);
    // The click's work runs first, the flush then passes on the new order, and the second round of
    // events lets the bar follow before its slots are counted.
    testing_support::processEvents();
    c.flush();
    EXPECT_EQ(order(), (Order{D::today, D::inbox, D::settings}));
    testing_support::processEvents();
    ASSERT_EQ(bar->items().size(), 3);
    // Index 2 now names Settings, since Notes is gone.
    QTest::mouseClick(item(2)->removeControl(), Qt::LeftButton);
    testing_support::processEvents();
    c.flush();
    testing_support::processEvents();
    ASSERT_EQ(bar->items().size(), 2);
    // Two slots are the minimum: the click on Inbox's control leaves the order as it was.
    QTest::mouseClick(item(1)->removeControl(), Qt::LeftButton);
    testing_support::processEvents();
    EXPECT_EQ(order(), (Order{D::today, D::inbox}));
}

TEST_F(BarTest, DraggingSlotThreeOntoSlotZeroReorders)
{
    setEditing(true);
    // The point is in the slot's own coordinates: half its width across and 20 px down.
    const QPoint grab(item(3)->width() / 2, 20);
    sendMouse(item(3), QEvent::MouseButtonPress, grab);
    // Holding the press for kPickUpHold starts the drag without any movement.
    time.advance(BottomBarItem::kPickUpHold);
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(bar);
    ASSERT_TRUE(layer->isDragging());
    EXPECT_TRUE(item(3)->inputs().dragged);
    // Over its own slot nothing is offered; over slot 0 the drop is.
    sendMouse(item(3), QEvent::MouseMove, grab + QPoint(1, 0), Qt::LeftButton);
    EXPECT_EQ(bar->dropHoveredSlot(), std::nullopt);
    // The move is sent to slot 0 itself, with a position in that slot's coordinates.
    sendMouse(item(0), QEvent::MouseMove, QPoint(10, 20), Qt::LeftButton);
    EXPECT_EQ(bar->dropHoveredSlot(), 0);
    EXPECT_TRUE(item(0)->inputs().dropHovered);
    sendMouse(item(0), QEvent::MouseButtonRelease, QPoint(10, 20), Qt::NoButton);
    testing_support::processEvents();
    c.flush();
    EXPECT_FALSE(layer->isDragging());
    // Settings goes from index 3 to index 0, and the three others each move one place to the
    // right.
    EXPECT_EQ(order(), (Order{D::settings, D::today, D::inbox, D::notes}));
    testing_support::processEvents();
    for (BottomBarItem *slot : bar->items())
        EXPECT_FALSE(slot->inputs().dragged || slot->inputs().dropHovered);
}

TEST_F(BarTest, OnlyTheAssistantSlotCarriesTheReviewBadge)
{
    // The default slots have no assistant, so it is given one first, at index 1.
    setOrder({D::today, D::aiChat});
    bar->setPendingReviews(12);
    // The slot keeps the full number, 12; only the text is capped. Above nine it reads "9+", nine
    // is still written out, and zero gives an empty text.
    EXPECT_EQ(bar->itemFor(D::aiChat)->inputs().badge, 12);
    EXPECT_EQ(bar->itemFor(D::today)->inputs().badge, 0);
    EXPECT_EQ(BottomBarItem::badgeText(12), QStringLiteral("9+"));
    EXPECT_EQ(BottomBarItem::badgeText(9), QStringLiteral("9"));
    EXPECT_EQ(BottomBarItem::badgeText(0), QString());
    // Selected while its panel is open, whatever the route.
    bar->setLocation(QStringLiteral("/tasks/today"));
    bar->setAssistantOpen(true);
    // The route alone would select Today at index 0; the open panel takes precedence.
    EXPECT_EQ(bar->selectedIndex(), 1);
}

// ---- the drawer ----------------------------------------------------------------------------

class DrawerTest : public BarTest {
protected:
    // The base constructor has already built and shown the bar. The drawer shares its window,
    // which lets a drawer row be dragged onto a slot.
    DrawerTest()
    {
        drawer = new CompactDrawer(c, [this](const QString &route) { navigated << route; }, &window);
        drawer->setLocation(QStringLiteral("/tasks/today"));
    }
    // Opens through the provider, as the drawer has no open call here, and gives a timed opening
    // 300 ms on the fake clock.
    void open()
    {
        c.notifier(compactDrawerOpenProvider).set(true);
        c.flush();
        time.advance(300ms);
        testing_support::processEvents();
    }
    // Scrolls the row into view before measuring it, because a click outside the viewport would
    // miss it. The click goes to the viewport, which receives an item view's mouse events. A
    // failed ASSERT here ends only this helper, not the calling test.
    void clickRow(const QString &label)
    {
        NavRowList *list = drawer->list();
        const int row = list->rowLabelled(label);
        ASSERT_GE(row, 0) << label.toStdString();
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        c.flush();
    }
    bool isOpen() { return c.read(compactDrawerOpenProvider); }

    CompactDrawer *drawer = nullptr;
    QStringList navigated;
};

TEST_F(DrawerTest, ARowClosesTheDrawerAndGoesToItsRoute)
{
    toolkit::motion::ReducedMotionScope still(true);
    open();
    EXPECT_TRUE(drawer->isVisible());
    // With reduced motion the drawer is fully open at once.
    EXPECT_EQ(drawer->progress(), 1.0);
    clickRow(QStringLiteral("Someday"));
    EXPECT_EQ(navigated, QStringList{QStringLiteral("/tasks/someday")});
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(drawer->isVisible());
    // The active row goes nowhere new.
    open();
    // The size stays at 1, the entry left by the click on Someday.
    clickRow(QStringLiteral("Today"));
    EXPECT_EQ(navigated.size(), 1);
}

TEST_F(DrawerTest, TheScrimAndEscapeClose)
{
    toolkit::motion::ReducedMotionScope still(true);
    open();
    // The drawer widget reaches past its panel: a point 10 px from its right edge lies on the
    // scrim.
    QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, 200));
    c.flush();
    EXPECT_FALSE(isOpen());
    // Opened again so that Escape has something to close.
    open();
    // The key is sent to the list, so closing has to work from there and not only from the drawer
    // itself.
    QTest::keyClick(drawer->list(), Qt::Key_Escape);
    c.flush();
    EXPECT_FALSE(isOpen());
}

TEST_F(DrawerTest, TheTogglesCloseTheDrawerFirst)
{
    toolkit::motion::ReducedMotionScope still(true);
    open();
    // This row switches a provider and reports no route.
    clickRow(QStringLiteral("Scratch Pad"));
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(c.read(desktop::scratchPadVisibilityProvider));
    open();
    clickRow(QStringLiteral("AI Chat"));
    EXPECT_FALSE(isOpen());
    // Asserted, since the next line reads the optional's value.
    ASSERT_TRUE(c.read(feedback::currentToastProvider).has_value());
    EXPECT_EQ(c.read(feedback::currentToastProvider)->message(), panels::kAssistantOffMessage);
    EXPECT_TRUE(navigated.isEmpty());
}

TEST_F(DrawerTest, InEditModeARowHeldOnceDragsOntoTheBar)
{
    toolkit::motion::ReducedMotionScope still(true);
    setEditing(true);
    open();
    NavRowList *list = drawer->list();
    const int row = list->rowLabelled(QStringLiteral("Someday"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(list->rows().at(row).draggable);
    // Inbox already has a slot, and its row says so.
    EXPECT_TRUE(list->rows().at(list->rowLabelled(QStringLiteral("Inbox"))).inBar);
    const QPoint at = list->rowRect(row).center();
    sendMouse(list->viewport(), QEvent::MouseButtonPress, at);
    // One hold is enough to pick the row up, because the edit mode is already on.
    time.advance(NavRowList::kDragHold);
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(bar);
    ASSERT_TRUE(layer->isDragging());
    EXPECT_EQ(list->draggedRow(), row);
    c.flush();
    EXPECT_FALSE(isOpen()); // out of the bar's way
    // The press went to the list, but the drag outlives the drawer's closing, so the rest of it is
    // sent to slot 1.
    sendMouse(item(1), QEvent::MouseMove, QPoint(10, 20), Qt::LeftButton);
    sendMouse(item(1), QEvent::MouseButtonRelease, QPoint(10, 20), Qt::NoButton);
    testing_support::processEvents();
    // A row from the drawer is inserted, not swapped in: Someday takes index 1, Inbox, Notes and
    // Settings move right, and four slots become five.
    EXPECT_EQ(order(), (Order{D::today, D::someday, D::inbox, D::notes, D::settings}));
}

} // namespace
