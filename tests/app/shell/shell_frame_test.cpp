// The window frame as the running shell places it, over a real server with the application's own
// route table: which pieces each width shows and where, the detail panel's key and strip, the
// Escape order, the assistant's key behind its switch, the bottom bar's AI Chat following the
// panel and the pending reviews, the keyboard layer round both layouts, the floating expand
// button without our title bar, the title bar's double click, and a task row's tap opening the
// panel or the task's page.
#include "app/components/feedback/state/status_banner_state.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/feedback/ui/status_banner_frame.h"
#include "app/components/feedback/ui/status_banners.h"
#include "app/components/frame/ui/assistant_sheet.h"
#include "app/components/frame/ui/side_panel_slot.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/title_bar/ui/shell_title_bar.h"
#include "app/components/title_bar/ui/title_bar_caption_area.h"
#include "app/core/platform/window_manager.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"
#include "app/features/sidebar/ui/nav_row_list.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_actions.h"
#include "app/features/panels/ui/assistant_dock.h"
#include "app/features/panels/ui/assistant_toggle_button.h"
#include "app/features/panels/ui/detail_panel_frame.h"
#include "app/features/panels/ui/resizable_side_panel.h"
#include "app/features/panels/ui/show_panel_strip.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/projects/projects_module.h"
#include "app/features/projects/ui/area_actions.h"
#include "app/features/projects/ui/area_screen.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "app/features/projects/ui/project_screen.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/shortcuts/ui/shell_keyboard_layer.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/shell/app_shell.h"
#include "app/shell/route_frame_host.h"
#include "plugins/window/window_plugin.h"
#include "tests/app/shell/app_root_test_support.h"
#include "tests/app/shell/shell_frame_test_support.h"
#include "app/components/structure/state/page_header_padding.h"
#include "app/components/title_bar/ui/expand_sidebar_button.h"
#include "app/components/title_bar/ui/sidebar_button_look.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/ui/bottom_bar.h"
#include "app/features/navigation/ui/bottom_bar_item.h"
#include "app/features/task_lists/ui/list_page_header.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/time/today.h"

#include <QLineEdit>
#include <QUuid>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ts = toolkit::state;
using panels::DetailPanelFrame;
using shell_frame_testing::ShellFrameTest;

// ---- placement by width --------------------------------------------------------------------

TEST_F(ShellFrameTest, EachWidthPlacesItsPieces)
{
    // One window state and what it must show. The wide flag belongs to the shell and the
    // arrangement to the detail frame, and they vary apart: at 600 px the shell is wide, yet the
    // screen stands alone.
    struct Case {
        int width;
        bool collapsed;
        bool assistantOpen;
        bool wide;
        DetailPanelFrame::Arrangement arrangement;
        int detailWidth;    // 0: no panel shown
        int assistantWidth; // 0: none shown
    };
    using A = DetailPanelFrame::Arrangement;
    // The content is the window less the open sidebar (261) and the assistant (420). For 1920 that
    // is 1239, enough for the panel; for 1600 it is 919, too little, though 1339 without the
    // assistant would do. Folding the sidebar at 1280 gives the full 1280, so the panel fits
    // there.
    const Case cases[] = {
        {1280, false, false, true, A::screenAlone, 0, 0}, // 1019 px of content: no room for the panel
        {1280, true, false, true, A::withPanel, 320, 0},
        {1920, false, true, true, A::withPanel, 320, 420},
        {1600, false, true, true, A::withStrip, 0, 420}, // room only if the assistant made way
        {600, false, true, true, A::screenAlone, 0, 0},   // 339 px of content, the least it is given
        {560, false, true, false, A::screenAlone, 0, 0},
    };
    // Needed before the loop: while the assistant is off its toggle stays hidden even on a wide
    // window, and the visibility check below would fail.
    switchAssistantOn();
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.width);
        setCollapsed(cs.collapsed);
        (void)layout();
        // Set outright for each row, open or closed, so that no row inherits the assistant's state
        // from the one before.
        m_container.notifier(panels::aiPanelProvider).setOpen(cs.assistantOpen);
        resizeTo(cs.width);
        EXPECT_EQ(m_container.read(panels::windowWidthProvider), double(cs.width)) << "the frame reports its width";
        EXPECT_EQ(shell()->isWide(), cs.wide);
        EXPECT_EQ(frame()->arrangement(), cs.arrangement);
        // The panel may be missing or may be there with no width; both count as 0, as they do for
        // the assistant below.
        const int detail = frame()->panel() ? frame()->panel()->currentWidth() : 0;
        EXPECT_EQ(detail, cs.detailWidth);
        const panels::ResizableSidePanel *chat = shell()->assistantDock()->panel();
        EXPECT_EQ(chat ? chat->currentWidth() : 0, cs.assistantWidth);
        EXPECT_EQ(shell()->assistantToggle()->isVisible(), cs.wide);

        // Left to right: the sidebar's slot, the content area, the assistant at the window's edge.
        const QRect content = inShell(shell()->statusBanners());
        const QRect dock = inShell(shell()->assistantDock());
        // QRect::right() is left + width - 1, hence the + 1 here and below. A 420 px dock in a
        // 1920 px window spans 1500 to 1919. A dock of no width passes too, as its right() lies
        // one before its left().
        EXPECT_EQ(dock.right() + 1, cs.width);
        EXPECT_EQ(dock.width(), cs.assistantWidth);
        // The content ends exactly where the dock begins, and at the window's edge when the dock
        // has no width.
        EXPECT_EQ(content.right() + 1, dock.left());
        // The sidebar takes its 261 px only on a wide window and unfolded; the 560 px row is
        // unfolded too but expects 0.
        const int sidebar = cs.wide && !cs.collapsed ? 261 : 0;
        EXPECT_EQ(content.left(), sidebar);
        // The page takes what the panel and the strip leave.
        const QRect page = inShell(shell()->pageSlot());
        int strip = 0;
        // The strip is not there in every arrangement, so its width counts as 0 unless the frame
        // has one.
        if (frame()->strip())
            strip = frame()->strip()->slot()->currentWidth();
        // With the window at 1280 and the sidebar folded this is 1280 - 320 - 0 = 960. In the 1600
        // px row the panel has no width and the strip is taken from 919 instead.
        EXPECT_EQ(page.width(), content.width() - detail - strip);
        if (cs.arrangement == A::withStrip)
            EXPECT_EQ(strip, panels::kShowPanelStripWidth);
        // The toggle floats 24 px in from the content area's right and bottom edges.
        if (cs.wide) {
            // The pill is given in the toggle's own coordinates and is moved into the shell's
            // before comparing. It is a QRectF, whose right() is already left + width, so the + 1
            // stands on the content's side alone.
            const panels::AssistantToggleButton *toggle = shell()->assistantToggle();
            const QRectF pill = toggle->pillRect().translated(inShell(toggle).topLeft());
            EXPECT_EQ(int(pill.right()), content.right() + 1 - panels::kToggleEdgeGap);
            EXPECT_EQ(int(pill.bottom()), inShell(shell()->statusBanners()).bottom() + 1 - panels::kToggleEdgeGap);
        }
    }
}

// Checked through widget ancestry, not positions, so it holds whether or not a banner is showing.
// What lies inside the banner frame can be pushed down by a banner; the sidebar and the dock lie
// outside it.
TEST_F(ShellFrameTest, TheStatusBannersStandOverThePageNotTheSidebar)
{
    feedback::StatusBannerFrame *banners = shell()->statusBanners();
    ASSERT_NE(banners, nullptr);
    EXPECT_TRUE(banners->isAncestorOf(shell()->pageSlot()));
    EXPECT_TRUE(banners->isAncestorOf(frame()));
    EXPECT_FALSE(banners->isAncestorOf(shell()->sidebarSlot()));
    EXPECT_FALSE(banners->isAncestorOf(shell()->assistantDock()));
}

// The shell with the offline banner up. The state is overridden in the hook before mounting, so
// the banner is already there when the test body starts and no real loss of connection is needed.
class OfflineShellFrameTest : public ShellFrameTest {
protected:
    void beforeMount() override
    {
        feedback::StatusBannersState offline;
        offline.offline = true;
        m_container.overrideValue(feedback::statusBannersStateProvider, offline);
    }
};

TEST_F(OfflineShellFrameTest, AShownBannerPushesThePageDown)
{
    feedback::StatusBanners *strip = shell()->statusBanners()->banners();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_GT(strip->height(), 0);
    // The banner's lower edge must meet the frame's top exactly: a gap and an overlap both fail.
    EXPECT_EQ(inShell(strip).top(), inShell(frame()).top() - strip->height());
    // 261 is the open sidebar's width, so the banner starts where the content does and not at the
    // window's edge.
    EXPECT_EQ(inShell(strip).left(), 261);
}

// ---- the detail panel's key, its strip and Escape --------------------------------------------

TEST_F(ShellFrameTest, CtrlBackslashAndTheStripHideAndShowThePanelAndStoreIt)
{
    // The panel has to fit before it can be hidden, and at 1280 px it fits only with the sidebar
    // folded.
    setCollapsed(true);
    resizeTo(1280);
    ASSERT_TRUE(layout().detailShown);
    press(Qt::Key_Backslash, Qt::ControlModifier);
    EXPECT_FALSE(layout().detailShown);
    EXPECT_EQ(storedDetailVisible(), false) << "the key stores the choice";
    // The strip is looked up after the key press, because it takes the panel's place only once the
    // panel is hidden.
    ASSERT_NE(frame()->strip(), nullptr);
    interaction::Pressable *strip = frame()->strip()->button();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(inShell(strip).right() + 1, 1280) << "at the content area's right edge";
    QTest::mouseClick(strip, Qt::LeftButton);
    // A click sent straight through QTest needs this before the layout is read, so that the change
    // has reached the widgets.
    settle();
    EXPECT_TRUE(layout().detailShown);
    EXPECT_EQ(storedDetailVisible(), true);
    // The Meta key must do the same as Ctrl. This press hides the panel again, since the strip has
    // just brought it back.
    press(Qt::Key_Backslash, Qt::MetaModifier);
    EXPECT_FALSE(layout().detailShown);
}

TEST_F(ShellFrameTest, EscapeHidesTheDetailPanelFirstUnstoredThenClosesTheAssistant)
{
    // Wide enough for both at once: 1920 - 261 - 420 leaves 1239 px of content, so each Escape has
    // something of its own to close.
    resizeTo(1920);
    openAssistant();
    ASSERT_TRUE(layout().detailShown);
    ASSERT_TRUE(layout().assistantShown);
    // The key goes to the keyboard layer itself, so no focused child can take it first and the
    // order seen is the layer's own.
    press(Qt::Key_Escape, {}, shell()->keyboardLayer());
    EXPECT_FALSE(layout().detailShown);
    EXPECT_TRUE(layout().assistantShown);
    // Anything but a stored false passes, so the check also holds when no choice has been stored
    // yet.
    EXPECT_NE(storedDetailVisible(), false) << "Escape hides for now only";
    press(Qt::Key_Escape, {}, shell()->keyboardLayer());
    EXPECT_FALSE(layout().assistantOpen);
    // Nothing left to close: Escape is not taken.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Called directly and not through an event, because the return value is what counts: false
    // leaves the key to others.
    EXPECT_FALSE(shell()->keyboardLayer()->handleShellKey(&escape));
}

TEST_F(ShellFrameTest, EscapeInsideTheDetailPanelHidesItThere)
{
    setCollapsed(true);
    resizeTo(1280);
    ASSERT_NE(frame()->panel(), nullptr);
    QWidget *inside = frame()->panel()->content();
    ASSERT_NE(inside, nullptr);
    // Without a focus policy the content might not count as focusable; the key is meant to start
    // from inside the panel and not from the layer.
    inside->setFocusPolicy(Qt::StrongFocus);
    inside->setFocus();
    press(Qt::Key_Escape, {}, inside);
    EXPECT_FALSE(layout().detailShown);
}

// ---- the assistant -------------------------------------------------------------------------

TEST_F(ShellFrameTest, CtrlJOpensTheDockOnlyWhileTheAssistantIsOn)
{
    // The assistant is off at the start. The key must then open nothing and leave a notice
    // instead, which is checked before the switch is turned on.
    resizeTo(1280);
    press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_FALSE(layout().assistantOpen);
    const auto toast = m_container.read(feedback::currentToastProvider);
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->message(), panels::kAssistantOffMessage);
    EXPECT_FALSE(shell()->assistantToggle()->isVisible()) << "no toggle while the assistant is off";

    switchAssistantOn();
    EXPECT_TRUE(shell()->assistantToggle()->isVisible());
    press(Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(layout().assistantShown);
    ASSERT_NE(shell()->assistantDock()->panel(), nullptr);
    // At 1280 px the dock gets its full 420 px although the sidebar is open, leaving 1280 - 261 -
    // 420 = 599 for the content.
    EXPECT_EQ(shell()->assistantDock()->panel()->currentWidth(), 420);
    EXPECT_EQ(inShell(shell()->assistantDock()).right() + 1, 1280);
    // Opening by the key also stores the choice, under the dock's own preference key.
    EXPECT_EQ(m_prefs->getBool(QString::fromLatin1(panels::kAiDockOpenKey)), true);
    press(Qt::Key_J, Qt::MetaModifier);
    EXPECT_FALSE(layout().assistantOpen);
    // Closing keeps the panel object and takes its width to 0, so the pointer is used here without
    // another null check.
    EXPECT_EQ(shell()->assistantDock()->panel()->currentWidth(), 0);

    // The toggle does the same.
    QTest::mouseClick(shell()->assistantToggle(), Qt::LeftButton, {},
                      shell()->assistantToggle()->pillRect().center().toPoint());
    settle();
    EXPECT_TRUE(layout().assistantOpen);
}

TEST_F(ShellFrameTest, ThePendingReviewCountIsAskedOnlyWhileTheToggleShows)
{
    resizeTo(1280);
    EXPECT_FALSE(m_container.exists(assistant::patchStatsProvider)) << "the assistant is off";
    switchAssistantOn();
    // The count comes from the server and takes time. Asking exists() first means the read runs
    // only after the shell itself has requested the count, so the test does not cause the request
    // it is looking for.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return m_container.exists(assistant::patchStatsProvider)
               && m_container.read(assistant::patchStatsProvider).isData();
    }));
    EXPECT_EQ(m_container.read(assistant::patchStatsProvider).value().pendingCount, 0);
    EXPECT_EQ(shell()->assistantToggle()->pendingCount(), 0);
    // With nothing pending the name carries no count, just the action.
    EXPECT_EQ(shell()->assistantToggle()->accessibleName(), QStringLiteral("Open AI assistant"));
    resizeTo(560);
    // Units that nobody uses any more are let go in a flush, so without it the count could still
    // be reported as existing.
    m_container.flush();
    EXPECT_FALSE(m_container.exists(assistant::patchStatsProvider)) << "released below 600 px";
}

// The count of changes awaiting review, 12 here (nothing on the server proposes any yet).
class PendingReviewsShellTest : public ShellFrameTest {
protected:
    void beforeMount() override
    {
        // Replaces the request with a coroutine that returns 12 at once. The number is above 9 so
        // that the badge has to shorten it.
        m_container.overrideBuild(assistant::patchStatsProvider,
                                  [](ts::Ref) -> QCoro::Task<assistant::PatchStats> {
                                      co_return assistant::PatchStats{12};
                                  });
    }
};

TEST_F(PendingReviewsShellTest, TheBarsAIChatShowsTheOpenPanelAndThePendingCount)
{
    using D = models::NavDestinationId;
    switchAssistantOn();
    // The order fixes the indexes used below: Today is 0, AI Chat 1 and Inbox 2. Storing the slots
    // is a task, and it must finish before the bar is built.
    ASSERT_TRUE(testing_support::runTask(
        m_container.notifier(navigation::bottomBarConfigProvider).setSlots({D::today, D::aiChat, D::inbox})));
    resizeTo(560);
    navigation::BottomBar *bar = shell()->bottomBar();
    ASSERT_NE(bar, nullptr);
    // Looks the item up anew on each use, since resizing replaces the bar and a kept pointer would
    // belong to the old one.
    const auto chat = [&] { return shell()->bottomBar()->itemFor(D::aiChat); };
    ASSERT_NE(chat(), nullptr);
    // Even an immediate result reaches the bar through the event loop, so the badge is waited for
    // and not read at once.
    ASSERT_TRUE(testing_support::waitUntil([&] { return chat()->inputs().badge == 12; }));
    EXPECT_EQ(navigation::BottomBarItem::badgeText(chat()->inputs().badge), QStringLiteral("9+"));
    EXPECT_EQ(bar->selectedIndex(), 0) << "Today, by the route";

    openAssistant();
    EXPECT_EQ(bar->selectedIndex(), 1) << "AI Chat while the panel is open, whatever the route";
    EXPECT_TRUE(chat()->inputs().selected);
    // Closing hands the selection back to the route, which has been Today all along, so the index
    // returns from 1 to 0.
    m_container.notifier(panels::aiPanelProvider).close();
    settle();
    EXPECT_EQ(bar->selectedIndex(), 0);

    // A bar built anew takes both at once.
    openAssistant();
    // Going wide and back builds a new bar while the panel stays open. The earlier bar pointer
    // must not be used after this, hence the fresh lookups below.
    resizeTo(1280);
    resizeTo(560);
    ASSERT_NE(shell()->bottomBar(), nullptr);
    EXPECT_EQ(shell()->bottomBar()->selectedIndex(), 1);
    ASSERT_TRUE(testing_support::waitUntil([&] { return chat()->inputs().badge == 12; }));

    // Switched off: nobody asks for the count any more.
    m_container.notifier(assistant::aiEnabledProvider).set(false);
    settle();
    m_container.flush();
    EXPECT_FALSE(m_container.exists(assistant::patchStatsProvider));
    // The slot is still configured, but with the assistant off the bar leaves its item out.
    EXPECT_EQ(shell()->bottomBar()->itemFor(D::aiChat), nullptr);
}

TEST_F(ShellFrameTest, TheDrawersAIChatGoesThroughTheSameGate)
{
    resizeTo(560);
    // Opens the drawer, picks the row by its label and expects the drawer to close itself. It is
    // used twice, first with the assistant off and then on, so both runs take the same path.
    const auto chooseAiChat = [&] {
        m_container.notifier(navigation::compactDrawerOpenProvider).set(true);
        settle();
        sidebar::NavRowList *list = shell()->drawer()->list();
        const int row = list->rowLabelled(QStringLiteral("AI Chat"));
        ASSERT_GE(row, 0);
        // The row may lie below the visible part of the list, where a click at its centre would
        // miss it.
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        settle();
        EXPECT_FALSE(m_container.read(navigation::compactDrawerOpenProvider));
    };
    chooseAiChat();
    // A tap while the assistant is off gives the same notice as the keyboard shortcut, and the
    // panel stays shut.
    ASSERT_TRUE(m_container.read(feedback::currentToastProvider).has_value());
    EXPECT_EQ(m_container.read(feedback::currentToastProvider)->message(), panels::kAssistantOffMessage);
    EXPECT_FALSE(layout().assistantOpen);
    switchAssistantOn();
    chooseAiChat();
    EXPECT_TRUE(layout().assistantOpen);
    // Too narrow for the side panel: the assistant comes up as a sheet over the content.
    frame::AssistantSheet *sheet = shell()->assistantSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // The sheet fills the parent of the banner frame, so it covers the banners as well as the
    // page.
    EXPECT_EQ(sheet->geometry(), shell()->statusBanners()->parentWidget()->rect());
    EXPECT_EQ(shell()->assistantDock()->width(), 0);
    // Escape goes to the sheet itself and must close the panel's state, not merely hide the
    // widget.
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(layout().assistantOpen);
    EXPECT_FALSE(sheet->isVisible());
    // The same between 600 and 960 px, where the toggle shows but the panel does not fit.
    resizeTo(800);
    // At 800 px the window is wide enough for the toggle, but the open sidebar leaves only 539 px
    // of content.
    QTest::mouseClick(shell()->assistantToggle(), Qt::LeftButton, {},
                      shell()->assistantToggle()->pillRect().center().toPoint());
    settle();
    EXPECT_TRUE(layout().assistantOpen);
    EXPECT_TRUE(sheet->isVisible());
    // The panel stays open throughout; growing the window only moves it from the sheet to the
    // dock.
    resizeTo(1280);
    EXPECT_FALSE(sheet->isVisible()) << "wide enough: the side panel instead";
    EXPECT_TRUE(layout().assistantShown);
    // Closed first, so that the open panel seen below can only come from the route.
    m_container.notifier(panels::aiPanelProvider).close();
    settle();

    // "/chat" asks the shell to open it after the frame.
    m_root->router()->go(QStringLiteral("/chat"));
    settle();
    // The route ends on Today's page: it opens the panel and has no page of its own to stay on.
    EXPECT_EQ(location(), QStringLiteral("/tasks/today"));
    EXPECT_TRUE(layout().assistantShown);
    // The request is cleared once it has been met, so it does not linger and open the panel again.
    EXPECT_FALSE(m_container.read(assistant::pendingAiPanelOpenProvider));
}

// ---- the keyboard layer round both layouts ---------------------------------------------------

TEST_F(ShellFrameTest, TheKeysWorkRightAfterSignInOnBothLayouts)
{
    for (const int width : {1280, 560}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        // A widget is not its own ancestor, so the layer holding the focus itself needs the second
        // test.
        ASSERT_TRUE(shell()->keyboardLayer()->isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget() == shell()->keyboardLayer());
        press(Qt::Key_3, Qt::ControlModifier);
        EXPECT_EQ(location(), QStringLiteral("/tasks/next7days"));
        // Besides trying the Meta key, this brings the route back to Today, so the second width
        // starts from the same page.
        press(Qt::Key_1, Qt::MetaModifier);
        EXPECT_EQ(location(), QStringLiteral("/tasks/today"));
    }
}

TEST_F(ShellFrameTest, QuestionMarkAndQTypeIntoAFieldWhereModKStillOpensQuickFind)
{
    resizeTo(1280);
    // Made a child of the current page so that its unhandled keys travel up through the shell, as
    // those of a real field would.
    auto *field = new QLineEdit(m_root->router()->currentPage());
    // A child added to a parent that is already visible stays hidden until shown, and a hidden
    // field cannot take the focus.
    field->show();
    field->setFocus();
    settle();
    press(Qt::Key_Question, Qt::ShiftModifier, field);
    press(Qt::Key_Q, {}, field);
    // Both characters must arrive in the field and open nothing; the same two keys are shortcuts
    // once the focus is elsewhere.
    EXPECT_EQ(field->text(), QStringLiteral("?q"));
    EXPECT_EQ(openSurfaces(), 0);
    press(Qt::Key_K, Qt::ControlModifier, field);
    EXPECT_EQ(openSurfaces(), 1) << "Quick Find says what will open there";
    EXPECT_EQ(field->text(), QStringLiteral("?q"));
    dismissSurfaces();
    // Deleted by hand before its page goes; the destructor takes it out of the page's children, so
    // it is not deleted twice.
    delete field;

    // Outside a field the same keys open the shortcuts help and the composer.
    shell()->takeFirstFocus();
    press(Qt::Key_Question, Qt::ShiftModifier);
    EXPECT_NE(navigation::openKeyboardShortcuts(), nullptr);
    dismissSurfaces();
    // Closing the help may leave the focus anywhere, so it is put back before the next plain key.
    shell()->takeFirstFocus();
    press(Qt::Key_Q);
    EXPECT_EQ(openSurfaces(), 1) << "the capture bar";
    dismissSurfaces();
}

// ---- the sidebar's expand button -------------------------------------------------------------

// The window with the system's frame: no title bar of ours carries the expand button.
class SystemFrameShellTest : public ShellFrameTest {
protected:
    // With the system's frame the shell provides a floating button instead. The test under our own
    // title bar below checks the opposite case.
    bool ownTitleBar() const override { return false; }
};

TEST_F(SystemFrameShellTest, ACollapsedSidebarComesBackThroughTheFloatingButton)
{
    resizeTo(1280);
    title_bar::ExpandSidebarButton *expand = shell()->floatingExpandButton();
    // The button exists even while hidden, so one pointer serves through the folding and the
    // resizes that follow.
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->buttonStyle(), title_bar::ExpandButtonStyle::floating);
    EXPECT_EQ(expand->toolTip(), QStringLiteral("Expand sidebar (Ctrl+B)"));
    EXPECT_FALSE(expand->isVisible()) << "the sidebar is open";
    auto *header = m_root->findChild<task_lists::ListPageHeader *>();
    ASSERT_NE(header, nullptr);
    // Taken while the sidebar is open, to check at the end that the header gives back exactly the
    // room it made.
    const int baseInset = header->leadingInset();

    setCollapsed(true);
    ASSERT_TRUE(expand->isVisible());
    EXPECT_EQ(inShell(expand).topLeft(), inShell(shell()->statusBanners()).topLeft()) << "the content's top left";
    // Over the page, whose header makes room for it.
    EXPECT_GE(header->leadingInset(), structure::kSidebarRoomPadding);
    // The inset is moved into the shell's coordinates first. The button's widget includes room for
    // its shadow, so the visible card ends at that room plus the card's side, and the header's
    // text must start no earlier.
    EXPECT_GE(header->mapTo(shell(), QPoint(header->leadingInset(), 0)).x(),
              inShell(expand).left() + title_bar::kFloatingShadowRoom + title_bar::kFloatingCardSide);
    resizeTo(560);
    EXPECT_FALSE(expand->isVisible()) << "narrow: the drawer instead";
    // The sidebar is still folded after the narrow spell, so the button must come back by itself.
    resizeTo(1280);
    ASSERT_TRUE(expand->isVisible());
    QTest::mouseClick(expand, Qt::LeftButton);
    settle();
    // False means unfolded: the click changes the shared state, and the slot, the button and the
    // header follow it.
    EXPECT_FALSE(m_container.read(structure::sidebarStateProvider));
    EXPECT_FALSE(expand->isVisible());
    EXPECT_EQ(shell()->sidebarSlot()->currentWidth(), 261);
    EXPECT_EQ(header->leadingInset(), baseInset);
}

TEST_F(ShellFrameTest, UnderOurTitleBarNoExpandButtonFloats)
{
    setCollapsed(true);
    // Not merely hidden: under our own title bar the floating button is not there at all, so
    // callers must allow for null.
    EXPECT_EQ(shell()->floatingExpandButton(), nullptr);
    EXPECT_TRUE(shell()->titleBar()->expandButton()->isVisible()) << "the title bar carries it";
    auto *header = m_root->findChild<task_lists::ListPageHeader *>();
    ASSERT_NE(header, nullptr);
    EXPECT_LT(header->leadingInset(), structure::kSidebarRoomPadding) << "no room to make";
}

TEST_F(ShellFrameTest, ModBFoldsTheSidebarOnlyOnAWideWindow)
{
    // On a narrow window the key must leave the stored state alone. Otherwise the sidebar would
    // turn up folded as soon as the window grew.
    resizeTo(560);
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(m_container.read(structure::sidebarStateProvider));
    resizeTo(1280);
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(m_container.read(structure::sidebarStateProvider));
    // The slot remains with no width, so the content starts at 0 instead of 261.
    EXPECT_EQ(shell()->sidebarSlot()->currentWidth(), 0);
    EXPECT_EQ(inShell(shell()->statusBanners()).left(), 0);
    press(Qt::Key_B, Qt::MetaModifier);
    EXPECT_FALSE(m_container.read(structure::sidebarStateProvider));
    EXPECT_EQ(shell()->sidebarSlot()->currentWidth(), 261);
}

TEST_F(ShellFrameTest, ADoubleClickOnTheTitleBarMaximisesAndRestores)
{
    resizeTo(1280);
    title_bar::ShellTitleBar *bar = shell()->titleBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    QTest::mouseDClick(bar->captionArea(), Qt::LeftButton, {}, QPoint(20, 10));
    // The window system may answer a maximise request later, so the state is waited for. The
    // second double click must not come before it.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_root->isMaximized(); }));
    QTest::mouseDClick(bar->captionArea(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_root->isMaximized(); }));
}

// ---- a task row's tap ------------------------------------------------------------------------

TEST_F(ShellFrameTest, ARowTapOpensThePanelWhereItFitsAndElseTheTasksPage)
{
    // One window state and where a tap on a row must lead: into the panel beside the list, or to
    // the task's own page.
    struct Case {
        int width;
        bool collapsed;
        bool assistantOpen;
        bool inPanel;
    };
    const Case cases[] = {
        {1280, true, false, true},
        {1920, false, true, true},   // beside the assistant
        {1600, false, true, false},  // the panel would fit only if the assistant made way
        {1280, false, false, false}, // 1019 px of content
        {800, false, false, false},
    };
    switchAssistantOn();
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.width);
        setCollapsed(cs.collapsed);
        (void)layout();
        m_container.notifier(panels::aiPanelProvider).setOpen(cs.assistantOpen);
        // Hidden and stored so: a tap that opens the panel shows it again.
        m_container.notifier(panels::detailPanelVisibleProvider).set(false);
        // Emptied for each row of the table, or the same task left from an earlier tap would
        // satisfy the check without this one.
        m_container.notifier(panels::detailPanelContentProvider).clear();
        resizeTo(cs.width);
        // The taps need Today's list on screen, which is why the branch that ends on the task's
        // page goes back afterwards.
        ASSERT_EQ(location(), QStringLiteral("/tasks/today"));
        task_lists::TaskListView *list = todayList();
        ASSERT_NE(list, nullptr);
        const int index = list->indexOfKey(QStringLiteral("task:today2"));
        ASSERT_GE(index, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->itemRect(index).center());
        settle();
        if (cs.inPanel) {
            EXPECT_EQ(location(), QStringLiteral("/tasks/today"));
            EXPECT_TRUE(layout().detailShown);
            // The panel was hidden and stored as such just before, so a stored true can only come
            // from this tap.
            EXPECT_EQ(storedDetailVisible(), true);
            EXPECT_EQ(m_container.read(panels::detailPanelContentProvider),
                      (panels::DetailPanelContent{panels::DetailPanelKind::task, QStringLiteral("today2")}));
            EXPECT_EQ(layout().assistantOpen, cs.assistantOpen) << "the assistant stays";
        } else {
            // The page's path is /tasks/ followed by the task's id, here "today2", the id without
            // the "task:" prefix of the list's key.
            EXPECT_EQ(location(), QStringLiteral("/tasks/today2"));
            EXPECT_FALSE(layout().detailShown);
            EXPECT_EQ(layout().assistantOpen, cs.assistantOpen);
            m_root->router()->go(QStringLiteral("/tasks/today"));
            settle();
        }
    }
}

TEST_F(ShellFrameTest, LeavingTheRouteSendsThePanelBackToTodaysNote)
{
    setCollapsed(true);
    resizeTo(1280);
    task_lists::TaskListView *list = todayList();
    ASSERT_NE(list, nullptr);
    const int index = list->indexOfKey(QStringLiteral("task:today1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->itemRect(index).center());
    settle();
    // Makes sure the panel really holds a task; otherwise the empty content expected after the
    // change of route would prove nothing.
    ASSERT_EQ(m_container.read(panels::detailPanelContentProvider).kind, panels::DetailPanelKind::task);
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(location(), QStringLiteral("/tasks/inbox"));
    // Empty content is how the panel stands for today's note, so going back to it means clearing
    // the content, not hiding the panel.
    EXPECT_TRUE(m_container.read(panels::detailPanelContentProvider).isEmpty());
    EXPECT_TRUE(layout().detailShown) << "the panel stays, with today's note";
}

TEST_F(ShellFrameTest, CardsOpenTasksAndNotesBesideThePageWhereThePanelFits)
{
    // Random ids are enough, since only the panel's content and the route are checked and neither
    // needs the item to exist. The braces are left out because the id becomes part of a path.
    const QString task = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString note = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Follows the path a card takes: it reads the navigator afresh and expects the kind to be
    // recognised. The compact flag is passed by the caller, not worked out from the window, so it
    // must agree with the width set before.
    const auto open = [&](const char *kind, const QString &id, bool compact) {
        const auto navigator = m_container.read(entities::entityNavigatorProvider);
        EXPECT_TRUE(entities::openEntityRoute(*navigator, compact, QString::fromLatin1(kind), id));
        settle();
    };
    const auto content = [&] { return m_container.read(panels::detailPanelContentProvider); };

    setCollapsed(true);
    resizeTo(1280);
    open("task", task, false);
    EXPECT_EQ(content(), (panels::DetailPanelContent{panels::DetailPanelKind::task, task}));
    open("note", note, false);
    EXPECT_EQ(content(), (panels::DetailPanelContent{panels::DetailPanelKind::note, note}));
    // Two items have been opened and the route has not moved, so both went to the panel.
    EXPECT_EQ(location(), QStringLiteral("/tasks/today"));

    setCollapsed(false); // no room beside the page
    open("task", task, false);
    // The call is the same as the one that filled the panel above; only the room beside the page
    // has changed.
    EXPECT_EQ(location(), QStringLiteral("/tasks/") + task);
    m_root->router()->go(QStringLiteral("/tasks/today"));
    settle();

    // A compact window closes the assistant first and opens the page.
    resizeTo(560);
    openAssistant();
    // The assistant was opened just before, and at this width it would cover the page, so opening
    // the note has to close it.
    open("note", note, true);
    EXPECT_FALSE(layout().assistantOpen);
    EXPECT_EQ(location(), QStringLiteral("/notes/") + note);
}

// ---- the area and project screens ----------------------------------------------------------

class ItemScreensTest : public ShellFrameTest {
protected:
    // The one shown, once the route's page has come.
    template<typename Screen>
    Screen *shownScreen()
    {
        // Each try settles and then searches from scratch, resetting the result, because a screen
        // found earlier may have been replaced by then. If several are visible the last one wins.
        // After a timeout it returns null, so callers must check before using it.
        Screen *found = nullptr;
        EXPECT_TRUE(testing_support::waitUntil([&] {
            settle();
            found = nullptr;
            for (Screen *screen : m_root->findChildren<Screen *>())
                if (screen->isVisible())
                    found = screen;
            return found != nullptr;
        }));
        return found;
    }
    template<typename D>
    D *dialog()
    {
        // Waits for the dialog because it may open only after the event loop has run. The result
        // is null after a timeout, and the search goes by type alone.
        D *found = nullptr;
        EXPECT_TRUE(testing_support::waitUntil([&] { return (found = m_root->findChild<D *>()) != nullptr; }));
        return found;
    }
    // The "View" of the notice shown now.
    void view()
    {
        // A copy of the notice, so its action stays valid even if running it replaces or clears
        // the current one.
        const std::optional<feedback::ToastMessage> toast = m_container.read(feedback::currentToastProvider);
        ASSERT_TRUE(toast);
        ASSERT_EQ(toast->action().label(), "View");
        toast->action().callback();
        settle();
    }
    void clickRow(const QString &key)
    {
        sidebar::SidebarList *list = shell()->sidebarView()->list();
        // Rows appear once their data has loaded, so the key is polled for. The row's rectangle is
        // worked out only afterwards, when its place is known.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            settle();
            return list->indexOfKey(key) >= 0;
        })) << key.toStdString();
        const QPoint at = list->rowRect(list->indexOfKey(key)).center();
        // A row scrolled out of sight would still have a rectangle, but a click there would hit
        // nothing. This fails with the key instead.
        ASSERT_TRUE(list->viewport()->rect().contains(at)) << key.toStdString();
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    void expectProjectScreen(const QString &id)
    {
        EXPECT_EQ(location(), QStringLiteral("/projects/") + id);
        projects::ProjectScreen *screen = shownScreen<projects::ProjectScreen>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->projectId(), id);
        // The route and the screen are there before the project's data, so the content state is
        // waited for separately.
        EXPECT_TRUE(testing_support::waitUntil([&] {
            settle();
            return screen->pageState() == "content";
        })) << screen->pageState().toStdString();
    }
    // The caller names the body state to wait for, because the same area shows "empty" before it
    // has a project and "list" after.
    void expectAreaScreen(const QString &id, const char *state)
    {
        EXPECT_EQ(location(), QStringLiteral("/areas/") + id);
        projects::AreaScreen *screen = shownScreen<projects::AreaScreen>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->areaId(), id);
        EXPECT_TRUE(testing_support::waitUntil([&] {
            settle();
            return screen->bodyState() == state;
        })) << screen->bodyState().toStdString();
    }
    void goToday()
    {
        m_root->router()->go(QStringLiteral("/tasks/today"));
        settle();
    }
};

TEST_F(ItemScreensTest, ViewsSidebarRowsAndFavouritesOpenTheAreaAndProjectScreens)
{
    resizeTo(1280);
    (void)m_container.notifier(storage::areasWithProjectsProvider);
    // The list has to be loaded before the dialogs add to it, since the test reads its current
    // value directly later on.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_container.read(storage::areasWithProjectsProvider).isData(); }));

    // Made from their dialogs: each notice's "View" opens the new item's screen.
    QCoro::Task<> creating = projects::showCreateAreaDialog(shell(), m_container);
    // The task made above stays unfinished while its dialog is open. The test fills in the dialog
    // first and runs the task to its end after Return; the other way round it would wait for an
    // answer nobody gives.
    auto *create = dialog<projects::CreateAreaDialog>();
    ASSERT_TRUE(create);
    QTest::keyClicks(create->nameField(), "Garden");
    QTest::keyClick(create->nameField(), Qt::Key_Return);
    testing_support::runTask(std::move(creating));
    const QList<models::AreaWithProjects> areas = m_container.notifier(storage::areasWithProjectsProvider).current();
    // Exactly one, so the account starts without areas and the first entry must be the new one.
    ASSERT_EQ(areas.size(), 1);
    const models::AreaWithProjects garden = areas.first();
    view();
    expectAreaScreen(garden.id, "empty");

    // Works like the area's dialog: start the task, answer the dialog, then run the task to its
    // end. The area is passed along so that the project lands in it.
    QCoro::Task<> adding = projects::addProjectFromMenu(shell(), m_container, garden);
    auto *project = dialog<projects::CreateProjectDialog>();
    ASSERT_TRUE(project);
    QTest::keyClicks(project->nameField(), "Beds");
    QTest::keyClick(project->nameField(), Qt::Key_Return);
    testing_support::runTask(std::move(adding));
    QString beds;
    // The menu's task hands back no id, so the new project is found by its name; the id is needed
    // for the routes and the sidebar keys.
    for (const models::Project &p : m_container.notifier(repositories::projectsProvider).current())
        if (p.name == "Beds")
            beds = p.id;
    ASSERT_FALSE(beds.isEmpty());
    view();
    expectProjectScreen(beds);

    // The sidebar's tree rows.
    goToday();
    clickRow(QStringLiteral("area:") + garden.id);
    // The same area now shows "list" and not "empty", as it holds the project just added.
    expectAreaScreen(garden.id, "list");
    clickRow(QStringLiteral("project:") + beds);
    expectProjectScreen(beds);

    // A favourite's row.
    testing_support::runTask(m_container.notifier(favorites::favoritesProvider).toggle(beds, models::FavoriteType::project));
    // Leaves the project's page first; otherwise the route would already be the expected one and a
    // dead row would pass.
    goToday();
    // The favourite has its own key, apart from the tree's "project:" row for the same project, so
    // the click cannot land on that one.
    clickRow(QStringLiteral("fav:project:") + beds);
    expectProjectScreen(beds);

    // A launch link or a typed route to an item that is not there.
    m_root->router()->go(QStringLiteral("/areas/") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The state is read on whichever screen is visible at each try, so a screen from before the
    // change of route is not held on to.
    EXPECT_TRUE(testing_support::waitUntil([&] {
        projects::AreaScreen *screen = shownScreen<projects::AreaScreen>();
        return screen && screen->bodyState() == "notFound";
    }));
}

} // namespace
