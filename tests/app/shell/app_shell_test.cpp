// The one shell frame: the width rule at 599 and 600 px, the frames of the routes, the
// overlays, "?" and Ctrl+Z through its keyboard layer, and the account menu's sign-out from the
// drawer against a real server.
#include "app/components/add_buttons/ui/floating_add_task_button.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/lifecycle/ui/bottom_bar_height.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/structure/ui/shortcut_group.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/state/nav_destinations.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/navigation/ui/bottom_bar.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/navigation/ui/drawer_account_header.h"
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"
#include "app/features/sidebar/ui/nav_row_list.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/features/secondary_windows/ui/scratch_pad_panel.h"
#include "app/features/secondary_windows/state/scratch_pad_position.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/features/sidebar/state/sidebar_rules.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/shell/app_shell.h"
#include "app/shell/route_frame_host.h"
#include "tests/app/shell/app_root_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/router/router.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using D = models::NavDestinationId;
namespace ts = toolkit::state;
using toolkit::router::PageKind;
using toolkit::router::Route;
using toolkit::router::RoutePattern;

namespace {

// A fixed signed-out state, which lets the frames' units ask for the auth state without a session
// behind it.
class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("shellTestSignedOut"), ts::Life::Kept);

QWidget *labelled(const toolkit::router::RouteState &state)
{
    auto *page = new QLabel(state.location);
    page->setObjectName(QStringLiteral("page"));
    return page;
}

// The frame named on each route is what decides between the bare page and the shell. "/tags" has
// no route here: the reachability test only compares the routes of rows and does not go there.
QList<Route> framedRoutes()
{
    QList<Route> routes;
    routes.append(Route::page(RoutePattern(QStringLiteral("/login")), PageKind::instant, labelled,
                              navigation::kSignInFrame));
    for (const char *pattern : {"/tasks/today", "/tasks/inbox", "/calendar", "/notes", "/settings"})
        routes.append(Route::page(RoutePattern(QString::fromLatin1(pattern)), PageKind::instant, labelled,
                                  navigation::kShellFrame));
    return routes;
}

// The frames over a plain router, without a session.
class ShellTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is made. It has to, because the fixture has a QWidget
    // member and Qt needs its application object before any widget.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    ShellTest()
    {
        // The list preferences get the fixed signed-out state, a null HTTP client and the test's
        // own store, so they work from the local file alone. Set before the frames are made, as
        // those may read the preferences at once.
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return m_store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));

        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // Starts on the sign-in page, so no shell exists until a test calls go().
        router = new toolkit::router::Router(framedRoutes(), {QStringLiteral("/login")});
        router->start();
        // The units that follow the route have to see the same router the frames show, or the
        // shell and its page would disagree.
        c.overrideValue(navigation::appRouterProvider, std::make_shared<navigation::AppRouter>(router));
        frames = new shell::RouteFrameHost(c, router, nullptr, &window);
        column->addWidget(frames);
        // One pixel under the width rule, so a test that does not resize works with the drawer and
        // the bottom bar.
        window.resize(599, 700);
        window.show();
        testing_support::processEvents();
    }
    ~ShellTest() override
    {
        // Deleted by hand and not left to the window, so that the units the frames let go of can
        // be flushed while everything they use is still alive. Deleting a child also takes it off
        // its parent, so the window does not delete it again.
        delete frames;
        c.flush();
    }

    // The events come before the flush: the route change is delivered first, then the units that
    // depend on it are rebuilt, so expectations right after the call see the new frame.
    void go(const QString &location)
    {
        router->go(location);
        testing_support::processEvents();
        c.flush();
    }
    // The height stays at 700, so only the width rule can change the layout.
    void resizeTo(int width)
    {
        window.resize(width, 700);
        testing_support::processEvents();
        // The bar's height is published after its first frame and withdrawn after the next.
        for (int i = 0; i < 4; ++i)
            testing_support::processEvents();
        c.flush();
    }
    // Reads the height that is published for others, not the bar's own geometry, so it also shows
    // whether the value is withdrawn when the bar goes.
    double barHeight() { return c.read(lifecycle::bottomOverlayOffsetProvider()); }
    // Null while a sign-in page is shown, and a different object after each sign-out, so do not
    // keep the pointer across a visit to "/login".
    shell::AppShell *appShell() { return frames->appShell(); }

    // The order of these members is also their lifetime: the window goes first, then the
    // container, whose wiring refers to the store, then the store, and last the folder with its
    // file.
    QTemporaryDir m_dir;
    toolkit::prefs::PreferenceStore m_store{m_dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
    QWidget window;
    toolkit::router::Router *router = nullptr;
    shell::RouteFrameHost *frames = nullptr;
};

TEST_F(ShellTest, SignInPagesStayOutsideAndShellPagesShareOneFrame)
{
    EXPECT_EQ(appShell(), nullptr);
    EXPECT_FALSE(frames->showsShell());
    go(QStringLiteral("/tasks/today"));
    shell::AppShell *shown = appShell();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(frames->showsShell());
    // The router is itself the widget that shows the pages, and the frame takes it into its slot.
    EXPECT_TRUE(shown->pageSlot()->isAncestorOf(router));
    go(QStringLiteral("/calendar"));
    EXPECT_EQ(appShell(), shown); // a navigation does not make another frame
    EXPECT_EQ(shown->location(), QStringLiteral("/calendar"));
    const QPointer<shell::AppShell> signedOut = shown;
    go(QStringLiteral("/login"));
    EXPECT_FALSE(frames->showsShell());
    EXPECT_EQ(appShell(), nullptr) << "the shell of the session that ended stays";
    // The old shell is only marked for deletion while the events of go() run; a null receiver
    // delivers the pending deletions of all objects, and the QPointer then shows that it is really
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(signedOut.isNull());
    go(QStringLiteral("/tasks/today"));
    ASSERT_NE(appShell(), nullptr) << "the next session makes its own";
    // The router sat in the slot of the deleted shell. It can only turn up here if it was taken
    // out before that shell went, since a widget deletes its children.
    EXPECT_TRUE(appShell()->pageSlot()->isAncestorOf(router));
}

TEST_F(ShellTest, At599TheDrawerAndBarAt600TheColumn)
{
    go(QStringLiteral("/tasks/inbox"));
    resizeTo(599);
    shell::AppShell *frame = appShell();
    EXPECT_FALSE(frame->isWide());
    EXPECT_TRUE(frame->menuButton()->isVisible());
    ASSERT_NE(frame->bottomBar(), nullptr);
    EXPECT_TRUE(frame->bottomBar()->isVisible());
    // Inbox is the second item of the bar, counted from 0.
    EXPECT_EQ(frame->bottomBar()->selectedIndex(), 1);
    EXPECT_EQ(barHeight(), 56.0);
    EXPECT_TRUE(frame->addTaskButton()->isVisible());
    // 20 px from the right edge, 16 px above the bar.
    const QRect content = frame->bottomBar()->parentWidget()->geometry();
    const QPoint fabBottomRight = frame->addTaskButton()->geometry().bottomRight();
    // The button's widget reaches 6 px past the drawn button on the right and at the bottom, and
    // bottomRight() of a QRect lies one pixel inside the edge, hence the + 1. In a frame 599 px
    // wide the corner's x is 584: 584 + 1 - 6 = 579, and 599 - 579 = 20.
    const int room = 6;
    EXPECT_EQ(frame->width() - (fabBottomRight.x() + 1 - room), shell::AppShell::kAddTaskRight);
    EXPECT_EQ(content.top() - (fabBottomRight.y() + 1 - room), shell::AppShell::kAddTaskAboveBar);

    // One more pixel changes the layout within the same frame. The bar is removed and its pointer
    // becomes null, while the menu and add buttons stay and are only hidden.
    resizeTo(600);
    EXPECT_TRUE(frame->isWide());
    EXPECT_FALSE(frame->menuButton()->isVisible());
    EXPECT_EQ(frame->bottomBar(), nullptr);
    ASSERT_NE(frame->sidebarView(), nullptr);
    EXPECT_TRUE(frame->sidebarView()->isVisible());
    EXPECT_EQ(barHeight(), 0.0);
    EXPECT_FALSE(frame->addTaskButton()->isVisible());

    // Back again: the bar is made anew and has to publish its height once more.
    resizeTo(599);
    EXPECT_EQ(barHeight(), 56.0);
}

TEST_F(ShellTest, EveryDestinationIsReachableOnBothSidesOfTheRule)
{
    go(QStringLiteral("/tasks/today"));
    // Two lists, since the sides promise different things: the drawer must show `shownInDrawer`,
    // while the wide side must offer all of `wanted` through the sidebar or "Go to…".
    QStringList wanted;
    QStringList shownInDrawer;
    const sidebar::SidebarConfig config = c.read(sidebar::sidebarConfigProvider);
    for (D destination : c.read(navigation::visibleViewOrderProvider)) {
        wanted << *navigation::primaryRouteOf(destination);
        // The drawer leaves out what the sidebar's configuration hides ("Go to…" still has it).
        if (sidebar::isShownInSidebar(destination, config))
            shownInDrawer << *navigation::primaryRouteOf(destination);
    }
    wanted << QStringLiteral("/settings") << QStringLiteral("/tags");
    shownInDrawer << QStringLiteral("/settings") << QStringLiteral("/tags");
    // Rows with another action, which lead to no route, are left out.
    const auto routesOf = [](const QList<navigation::NavRow> &rows) {
        QStringList routes;
        for (const navigation::NavRow &row : rows)
            if (row.action == navigation::NavRow::Action::navigate)
                routes << row.route;
        return routes;
    };

    resizeTo(599);
    c.notifier(navigation::compactDrawerOpenProvider).set(true);
    c.flush();
    testing_support::processEvents();
    const QStringList narrow = routesOf(appShell()->drawer()->list()->rows());
    for (const QString &route : shownInDrawer)
        EXPECT_TRUE(narrow.contains(route)) << "narrow " << route.toStdString();
    // Closed again so that the wide part does not start with an open drawer.
    c.notifier(navigation::compactDrawerOpenProvider).set(false);

    resizeTo(600);
    sidebar::SidebarView *view = appShell()->sidebarView();
    ASSERT_NE(view, nullptr);
    // Brings the rows up to date at once, so that the loop below does not read a list from before
    // the resize.
    view->rebuildNow();
    QStringList wide;
    for (const sidebar::SidebarRow &row : view->list()->rows()) {
        // Rows without a route, such as headers, have nothing to compare.
        if (!row.route.isEmpty())
            wide << row.route;
        // Without tags the section has no rows; its header's "Manage tags" opens the screen.
        if (row.hasManageAction)
            wide << QStringLiteral("/tags");
    }
    for (const QString &route : shownInDrawer)
        EXPECT_TRUE(wide.contains(route) || route == QStringLiteral("/settings")) << "wide " << route.toStdString();
    // The settings button of the footer, and "Go to…" for every destination the sidebar hides.
    QStringList goTo;
    for (D destination : sidebar::goToDestinations(c.read(navigation::visibleViewOrderProvider)))
        goTo << *navigation::primaryRouteOf(destination);
    // Here "/settings" has no exception as it has above: it has to be among the rows or in "Go
    // to…" like the rest.
    for (const QString &route : wanted)
        EXPECT_TRUE(wide.contains(route) || goTo.contains(route)) << "wide " << route.toStdString();
}

TEST_F(ShellTest, TheMenuButtonOpensTheDrawerAndTheScratchPadLiesOverThePage)
{
    // Without motion an opened or closed surface is in its final state by the next check; a
    // running transition could still show the old one.
    toolkit::motion::ReducedMotionScope still(true);
    go(QStringLiteral("/tasks/today"));
    resizeTo(599);
    QTest::mouseClick(appShell()->menuButton(), Qt::LeftButton);
    c.flush();
    EXPECT_TRUE(appShell()->drawer()->isOpen());
    appShell()->drawer()->close(false);

    // The unit decides, the panel follows: true makes the panel, and its close button sets the
    // unit back, after which the panel pointer is null.
    c.notifier(desktop::scratchPadVisibilityProvider).set(true);
    c.flush();
    ASSERT_NE(appShell()->scratchPadPanel(), nullptr);
    EXPECT_TRUE(appShell()->scratchPadPanel()->isVisible());
    QTest::mouseClick(appShell()->scratchPadPanel()->closeButton(), Qt::LeftButton);
    c.flush();
    EXPECT_EQ(appShell()->scratchPadPanel(), nullptr);
    EXPECT_FALSE(c.read(desktop::scratchPadVisibilityProvider));

    // The same on the wide side, so the pad does not depend on the drawer layout.
    resizeTo(600);
    c.notifier(desktop::scratchPadVisibilityProvider).set(true);
    c.flush();
    ASSERT_NE(appShell()->scratchPadPanel(), nullptr);
    EXPECT_TRUE(appShell()->scratchPadPanel()->isVisible());
}

TEST_F(ShellTest, TheScratchPadsBackdropClosesItAndItsHeaderMovesItsCard)
{
    toolkit::motion::ReducedMotionScope still(true);
    go(QStringLiteral("/tasks/today"));
    resizeTo(1280);
    c.notifier(desktop::scratchPadVisibilityProvider).set(true);
    c.flush();
    secondary_windows::ScratchPadPanel *panel = appShell()->scratchPadPanel();
    ASSERT_NE(panel, nullptr);
    QWidget *card = panel->card();
    const QSize area = panel->size();
    // 85 percent of the area, at most 900 px wide and between 200 and 800 px high. An area of 1280
    // by 700 gives 1088 by 595, so the card is 900 by 595.
    EXPECT_EQ(card->size(), QSize(std::min(900, qRound(area.width() * 0.85)), std::clamp(qRound(area.height() * 0.85), 200, 800)));
    // Centred with halves kept until the end: in that area x is 190 and y is 52.5, which toPoint()
    // rounds to 53. Integer division would give 52.
    EXPECT_EQ(card->pos(), QPointF((area.width() - card->width()) / 2.0, (area.height() - card->height()) / 2.0).toPoint());

    // Dragged far to the left: 100 px stay inside.
    QWidget *header = panel->header();
    const QPoint grip = header->rect().center();
    QTest::mousePress(header, Qt::LeftButton, {}, grip);
    // Built by hand so that the left button counts as held and the position can lie far outside
    // the window. The local and global positions are derived from the same point and agree.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip) + QPointF(-5000, 0), header->mapToGlobal(QPointF(grip) + QPointF(-5000, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &move);
    // A card 900 px wide stops at x = -800, so its right edge is at 100.
    EXPECT_EQ(card->x(), -card->width() + 100);
    QTest::mouseRelease(header, Qt::LeftButton, {}, grip);
    // The place is also in the unit, apart from the widget, with the limited value and not the
    // 5000 px that were asked for.
    EXPECT_EQ(c.read(secondary_windows::scratchPadPositionProvider)->x(), -card->width() + 100);

    // A press on the card stays on it; one on the backdrop closes the pad.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 20, card->height() - 4));
    testing_support::processEvents();
    c.flush();
    EXPECT_TRUE(c.read(desktop::scratchPadVisibilityProvider));
    // The bottom right corner of the area is far from the card now, so the panel itself gets the
    // press.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(area.width() - 10, area.height() - 10));
    testing_support::processEvents();
    c.flush();
    EXPECT_FALSE(c.read(desktop::scratchPadVisibilityProvider));
    EXPECT_EQ(appShell()->scratchPadPanel(), nullptr);
}

// ---- "?" and Ctrl+Z --------------------------------------------------------------------------

class ShellKeysTest : public ShellTest {
protected:
    // The keys belong to the shell, and at "/login" there is none.
    ShellKeysTest() { go(QStringLiteral("/tasks/today")); }

    // Sends the press where a real one would arrive, to the focused widget, or to the router if
    // nothing has focus. Qt passes a key press that a widget ignores on to its parents, so layers
    // further up get their turn. The target is looked up on each call, as a dialog may have taken
    // the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : router;
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &event);
        testing_support::processEvents();
    }
    int openSurfaces()
    {
        // There may be no stack on the window as long as nothing was opened over it; that counts
        // as 0.
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(&window);
        return stack ? int(stack->surfaces().size()) : 0;
    }
    feedback::ToastNotifier &toasts() { return c.notifier(feedback::currentToastProvider); }
};

TEST_F(ShellKeysTest, TwoQuestionMarksOpenOneShortcutsDialog)
{
    press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    ASSERT_NE(navigation::openKeyboardShortcuts(), nullptr);
    // This press goes to whatever has focus now that the dialog is open, and must not put a second
    // one on top.
    press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    EXPECT_EQ(openSurfaces(), 1);
    QWidget *content = navigation::openKeyboardShortcuts()->content();
    EXPECT_LE(content->sizeHint().width(), navigation::kShortcutsMaxWidth);
    EXPECT_LE(content->sizeHint().height(), navigation::kShortcutsMaxHeight);
    // The open dialog is found through a free function and not through the fixture, so it is
    // closed here; the next test expects to find none.
    navigation::openKeyboardShortcuts()->dismiss();
    testing_support::processEvents();
}

TEST_F(ShellKeysTest, KeysStandAsideWhileTyping)
{
    auto *field = new QLineEdit(router->currentPage());
    field->show();
    // The focus is the point of the test: without it press() would send both keys to the router
    // and the shortcuts would run.
    field->setFocus();
    testing_support::processEvents();
    bool undone = false;
    // The toast with an undo is there so that Ctrl+Z has something it could run; without one the
    // check of `undone` would pass in any case.
    toasts().present(feedback::ToastMessage::undoable(QStringLiteral("Task deleted"), [&]() -> QCoro::Task<> {
        undone = true;
        co_return;
    }));
    press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(navigation::openKeyboardShortcuts(), nullptr);
    EXPECT_FALSE(undone);
    delete field;
}

TEST_F(ShellKeysTest, CtrlZRunsTheToastsUndoAndNothingElseDoes)
{
    int undone = 0;
    const auto undo = [&]() -> QCoro::Task<> {
        ++undone;
        co_return;
    };
    toasts().present(feedback::ToastMessage::undoable(QStringLiteral("Task deleted"), undo));
    // Shift or Alt on top of Ctrl makes it another key, so neither may run the undo or take the
    // toast away.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(undone, 0);
    EXPECT_TRUE(c.read(feedback::currentToastProvider).has_value());
    // Meta+Z counts like Ctrl+Z. Running the undo also removes the toast, so a second press cannot
    // run it twice.
    press(Qt::Key_Z, Qt::MetaModifier);
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(c.read(feedback::currentToastProvider).has_value());
    press(Qt::Key_Z, Qt::ControlModifier); // no toast left
    // The key has to leave a plain toast alone too: the count stays at 1 and the message is still
    // shown.
    toasts().show(QStringLiteral("Saved"));
    press(Qt::Key_Z, Qt::ControlModifier); // a toast without an undo
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(c.read(feedback::currentToastProvider)->message(), QStringLiteral("Saved"));
}

TEST_F(ShellKeysTest, AThrowingUndoLeavesOneFailureToast)
{
    // The co_return is never reached, but it makes the lambda a coroutine. Without it the
    // exception would leave the call itself instead of arriving through the awaited task.
    toasts().present(feedback::ToastMessage::undoable(QStringLiteral("Task deleted"), []() -> QCoro::Task<> {
        throw std::runtime_error("the server said no");
        co_return;
    }));
    press(Qt::Key_Z, Qt::ControlModifier);
    const auto shown = c.read(feedback::currentToastProvider);
    ASSERT_TRUE(shown.has_value());
    // The failure takes the place of the old toast and offers no undo, so the failed action cannot
    // be started again from it.
    EXPECT_EQ(shown->tone(), feedback::ToastTone::error);
    EXPECT_NE(shown->message(), QStringLiteral("Task deleted"));
    EXPECT_NE(shown->action().kind, feedback::ToastActionKind::undo);
}

// Needs no window or container: the sections are plain data built from the two presets passed in.
TEST(ShortcutSections, FiveGroupsTheCalendarInItsOrderAndTheChosenBindings)
{
    const desktop::HotkeyPreset scratch = desktop::scratchPadHotkeyPresets().at(0);
    const desktop::HotkeyPreset create = desktop::createTaskHotkeyPresets().at(2);
    const QList<navigation::ShortcutSection> sections = navigation::shortcutSections(scratch, create);
    QStringList titles;
    for (const auto &section : sections)
        titles << section.title;
    EXPECT_EQ(titles, (QStringList{"Navigation", "Actions", "General", "Calendar", "Anywhere (system-wide)"}));
    const auto &calendar = sections.at(3).entries;
    // Fatal, because the at(6) below needs seven entries.
    ASSERT_EQ(calendar.size(), 7);
    EXPECT_EQ(calendar.at(0).label, QStringLiteral("Previous period"));
    EXPECT_EQ(calendar.at(6).label, QStringLiteral("Year view"));
    for (const auto &row : calendar)
        EXPECT_EQ(row.keys.size(), 1);
    const auto &anywhere = sections.at(4).entries;
    EXPECT_EQ(anywhere.at(0).keys, (QList<QString>{"Ctrl", "Shift", "Space"}));
    EXPECT_EQ(anywhere.at(1).keys, (QList<QString>{"Ctrl", "Shift", "T"}));
    EXPECT_EQ(sections.at(1).entries.at(6).keys, (QList<QString>{"Ctrl", "\\"}));
    // Keys that each act alone are not drawn as one chord.
    QStringList alternatives;
    // Collected over all sections in display order, so a row that is marked by mistake, or one
    // that lost its mark, changes the list.
    for (const auto &section : sections)
        for (const auto &row : section.entries)
            if (row.alternatives)
                alternatives << row.label;
    EXPECT_EQ(alternatives, (QStringList{"List rows: open / complete", "Scroll a page", "Jump to top / bottom"}));
}

// ---- the drawer's account menu against the server ------------------------------------------

// The root with the frames of the routes, in a narrow window.
class DrawerSignOutTest : public app_root_testing::AppRootTest {
protected:
    // The frames are needed here, since the base's plain routes name none. "/login" has to be
    // among them, because the base's redirect sends anyone signed out there.
    QList<Route> routes() const override { return framedRoutes(); }
    QSize rootSize() const override { return {599, 720}; }
};

// A visible menu row of the account menu, or null.
QAbstractButton *menuRow(QWidget *window, const QString &text)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

TEST_F(DrawerSignOutTest, TheDrawersAccountMenuNavigatesClosedAndSignsOutOpen)
{
    toolkit::motion::ReducedMotionScope still(true);
    // Mounted while signed out, so the root starts at "/login" and the session arrives in a
    // running window.
    mount();
    signIn();
    // Signing in does not leave "/login" by itself, so the test goes to a page with the shell.
    m_root->router()->go(QStringLiteral("/tasks/today"));
    settle();
    ASSERT_EQ(location(), QStringLiteral("/tasks/today"));
    // Stays valid up to the sign-out: "/tasks/today" and "/settings" share one shell, and the
    // pointer is not used after that.
    shell::AppShell *frame = m_root->frames()->appShell();
    ASSERT_NE(frame, nullptr);
    const auto openMenu = [&] {
        // Sets the unit instead of clicking the menu button, so it also works when the drawer is
        // already open.
        m_container.notifier(navigation::compactDrawerOpenProvider).set(true);
        settle();
        QTest::mouseClick(frame->drawer()->header(), Qt::LeftButton);
        settle();
    };
    EXPECT_EQ(frame->drawer()->header()->text().subtitle, m_account.user.email);

    // Dismissed: nothing happens, the drawer stays.
    openMenu();
    ASSERT_NE(menuRow(m_root->window(), QStringLiteral("View profile")), nullptr);
    // The stack exists for certain here, since the row found above belongs to an open menu, which
    // is its top surface.
    overlay::OverlayStack::existing(m_root.get())->top()->dismiss();
    settle();
    EXPECT_EQ(location(), QStringLiteral("/tasks/today"));
    EXPECT_TRUE(m_container.read(navigation::compactDrawerOpenProvider));

    // "Settings": the drawer closes first, then the route changes.
    QTest::mouseClick(frame->drawer()->header(), Qt::LeftButton);
    settle();
    ASSERT_NE(menuRow(m_root->window(), QStringLiteral("Settings")), nullptr);
    menuRow(m_root->window(), QStringLiteral("Settings"))->click();
    // Waits for the route, which changes last; the drawer's unit is then already false.
    ASSERT_TRUE(testing_support::waitUntil([&] { return location() == QStringLiteral("/settings"); }));
    EXPECT_FALSE(m_container.read(navigation::compactDrawerOpenProvider));

    // "Sign out": no confirmation, and the redirects lead to the sign-in page.
    openMenu();
    QAbstractButton *signOut = menuRow(m_root->window(), QStringLiteral("Sign out"));
    ASSERT_NE(signOut, nullptr);
    signOut->click();
    // The logout is asynchronous, so this waits. The changed auth state makes the fixture's
    // listener refresh the router, and its redirect turns "/settings" into "/login".
    ASSERT_TRUE(testing_support::waitUntil([&] { return location() == QStringLiteral("/login"); }));
    EXPECT_FALSE(m_root->frames()->showsShell());
}

} // namespace
