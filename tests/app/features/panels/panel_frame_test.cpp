// The panel frame in a stand-in shell: dragging and stepping the panels' edges, the strip, Escape
// in the panels, the route change that sends the detail panel back to today's note, the dock
// that drops its chat view when the assistant no longer fits, and the floating toggle.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/frame/ui/assistant_orb.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_actions.h"
#include "app/features/panels/ui/assistant_chat_placeholder.h"
#include "app/features/panels/ui/detail_panel_view.h"
#include "app/features/panels/ui/open_note.h"
#include "app/features/panels/ui/panel_resize_handle.h"
#include "app/features/panels/ui/show_panel_strip.h"
#include "tests/app/features/panels/frame_host.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace panels {
namespace {

using panels_testing::FrameHost;
using testing_support::processEvents;
using testing_support::waitUntil;

// The stand-in shell in a window of its own.
class FrameTest : public ::testing::Test {
public:
    // Public because the drag test stores pointers to these two methods: a TEST_F class is derived
    // from this one and could not name protected members as &FrameTest::name. The result is null
    // while the frame has no room for the panel, so callers check it or know the layout.
    ResizableSidePanel *detailPanel() { return host->frame->panel(); }
    ResizableSidePanel *assistantPanel() { return host->dock->panel(); }

protected:
    // Builds the frame and shows it at the given size. Preferences that should count from the
    // first build have to be stored before this call. A failed ASSERT in here leaves this method
    // and marks the test failed, but the test body goes on.
    void show(double width, int height = 800)
    {
        window = std::make_unique<QWidget>();
        // FrameHost::build() adds to the window's layout, so the layout has to exist first.
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        host->build(window.get(), actions);
        window->resize(int(width), height);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        // The host starts at its default of 1600, so for any other width this proves that the real
        // window size reached the provider.
        ASSERT_DOUBLE_EQ(c().read(windowWidthProvider), width);
    }
    // Runs the queued events, then the pending rebuilds, then the events those rebuilds posted.
    // Tests that want to see a change before queued work has run call c().flush() alone.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            processEvents();
        c().flush();
        processEvents();
    }
    toolkit::state::Container &c() { return host->state.container; }
    PanelLayout layout() { return host->state.layout(); }

    // The widgets watch the container inside the host, so the window goes first. Doing it here
    // keeps that order even if the members are rearranged.
    ~FrameTest() override { window.reset(); }

    // Widths jump to their end values by default, which lets tests compare them right after
    // settle(). Tests about animation open an inner scope with false.
    toolkit::motion::ReducedMotionScope noMotion{true};
    std::unique_ptr<FrameHost> host = std::make_unique<FrameHost>();
    shortcuts::ShellKeyboardActions actions;
    std::unique_ptr<QWidget> window;
};

// ---- resizing ------------------------------------------------------------------------------

TEST_F(FrameTest, DraggingAnEdgeFollowsThePointerAndStopsAtTheMinimum)
{
    // Starting at 360 makes the first two cases easy to follow: 360 + 50 = 410, then 410 - 400 =
    // 10, which is held at the minimum of 360.
    host->state.store->setDouble(QStringLiteral("ai_chat_width"), 360);
    show(1920);
    host->state.openAssistant();
    c().notifier(detailPanelVisibleProvider).set(true);
    settle();
    struct Case {
        const char *name;
        ResizableSidePanel *(FrameTest::*panel)();
        int by;
        // Zero stands for the largest width the layout allows, which is looked up after the drag.
        double expected;
    };
    // Left widens; right past the minimum stops there.
    const Case cases[] = {
        {"assistant 50 px left", &FrameTest::assistantPanel, -50, 410},
        {"assistant far right", &FrameTest::assistantPanel, 400, 360},
        {"detail far right", &FrameTest::detailPanel, 400, 280},
        {"detail 1000 px left", &FrameTest::detailPanel, -1000, 0},
    };
    // The cases share one window and build on each other. The detail panel begins at 320, so 400
    // px to the right would give -80 and stops at 280. From there 1000 px to the left would give
    // 1280 and is cut to the maximum.
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        // Looked up afresh for each case, as the frame and the dock own their panels.
        ResizableSidePanel *panel = (this->*cs.panel)();
        ASSERT_NE(panel, nullptr);
        PanelResizeHandle *handle = panel->handle();
        ASSERT_NE(handle, nullptr);
        const QPoint grip(4, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        EXPECT_TRUE(panel->isDragging());
        // The positions are relative to the handle. Both panels sit at the right with the handle
        // on their left edge, so a negative x widens them.
        QTest::mouseMove(handle, grip + QPoint(cs.by, 0));
        // The new width goes through the container, so the panel's inputs are compared after a
        // flush.
        c().flush();
        const double expected = cs.expected > 0 ? cs.expected : layout().detailMaxWidth;
        EXPECT_DOUBLE_EQ(panel->inputs().width, expected);
        // While dragging the panel's edge is where the pointer is, with no animation between.
        EXPECT_EQ(panel->currentWidth(), qRound(expected));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(cs.by, 0));
        EXPECT_FALSE(panel->isDragging());
    }
}

TEST_F(FrameTest, ArrowKeysStepTheWidthAndAssistiveToolsReadIt)
{
    // Created before the widgets, so the delay before a width is stored runs on this clock and
    // moves when the test advances it.
    toolkit::time::FakeTime time;
    host->state.store->setDouble(QStringLiteral("ai_chat_width"), 400);
    show(1920);
    host->state.openAssistant();
    settle();
    PanelResizeHandle *handle = assistantPanel()->handle();
    ASSERT_NE(handle, nullptr);
    handle->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(handle->isActive()) << "keyboard focus shows";
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(handle);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Resize chat panel"));
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("400 pixels"));
    EXPECT_EQ(access->text(QAccessible::Description), QStringLiteral("Left arrow widens, right arrow narrows"));

    // One key press is 16 px: 400 becomes 416. The action descriptions then announce the result of
    // the next step either way, 432 and 400.
    QTest::keyClick(handle, Qt::Key_Left);
    c().flush();
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("416 pixels"));
    auto *actions = access->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->localizedActionDescription(QAccessibleActionInterface::increaseAction()),
              QStringLiteral("432 pixels"));
    EXPECT_EQ(actions->localizedActionDescription(QAccessibleActionInterface::decreaseAction()),
              QStringLiteral("400 pixels"));
    // The assistive action takes the same step as the key, from 416 back to 400.
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    c().flush();
    EXPECT_EQ(access->valueInterface()->currentValue().toDouble(), 400);

    // Ten presses within 300 ms: one write, of the last width.
    const QString key = QStringLiteral("ai_chat_width");
    // Lets the write left over from the steps above happen. The key is then removed, so that
    // finding it again can mean nothing but a new write.
    time.advance(std::chrono::milliseconds(300));
    host->state.store->remove(key);
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(handle, Qt::Key_Left);
        c().flush();
        // Ten rounds of 25 ms make 250 ms, which stays under the 300 ms delay, so the key must be
        // missing after each press.
        time.advance(std::chrono::milliseconds(25));
        EXPECT_FALSE(host->state.store->contains(key)) << "press " << i;
    }
    time.advance(std::chrono::milliseconds(300));
    // 400 + 10 x 16 = 560: the stored value is the last width and not one from the middle of the
    // run.
    EXPECT_EQ(host->state.store->getDouble(key), 560.0);
}

TEST(PixelsText, RoundsHalvesAwayFromZero)
{
    // 360.5 is the telling case, since rounding halves to even would give 360. 279.5 becomes 280
    // under both rules.
    for (const auto &[width, text] : {std::pair{360.5, "361 pixels"}, std::pair{360.49, "360 pixels"},
                                      std::pair{400.0, "400 pixels"}, std::pair{279.5, "280 pixels"}})
        EXPECT_EQ(pixelsText(width), QString::fromLatin1(text)) << width;
}

TEST_F(FrameTest, AKeyStepAnimatesWhileADragFollowsAtOnce)
{
    // Overrides the fixture's scope, because without motion the width would jump to 416 and the
    // first check would fail.
    toolkit::motion::ReducedMotionScope motion(false);
    host->state.store->setDouble(QStringLiteral("ai_chat_width"), 400);
    show(1920);
    host->state.openAssistant();
    settle();
    // Waits until the opening has finished, so the movement measured next belongs to the key step
    // alone.
    waitUntil([&] { return assistantPanel()->currentWidth() == 400; });
    PanelResizeHandle *handle = assistantPanel()->handle();
    handle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(handle, Qt::Key_Left);
    // A flush without an event pass: the target is already 416 while the animation has had no time
    // to get there.
    c().flush();
    EXPECT_LT(assistantPanel()->currentWidth(), 416) << "on its way";
    EXPECT_TRUE(waitUntil([&] { return assistantPanel()->currentWidth() == 416; }, std::chrono::seconds(10)));
}

// ---- the strip and Escape ------------------------------------------------------------------

TEST_F(FrameTest, TheStripBringsAHiddenPanelBackAndStoresIt)
{
    // Stored before show(), so the panel is hidden from the first build by the user's choice and
    // not for lack of room.
    host->state.store->setBool(QStringLiteral("detail_panel_visible"), false);
    show(1600);
    // The arrangement tells whether the panel fits, not whether it is visible. At 1600 px it fits,
    // so the hidden panel and its strip are both part of withPanel.
    EXPECT_EQ(host->frame->arrangement(), DetailPanelFrame::Arrangement::withPanel);
    ShowPanelStrip *strip = host->frame->strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->slot()->currentWidth(), 24);
    interaction::Pressable *button = strip->button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Show detail panel"));
    EXPECT_EQ(interaction::delayedToolTipOf(button), QStringLiteral("Show panel (Ctrl+\\)"));
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(layout().detailShown);
    // stored() returns an optional, so this comparison also fails if nothing was written.
    EXPECT_EQ(host->state.stored("detail_panel_visible"), true);
    EXPECT_EQ(strip->slot()->currentWidth(), 0);
    EXPECT_EQ(strip->button(), nullptr) << "dropped once slid away";
    // No width was stored in this test, so the panel opens at its default of 320.
    EXPECT_EQ(detailPanel()->currentWidth(), 320);
}

TEST_F(FrameTest, WhenOnlyTheAssistantStandsInTheWayTheStripMakesRoomAndEscapeGivesItBack)
{
    show(1600);
    host->state.openAssistant();
    settle();
    // The open assistant takes the room in the remaining 1339 px. Unlike a panel hidden by choice,
    // the detail panel then does not exist at all, as the null below shows.
    EXPECT_EQ(host->frame->arrangement(), DetailPanelFrame::Arrangement::withStrip);
    EXPECT_EQ(detailPanel(), nullptr);
    // The click closes the assistant to make room, and the layout remembers that it did. That
    // memory is what lets Escape bring the assistant back further down.
    QTest::mouseClick(host->frame->strip()->button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(host->frame->arrangement(), DetailPanelFrame::Arrangement::withPanel);
    EXPECT_FALSE(layout().assistantOpen);
    EXPECT_TRUE(layout().detailShown);

    // Escape inside the detail panel: hidden for now, and the assistant is back.
    DetailPanelView *view = host->frame->panelView();
    ASSERT_NE(view, nullptr);
    view->collapseButton()->setFocus();
    QTest::keyClick(view->collapseButton(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(layout().detailShown);
    EXPECT_TRUE(layout().assistantShown);
    // The strip's click left true in the store. Escape hides the panel for the moment and does not
    // touch that preference.
    EXPECT_EQ(host->state.stored("detail_panel_visible"), true) << "not stored hidden";
}

TEST_F(FrameTest, NeitherPanelFittingLeavesTheScreenAlone)
{
    // The sidebar leaves 960 - 261 = 699 px, too little for either panel. The strip is missing as
    // well, since closing the assistant would not make room.
    show(960);
    EXPECT_EQ(host->frame->arrangement(), DetailPanelFrame::Arrangement::screenAlone);
    EXPECT_EQ(host->frame->strip(), nullptr);
    EXPECT_EQ(detailPanel(), nullptr);
    EXPECT_EQ(host->dock->width(), 0);
}

// ---- the route change ----------------------------------------------------------------------

class PendingEditsView final : public DetailContentView {
public:
    // Writes into the caller's list by reference, also from the destructor, so the list must
    // outlive the view.
    explicit PendingEditsView(QStringList &log) : m_log(log) {}
    ~PendingEditsView() override { m_log << QStringLiteral("gone"); }
    void flushPendingEdits() override { m_log << QStringLiteral("saved"); }

private:
    QStringList &m_log;
};

TEST_F(FrameTest, ARouteChangeSendsThePanelBackToTodaysNoteAfterTheFrameSavingFirst)
{
    // This list ends with the test body, while the window lives on in the fixture. The view has to
    // be gone before the body returns, and the "gone" entry checked below shows that it is.
    QStringList log;
    // The builder is registered outside the container and so outlives this test's host. The last
    // line of the test clears it again, or later tests would get a builder that refers to a dead
    // list.
    setDetailContentBuilder(DetailPanelKind::task, [&log](toolkit::state::Container &, const DetailPanelContent &) {
        return new PendingEditsView(log);
    });
    // A task held from before: the first build leaves it.
    c().notifier(detailPanelContentProvider).showTask(QStringLiteral("t1"));
    show(1600);
    EXPECT_EQ(c().read(detailPanelContentProvider).kind, DetailPanelKind::task);
    DetailPanelView *view = host->frame->panelView();
    ASSERT_NE(view, nullptr);
    // The label depends on the route: the router starts at /tasks/today, which gives this text,
    // while on /notes the same button reads "Close task".
    EXPECT_EQ(view->backLabel()->text(), QStringLiteral("Back to note")) << "on today's view";

    host->router->go(QStringLiteral("/tasks/inbox"));
    // Rebuilds run here but queued events do not, so the task is still held. The settle() that
    // follows runs the queued reset.
    c().flush();
    EXPECT_EQ(c().read(detailPanelContentProvider).kind, DetailPanelKind::task) << "not inside the frame";
    settle();
    EXPECT_TRUE(c().read(detailPanelContentProvider).isEmpty());
    // The order is the point: pending edits are flushed while the view still exists, and it is
    // destroyed after that.
    EXPECT_EQ(log, (QStringList{QStringLiteral("saved"), QStringLiteral("gone")}));
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Today's note"));
    setDetailContentBuilder(DetailPanelKind::task, {});
}

TEST_F(FrameTest, TheHeaderFollowsTheKindAndItsControlsActOnThePanel)
{
    show(1600);
    DetailPanelView *view = host->frame->panelView();
    ASSERT_NE(view, nullptr);
    // Asks about visibility relative to the view, so the answer does not depend on whether the
    // window around it is showing.
    EXPECT_FALSE(view->backButton()->isVisibleTo(view));
    EXPECT_EQ(view->collapseButton()->accessibleName(), QStringLiteral("Collapse panel (Ctrl+\\)"));

    // The route changes before the task is shown, because a route change empties the panel and
    // would take the task with it.
    host->router->go(QStringLiteral("/notes"));
    settle();
    c().notifier(detailPanelContentProvider).showTask(QStringLiteral("t1"));
    settle();
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Task details"));
    EXPECT_EQ(view->backLabel()->text(), QStringLiteral("Close task"));
    DetailContentView *first = view->currentView();
    c().notifier(detailPanelContentProvider).showTask(QStringLiteral("t1"));
    settle();
    // The pointer comparison shows that the view was kept and not rebuilt, so whatever the user
    // had typed or scrolled in it would survive.
    EXPECT_EQ(view->currentView(), first) << "the same task keeps its view";

    QTest::mouseClick(view->backButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(c().read(detailPanelContentProvider).isEmpty());

    // "Open full view" pushes the page and hides the panel for now only.
    c().notifier(detailPanelContentProvider).showNote(QStringLiteral("n7"));
    settle();
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Note"));
    QTest::mouseClick(view->openFullViewButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(host->router->location(), QStringLiteral("/notes/n7"));
    EXPECT_FALSE(layout().detailShown);
    // Nothing has been stored in this test so far, so the missing value proves that opening the
    // full page left the preference alone.
    EXPECT_EQ(host->state.stored("detail_panel_visible"), std::nullopt);

    // The collapse control stores it hidden.
    c().notifier(detailPanelVisibleProvider).set(true);
    settle();
    // The same hidden panel as after "Open full view", but this time the choice is written to the
    // store.
    QTest::mouseClick(view->collapseButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(host->state.stored("detail_panel_visible"), false);
}

TEST_F(FrameTest, AnotherItemCrossFadesTheSameItemDoesNot)
{
    // Without motion there would be no fade to observe.
    toolkit::motion::ReducedMotionScope motion(false);
    show(1600);
    DetailPanelView *view = host->frame->panelView();
    c().notifier(detailPanelContentProvider).showTask(QStringLiteral("t1"));
    // A flush alone starts the fade, and no events run before the check that could move it on.
    c().flush();
    EXPECT_TRUE(view->isFading());
    // The first fade has to end here. Otherwise the later isFading() check could not tell a
    // leftover fade from a new one.
    EXPECT_TRUE(waitUntil([&] { return !view->isFading(); }, std::chrono::seconds(10)));
    c().notifier(detailPanelContentProvider).showTask(QStringLiteral("t1"));
    c().flush();
    EXPECT_FALSE(view->isFading());
    // A different id changes what is shown although the kind is still a task, so the fade starts
    // again.
    c().notifier(detailPanelContentProvider).showTask(QStringLiteral("t2"));
    c().flush();
    EXPECT_TRUE(view->isFading());
}

TEST_F(FrameTest, OpenNoteUsesThePanelOnlyWhereItFits)
{
    show(1600);
    // With the assistant open at 1600 px the detail panel does not fit, which is the case where
    // openNote() goes to the note's page and leaves the panel's content empty.
    host->state.openAssistant();
    settle();
    openNote(c(), QStringLiteral("n1"));
    settle();
    EXPECT_EQ(host->router->location(), QStringLiteral("/notes/n1"));
    EXPECT_TRUE(c().read(detailPanelContentProvider).isEmpty());
    // This call insists on the panel: it closes the assistant to make room and shows the note
    // there instead of changing the route.
    openNoteInDetailPanel(c(), QStringLiteral("n1"));
    settle();
    // The switch key joins kind and id, so note n1 becomes "note-n1" and cannot be mixed up with a
    // task of the same id.
    EXPECT_EQ(c().read(detailPanelContentProvider).switchKey(), QStringLiteral("note-n1"));
    EXPECT_FALSE(layout().assistantOpen);
    QTest::mouseClick(host->frame->panelView()->collapseButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(layout().assistantShown) << "the collapse brings the assistant back";
}

// ---- the assistant dock --------------------------------------------------------------------

TEST_F(FrameTest, EscapeLeavesTheConversationListFirstThenClosesThePanel)
{
    show(1600);
    host->state.openAssistant();
    settle();
    AssistantChatPlaceholder *chat = host->dock->chatView();
    ASSERT_NE(chat, nullptr);
    // Opens the conversation list, which gives the first Escape something to leave before the
    // panel itself is closed.
    QTest::mouseClick(chat->historyButton(), Qt::LeftButton);
    EXPECT_TRUE(chat->showsHistory());
    EXPECT_EQ(chat->titleLabel()->text(), QStringLiteral("Conversations"));
    chat->historyButton()->setFocus();
    QTest::keyClick(chat->historyButton(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(chat->showsHistory());
    EXPECT_TRUE(layout().assistantOpen);
    // The second Escape goes to the same button. With the list gone, the key now closes the panel.
    QTest::keyClick(chat->historyButton(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(layout().assistantOpen);
    // Closing hides the view without destroying it, so the same pointer is still valid and a later
    // opening can go on with the same chat.
    EXPECT_EQ(host->dock->chatView(), chat) << "a closed panel keeps its view";
    EXPECT_FALSE(chat->isVisible());
}

TEST_F(FrameTest, TheChatViewGoesWhenTheAssistantNoLongerFitsAndANewOneComesBack)
{
    toolkit::motion::ReducedMotionScope motion(false);
    show(1600);
    host->state.openAssistant();
    settle();
    // A QPointer turns null when its object is destroyed. That lets the test watch for the removal
    // without touching a dead view.
    QPointer<AssistantChatPlaceholder> chat = host->dock->chatView();
    ASSERT_TRUE(chat);
    // 420 is the width without a stored preference. The opening has to finish first so that the
    // closing starts from full width.
    ASSERT_TRUE(waitUntil([&] { return assistantPanel()->currentWidth() == 420; }, std::chrono::seconds(10)));
    // Closing keeps the content laid out at its full width, cut off by the slot.
    c().notifier(aiPanelProvider).close();
    // Just enough to start the closing: the slot is still wider than 0 and its content keeps the
    // full 420.
    c().flush();
    EXPECT_GT(assistantPanel()->currentWidth(), 0);
    EXPECT_EQ(assistantPanel()->slot()->content()->width(), 420);
    ASSERT_TRUE(waitUntil([&] { return assistantPanel()->currentWidth() == 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(host->dock->chatView(), chat.data());
    EXPECT_FALSE(chat->isVisible()) << "takes no focus while closed";
    // The window's minimum follows the closed panel once its layout has run.
    settle();

    // The sidebar leaves 900 - 261 = 639 px, too little for the assistant. Closing kept the view,
    // and this lack of room is what removes it.
    window->resize(900, 800);
    settle();
    // The width reaches the layout after the frame, and the view goes after that.
    EXPECT_TRUE(waitUntil([&] { return chat.isNull(); }, std::chrono::seconds(10)))
        << "removed once the assistant does not fit";
    EXPECT_EQ(host->dock->panel(), nullptr);
    window->resize(1600, 800);
    settle();
    // The panel was closed before the window shrank, so going back to 1600 px does not open it. It
    // is opened again here, and the dock builds a new view.
    host->state.openAssistant();
    settle();
    EXPECT_NE(host->dock->chatView(), nullptr);
}

// ---- the toggle ----------------------------------------------------------------------------

TEST_F(FrameTest, TheToggleOpensTheAssistantAndTheGateTellsWhenItIsOff)
{
    show(1600);
    AssistantToggleButton *toggle = host->toggle;
    ASSERT_TRUE(toggle->isVisible());
    // pillRect() is relative to the toggle and pos() to the shell, so the sum is the pill's place
    // in the shell.
    const QRect pill = toggle->pillRect().toRect().translated(toggle->pos());
    // Uses x + width because QRect::right() is one pixel less than the true edge. The margin is 24
    // px to the right and below.
    EXPECT_EQ(host->shell->width() - (pill.x() + pill.width()), 24);
    EXPECT_EQ(host->shell->height() - (pill.y() + pill.height()), 24);
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Open AI assistant"));
    // Aimed at the middle of the pill, which need not be the middle of the widget.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->pillRect().center().toPoint());
    settle();
    EXPECT_TRUE(layout().assistantShown);
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Close AI assistant"));
    EXPECT_EQ(toggle->tooltipText(), QStringLiteral("Close chat (Ctrl+J)"));

    // Switched off: the gate says so and changes nothing.
    c().notifier(assistant::aiEnabledProvider).set(false);
    settle();
    EXPECT_FALSE(toggle->isVisible());
    // The button is hidden by now, so the action is called directly, as a shortcut could still
    // reach it.
    toggleAssistantPanel(c());
    const std::optional<feedback::ToastMessage> toast = c().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), QStringLiteral("The AI assistant is off. Turn it on in Settings."));
    EXPECT_EQ(toast->tone(), feedback::ToastTone::info);
    EXPECT_EQ(toast->duration(), std::chrono::milliseconds(4000));
    EXPECT_TRUE(c().read(aiPanelProvider)) << "the open flag is left as it was";
}

TEST_F(FrameTest, TheToggleIsGoneOnANarrowWindow)
{
    // 599 and 600 are the two sides of the limit: the toggle first appears at 600 px. The resize
    // also shows that it comes back without rebuilding the frame.
    show(599);
    EXPECT_FALSE(host->toggle->isVisible());
    window->resize(600, 800);
    settle();
    EXPECT_TRUE(host->toggle->isVisible());
}

// The same frame with 12 reviews waiting. The override is made in SetUp(), before show() creates
// the toggle, so the toggle never sees another source.
class ToggleLook : public FrameTest {
protected:
    void SetUp() override
    {
        c().overrideBuild(assistant::patchStatsProvider, [](toolkit::state::Ref) -> QCoro::Task<assistant::PatchStats> {
            co_return assistant::PatchStats{12};
        });
    }
};

TEST_F(ToggleLook, PendingReviewsShowAsABadgeAndAPulseWhileClosed)
{
    toolkit::motion::ReducedMotionScope motion(false);
    show(1600);
    AssistantToggleButton *toggle = host->toggle;
    // The count comes from a coroutine and may arrive after the frame is shown, so the test waits
    // for it before checking anything that depends on it.
    ASSERT_TRUE(waitUntil([&] { return toggle->pendingCount() == 12; }));
    // The badge shortens 12 to "9+", while the accessible name below keeps the exact number.
    EXPECT_EQ(toggle->orb()->badgeText(), QStringLiteral("9+"));
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Open AI assistant, 12 pending reviews"));
    EXPECT_TRUE(toggle->isPulsing());
    // The pulse moves all the time, so the test waits for a visible swing and then checks that it
    // stays within 1.05.
    EXPECT_TRUE(waitUntil([&] { return toggle->pulseScale() > 1.01; }, std::chrono::seconds(10)));
    EXPECT_LE(toggle->pulseScale(), 1.05);

    // Hovered and closed: the label slides out and the border turns.
    QEnterEvent enter(QPointF(30, 30), QPointF(30, 30), toggle->mapToGlobal(QPointF(30, 30)));
    QApplication::sendEvent(toggle, &enter);
    EXPECT_EQ(toggle->borderColor(), kToggleActiveBorder);
    EXPECT_TRUE(waitUntil([&] { return toggle->labelProgress() == 1.0; }, std::chrono::seconds(10)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(toggle, &leave);
    // Waits for the label to be fully back, so that the zero checked after opening is not mistaken
    // for a label still sliding in.
    EXPECT_TRUE(waitUntil([&] { return toggle->labelProgress() == 0.0; }, std::chrono::seconds(10)));
    EXPECT_NE(toggle->borderColor(), kToggleActiveBorder);

    // Open: still, no label on hover, the border stays.
    host->state.openAssistant();
    settle();
    // Twelve reviews are still waiting, so it is the open panel that stops the pulse.
    EXPECT_FALSE(toggle->isPulsing());
    QApplication::sendEvent(toggle, &enter);
    processEvents();
    EXPECT_EQ(toggle->labelProgress(), 0.0);
    EXPECT_EQ(toggle->borderColor(), kToggleActiveBorder);
}

TEST_F(ToggleLook, WithoutMotionThePulseStaysStill)
{
    show(1600);
    // The count has arrived, so the pulse would run if motion were allowed. The fixture's scope is
    // what holds the scale at exactly 1.0.
    ASSERT_TRUE(waitUntil([&] { return host->toggle->pendingCount() == 12; }));
    EXPECT_FALSE(host->toggle->isPulsing());
    EXPECT_EQ(host->toggle->pulseScale(), 1.0);
}

} // namespace
} // namespace panels
