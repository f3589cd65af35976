// The shell's keyboard layer in the stand-in shell: the bindings with Control and with Meta, the
// raw keys and when they stand back.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/shortcuts/state/shell_shortcuts.h"
#include "tests/app/features/panels/frame_host.h"
#include "toolkit/router/motion.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace shortcuts {
namespace {

using panels_testing::FrameHost;
using testing_support::processEvents;

// Sends real key events into a shell built by FrameHost and checks what they change: the router,
// the panel layout, the theme, the scroll position or the list of recorded actions. A test calls
// show() first, then press(), which settles the event loop and the state container before it
// returns, so that the next expectation sees the finished result. Host, window and container share
// one state, through which tests also prepare panels and toasts. Two plain table tests cover the
// binding lookup and the scroll arithmetic without a window.
class KeyboardTest : public ::testing::Test {
protected:
    // Builds and shows the shell with actions that only record their name. It has to run before
    // press(), since host.layer is set up by the build. A failed ASSERT leaves this helper but not
    // the calling test.
    void show(int width = 1600)
    {
        ShellKeyboardActions actions;
        actions.openCommandPalette = [this] { calls << QStringLiteral("palette"); };
        actions.openQuickAdd = [this] { calls << QStringLiteral("quick add"); };
        actions.openShortcutsHelp = [this] { calls << QStringLiteral("help"); };
        actions.undoFromToast = [this] { calls << QStringLiteral("undo"); };
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        host.build(window.get(), std::move(actions));
        window->resize(width, 800);
        window->show();
        // Showing a window is asynchronous, and the focus check below needs it on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        ASSERT_TRUE(host.layer->hasFocus()) << "takes the focus when first shown";
    }
    // Handling one event may post others, so a single pass could leave work behind. The flush
    // comes last to bring the container up to date with what the events changed.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            processEvents();
        c().flush();
    }
    void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(target, key, mods);
        settle();
    }
    toolkit::state::Container &c() { return host.state.container; }
    panels::PanelLayout layout() { return host.state.layout(); }

    // The widgets work on the host's container, so the window has to go before the host. Declaring
    // window after host keeps the same order.
    ~KeyboardTest() override { window.reset(); }

    // Declared first, so it is in force before the host is built and until after the host and the
    // window are gone.
    toolkit::motion::ReducedMotionScope noMotion{true};
    FrameHost host{1600};
    // Holds the actions in the order they ran, so a comparison with the whole list also catches
    // extra or missing calls.
    QStringList calls;
    std::unique_ptr<QWidget> window;
};

TEST(ShellShortcutTable, SeventeenBindingsAndOnlyOneWithShift)
{
    // An exact count: adding or removing a binding means changing this number too.
    EXPECT_EQ(shellShortcuts().size(), 17);
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::optional<ShellIntent> intent;
        const char *route;
    };
    // Control and Meta are interchangeable, extra Shift or Alt makes a different combination, and
    // the keypad flag is ignored. A case with no intent expects no binding at all.
    const Case cases[] = {
        {Qt::Key_3, Qt::ControlModifier, ShellIntent::goToRoute, "/tasks/next7days"},
        {Qt::Key_4, Qt::MetaModifier, ShellIntent::goToRoute, "/tasks/someday"},
        {Qt::Key_Comma, Qt::ControlModifier, ShellIntent::goToRoute, "/settings"},
        {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, ShellIntent::toggleDarkMode, ""},
        {Qt::Key_D, Qt::ControlModifier, std::nullopt, ""},
        {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt, ""},
        {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, std::nullopt, ""},
        {Qt::Key_K, Qt::NoModifier, std::nullopt, ""},
        {Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, ShellIntent::goToRoute, "/tasks/next7days"},
        {Qt::Key_Backslash, Qt::MetaModifier, ShellIntent::toggleDetailPanel, ""},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.key);
        const auto binding = shellShortcutFor(cs.key, cs.mods);
        // Must be an ASSERT: it guarantees that the intent dereferenced below is present whenever
        // a binding was found.
        ASSERT_EQ(binding.has_value(), cs.intent.has_value());
        if (binding) {
            EXPECT_EQ(binding->intent, *cs.intent);
            EXPECT_EQ(binding->route, QString::fromLatin1(cs.route));
        }
    }
}

TEST(PageScrollTarget, MovesBy85PercentAndStaysWithinTheRange)
{
    struct Case {
        PageKey key;
        int current;
        int expected;
    };
    // Viewport 400 (a page is 340), range 0..1000.
    for (const Case &cs : {Case{PageKey::pageDown, 100, 440}, Case{PageKey::pageDown, 900, 1000},
                           Case{PageKey::pageUp, 200, 0}, Case{PageKey::home, 700, 0}, Case{PageKey::end, 3, 1000}})
        EXPECT_EQ(pageScrollTarget(cs.key, cs.current, 400, 0, 1000), cs.expected) << int(cs.key);
    EXPECT_EQ(pageScrollTarget(PageKey::end, 0, 400, 0, 0), 0) << "a list that cannot scroll";
}

TEST_F(KeyboardTest, NavigationGoesThroughTheRouterWithControlAndWithMeta)
{
    show();
    for (const auto mod : {Qt::ControlModifier, Qt::MetaModifier}) {
        SCOPED_TRACE(mod == Qt::ControlModifier ? "Ctrl" : "Meta");
        press(host.layer, Qt::Key_3, mod);
        EXPECT_EQ(host.router->location(), QStringLiteral("/tasks/next7days"));
        press(host.layer, Qt::Key_4, mod);
        EXPECT_EQ(host.router->location(), QStringLiteral("/tasks/someday"));
        // Leaves the pass on a route other than the one Key_3 opens, so the second pass has to
        // navigate again to succeed.
        press(host.layer, Qt::Key_1, mod);
        EXPECT_EQ(host.router->location(), QStringLiteral("/tasks/today"));
        press(host.layer, Qt::Key_K, mod);
        press(host.layer, Qt::Key_Slash, mod);
        press(host.layer, Qt::Key_N, mod);
    }
    // K and the slash both open the palette, which gives two palettes and one quick add for each
    // modifier.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("palette"), QStringLiteral("palette"), QStringLiteral("quick add"),
                                  QStringLiteral("palette"), QStringLiteral("palette"), QStringLiteral("quick add")}));
    EXPECT_EQ(host.router->stack().size(), 1) << "go replaces, it does not push";
}

TEST_F(KeyboardTest, TypingInATextFieldKeepsTheRawKeysButNotTheBindings)
{
    show();
    // A child of the current page, so the field sits inside the shell as a real page's input
    // would.
    auto *field = new QLineEdit(host.router->currentPage());
    field->show();
    field->setFocus();
    // Outside a field these two keys open the help and quick add; here they must arrive as text.
    press(field, Qt::Key_Question, Qt::ShiftModifier);
    press(field, Qt::Key_Q);
    EXPECT_EQ(field->text(), QStringLiteral("?q"));
    // At 1600 px with the assistant closed the panel has room, so Escape would have something to
    // hide.
    c().notifier(panels::detailPanelVisibleProvider).set(true);
    press(field, Qt::Key_Escape);
    EXPECT_TRUE(layout().detailShown) << "Escape in a field leaves the panel";
    EXPECT_TRUE(calls.isEmpty());
    // Ctrl+K would delete to the end of the line; the binding wins.
    field->setCursorPosition(0);
    press(field, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{QStringLiteral("palette")});
    // The cursor stood at 0, so a deletion to the end of the line would have emptied the field.
    EXPECT_EQ(field->text(), QStringLiteral("?q"));
}

TEST_F(KeyboardTest, RawKeysOutsideTextFields)
{
    show();
    press(host.layer, Qt::Key_Question, Qt::ShiftModifier);
    // The question mark can arrive as its own key or as Shift with the slash key; both open the
    // help.
    press(host.layer, Qt::Key_Slash, Qt::ShiftModifier);
    press(host.layer, Qt::Key_Q);
    // Shift+Q does nothing, hence three recorded calls for four key presses.
    press(host.layer, Qt::Key_Q, Qt::ShiftModifier);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("help"), QStringLiteral("help"), QStringLiteral("quick add")}));
}

TEST_F(KeyboardTest, EscapeHidesTheDetailPanelFirstUnstoredThenClosesTheAssistant)
{
    // Wide enough for both panels side by side; at the default 1600 px the order in which Escape
    // closes them could not be seen.
    show(1920);
    host.state.openAssistant();
    settle();
    ASSERT_TRUE(layout().detailShown);
    ASSERT_TRUE(layout().assistantShown);
    press(host.layer, Qt::Key_Escape);
    EXPECT_FALSE(layout().detailShown);
    EXPECT_TRUE(layout().assistantShown);
    // No value at all, not false: Escape leaves the store untouched.
    EXPECT_EQ(host.state.stored("detail_panel_visible"), std::nullopt) << "back at the next start";
    press(host.layer, Qt::Key_Escape);
    EXPECT_FALSE(layout().assistantOpen);

    // The shortcut toggles and stores.
    press(host.layer, Qt::Key_Backslash, Qt::ControlModifier);
    EXPECT_TRUE(layout().detailShown);
    press(host.layer, Qt::Key_Backslash, Qt::MetaModifier);
    EXPECT_FALSE(layout().detailShown);
    // Unlike Escape, hiding by the shortcut is remembered.
    EXPECT_EQ(host.state.stored("detail_panel_visible"), false);
    press(host.layer, Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(layout().assistantShown);
}

TEST_F(KeyboardTest, UndoRunsOnlyForAnUndoToast)
{
    show();
    // No toast has been presented yet, so there is nothing to undo.
    press(host.layer, Qt::Key_Z, Qt::ControlModifier);
    auto &toasts = c().notifier(feedback::currentToastProvider);
    // This toast does carry an action, but a retry. Checking merely that an action exists would
    // run the undo here.
    toasts.present(feedback::ToastMessage(QStringLiteral("Could not save"), feedback::ToastTone::error,
                                          feedback::ToastAction::retry([] {})));
    press(host.layer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty());
    toasts.present(feedback::ToastMessage::undoable(QStringLiteral("Task deleted"), []() -> QCoro::Task<> { co_return; }));
    // Even with an undo waiting, Shift or Alt makes it another combination and must not trigger
    // it.
    press(host.layer, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    press(host.layer, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(calls.isEmpty());
    press(host.layer, Qt::Key_Z, Qt::MetaModifier);
    EXPECT_EQ(calls, QStringList{QStringLiteral("undo")});
}

TEST_F(KeyboardTest, TheSidebarKeyIsDeadOnANarrowWindow)
{
    // One pixel below the limit: at 599 the key is ignored, at 600 it toggles.
    show(599);
    press(host.layer, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(c().read(structure::sidebarStateProvider));
    // The same window is widened, so the limit has to follow the current width and not the one at
    // the first show.
    window->resize(600, 800);
    settle();
    press(host.layer, Qt::Key_B, Qt::ControlModifier);
    // True means collapsed, which is why the title bar's sidebar segment has no width below.
    EXPECT_TRUE(c().read(structure::sidebarStateProvider));
    EXPECT_EQ(host.titleBar->sidebarSegmentWidth(), 0);
}

TEST_F(KeyboardTest, DarkModeFlipsFromSystemToDarkFirst)
{
    show();
    // The result depends on the starting mode, so a different default should stop the test here.
    ASSERT_EQ(c().read(theme::themeModeProvider), theme::ThemeMode::system);
    press(host.layer, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(c().read(theme::themeModeProvider), theme::ThemeMode::dark);
    press(host.layer, Qt::Key_D, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(c().read(theme::themeModeProvider), theme::ThemeMode::light);
}

TEST_F(KeyboardTest, PageKeysScrollTheNearestListOrElseTheRegisteredPage)
{
    show();
    // A registered page scroller, with the focus on the layer.
    auto *page = new lifecycle::PageScrollHost(c(), window.get());
    auto *tall = new QWidget;
    tall->setFixedSize(400, 4000);
    page->setWidget(tall);
    page->resize(400, 400);
    page->show();
    settle();
    // Showing the page registers its scroll bar; without that the keys below would have no target.
    ASSERT_EQ(c().read(lifecycle::pageScrollStack()).top(), page->verticalScrollBar());
    // Puts the focus outside any list, so the keys fall through to the registered page.
    host.layer->setFocus();
    press(host.layer, Qt::Key_PageDown);
    QScrollBar *bar = page->verticalScrollBar();
    // Taken from the bar's own page step and not from 400, since the viewport can be smaller than
    // the widget.
    EXPECT_EQ(bar->value(), qRound(0.85 * bar->pageStep()));
    press(host.layer, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    press(host.layer, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
} // namespace shortcuts
