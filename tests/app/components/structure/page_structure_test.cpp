// The pieces that frame a screen: Escape to close, the back button on the router, and the page
// header's back button and leading padding.

#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/structure/state/page_header_padding.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/structure/ui/app_shell_scope.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/structure/ui/compact_header_actions.h"
#include "app/components/structure/ui/escape_to_close.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"

#include "toolkit/router/motion.h"
#include "toolkit/router/router.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace structure;
using toolkit::router::PageKind;
using toolkit::router::Route;
using toolkit::router::RoutePattern;
using toolkit::router::Router;

// ---- Escape to close --------------------------------------------------------------------

// Records the key events that reach it: what an outer handler would see.
class KeyLog final : public QWidget {
public:
    // Counts only the key presses that the widgets inside left unhandled, since Qt offers an
    // ignored key event to the parent widget next. A count of 0 therefore means that something
    // further in took the key.
    int presses = 0;
    int releases = 0;

protected:
    // QWidget's own handler would ignore the event. Not calling it leaves the event accepted, so
    // it ends here and each delivery counts once.
    void keyPressEvent(QKeyEvent *) override { ++presses; }
    void keyReleaseEvent(QKeyEvent *) override { ++releases; }
};

// A chain of three widgets: a key sent to the field climbs to the wrapper and, if that leaves it
// unhandled, to the outer KeyLog. The close callback holds this object's address, so a stage has
// to stay where it was built.
struct EscapeStage {
    std::unique_ptr<KeyLog> outer = std::make_unique<KeyLog>();
    QWidget *field = new QWidget;
    EscapeToClose *wrapper = nullptr;
    int closes = 0;

    EscapeStage()
    {
        field->setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QVBoxLayout(outer.get());
        wrapper = new EscapeToClose([this] { ++closes; }, field);
        layout->addWidget(wrapper);
        outer->show();
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(outer.get()));
        // Focus is given only inside the active window, so the order is show, wait, activate, then
        // focus.
        QApplication::setActiveWindow(outer.get());
        field->setFocus();
    }
};

TEST(EscapeToClose, EscapeDownClosesAndGoesNoFurther)
{
    EscapeStage stage;
    QTest::keyPress(stage.field, Qt::Key_Escape);
    EXPECT_EQ(stage.closes, 1);
    EXPECT_EQ(stage.outer->presses, 0);
}

TEST(EscapeToClose, RepeatsKeyUpsAndOtherKeysDoNotClose)
{
    EscapeStage stage;
    QTest::keyPress(stage.field, Qt::Key_Escape);
    QTest::keyPress(stage.field, Qt::Key_Escape, Qt::NoModifier, -1);
    // The last argument marks the event as an auto-repeat, as when the key is held down.
    // QTest::keyPress has no parameter for it, so the event is built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    // sendEvent delivers before it returns and takes no ownership, so an event on the stack is
    // fine and the counts can be read without running the event loop.
    QApplication::sendEvent(stage.field, &repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(stage.field, &release);
    // The first press and the plain second press close; the repeat does not, nor reaches out.
    EXPECT_EQ(stage.closes, 2);
    // Still 0 after three presses: the repeat closes nothing, yet it is swallowed, so holding
    // Escape does not also set off an outer handler.
    EXPECT_EQ(stage.outer->presses, 0);
    EXPECT_EQ(stage.outer->releases, 1) << "a key-up passes on unhandled";

    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(stage.field, &f2);
    EXPECT_EQ(stage.closes, 2);
    EXPECT_EQ(stage.outer->presses, 1) << "other keys pass on";
}

// ---- Back button --------------------------------------------------------------------------

struct RouterStage {
    std::unique_ptr<Router> router;
    // Each page build overwrites this, so it names the button on the page built last. A QPointer
    // turns null when its widget is deleted, which press() checks before using it.
    QPointer<BackButton> lastButton;
    // Read through `this` whenever a page is built, so it is set in the initializer list, before
    // the constructor body creates the router.
    std::optional<QString> fallback;

    explicit RouterStage(std::optional<QString> fallbackLocation) : fallback(std::move(fallbackLocation))
    {
        const auto page = [this](const toolkit::router::RouteState &) -> QWidget * {
            auto *p = new QWidget;
            // The empty first input gives the button no action of its own, which leaves the press
            // to the router. AGivenActionRunsInsteadOfTheRouter later swaps one in with
            // setInputs().
            lastButton = new BackButton({{}, fallback}, p);
            return p;
        };
        // The four routes share one builder, so every location has a back button with the same
        // fallback and the tests differ only in how they got there.
        router = std::make_unique<Router>(QList<Route>{
            Route::page(RoutePattern("/"), PageKind::instant, page),
            Route::page(RoutePattern("/a"), PageKind::instant, page),
            Route::page(RoutePattern("/b"), PageKind::instant, page),
            Route::page(RoutePattern("/home"), PageKind::instant, page),
        });
        router->resize(400, 300);
        router->show();
    }

    void press() const
    {
        // A failed ASSERT returns from press() only; the test that called it goes on to its own
        // checks.
        ASSERT_TRUE(lastButton);
        lastButton->activate();
        // Ends a page transition that is still running, then handles posted events, so the caller
        // reads the location after the press has taken full effect.
        router->finishTransition();
        QApplication::processEvents();
    }
};

// The order of choice is pop, then fallback, then nothing. The first case has both a page below
// and a fallback, and must end at "/a" and not at "/home", which shows that popping wins.
TEST(BackButton, PopsWhenItCanElseFallsBackElseDoesNothing)
{
    // Declared before the stages so that it outlasts each of them.
    toolkit::motion::ReducedMotionScope noMotion(true);
    {
        SCOPED_TRACE("a page to go back to");
        RouterStage stage(QStringLiteral("/home"));
        stage.router->go(QStringLiteral("/a"));
        // push() puts "/b" on top of "/a" and so makes going back possible. go(), as the next case
        // shows, leaves no page to return to.
        stage.router->push(QStringLiteral("/b"));
        EXPECT_TRUE(toolkit::router::canGoBack(stage.lastButton));
        stage.press();
        EXPECT_EQ(stage.router->location(), QStringLiteral("/a"));
    }
    {
        SCOPED_TRACE("reached directly, with a fallback");
        RouterStage stage(QStringLiteral("/home"));
        stage.router->go(QStringLiteral("/b"));
        EXPECT_FALSE(toolkit::router::canGoBack(stage.lastButton));
        stage.press();
        EXPECT_EQ(stage.router->location(), QStringLiteral("/home"));
    }
    {
        SCOPED_TRACE("reached directly, without a fallback");
        RouterStage stage(std::nullopt);
        stage.router->go(QStringLiteral("/b"));
        stage.press();
        // With nothing to pop and no fallback the press must leave the location alone, not move to
        // "/".
        EXPECT_EQ(stage.router->location(), QStringLiteral("/b"));
    }
}

// The stage could both pop to "/a" and fall back to "/home". Staying on "/b" shows that a given
// action replaces the router's part altogether and does not run in addition to it.
TEST(BackButton, AGivenActionRunsInsteadOfTheRouter)
{
    RouterStage stage(QStringLiteral("/home"));
    stage.router->go(QStringLiteral("/a"));
    stage.router->push(QStringLiteral("/b"));
    int runs = 0;
    stage.lastButton->setInputs({[&runs] { ++runs; }, std::nullopt});
    stage.press();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stage.router->location(), QStringLiteral("/b"));
}

// ---- Page header --------------------------------------------------------------------------

TEST(PageHeaderPadding, Rule)
{
    struct Case {
        const char *name;
        // Filled by position. The case names show the order: back button shown, own padding, room
        // asked, sidebar collapsed, compact window, inside the shell.
        PageHeaderPaddingInputs in;
        int leading;
    };
    // A back button brings the padding of 20 down to 8. The sidebar's room is then a minimum of
    // 50, given only when it is asked for, the sidebar is collapsed, the window is not compact and
    // the header is outside the shell. So 8 and 20 both become 50, while 60 stays 60.
    const Case cases[] = {
        {"plain", {false, 20, false, false, false, false}, 20},
        {"beside the back button", {true, 20, false, false, false, false}, 8},
        {"room asked, sidebar open", {false, 20, true, false, false, false}, 20},
        {"room asked, sidebar collapsed", {false, 20, true, true, false, false}, 50},
        {"back button, sidebar collapsed", {true, 20, true, true, false, false}, 50},
        {"collapsed but compact", {false, 20, true, true, true, false}, 20},
        {"collapsed inside the shell", {false, 20, true, true, false, true}, 20},
        {"collapsed, room not asked", {false, 20, false, true, false, false}, 20},
        {"wider padding stays", {false, 60, true, true, false, false}, 60},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageHeaderLeadingPadding(c.in), c.leading) << c.name;
}

struct HeaderStage {
    // Members are destroyed in reverse order, so the container, declared first, outlives the
    // window and the header that was built on it.
    toolkit::state::Container container;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Has no parent here; adding it to the window's layout hands it to the window, which then
    // deletes it together with the header.
    QWidget *content = new QWidget;
    PageHeader *header = nullptr;

    HeaderStage(PageHeader::Inputs inputs, int width, bool insideShell)
    {
        auto *outer = new QVBoxLayout(window.get());
        outer->addWidget(content);
        auto *inner = new QVBoxLayout(content);
        if (insideShell)
            markAppShellContent(content);
        // Built only once content has its mark or is known to go without one, so the header never
        // sits in content whose mark is still to come.
        header = new PageHeader(container, std::move(inputs));
        inner->addWidget(header);
        // The stretch takes the spare height of the window. Without it the header could be spread
        // over the 400 pixels, and the bounds on the title's height would mean little.
        inner->addStretch(1);
        window->resize(width, 400);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Goes through the notifier in this stage's own container. No preference store is put in, so a
    // new stage starts with the sidebar open and does not see a flag set by another one.
    void setCollapsed(bool collapsed) { container.notifier(sidebarStateProvider).setCollapsed(collapsed); }
};

TEST(PageHeader, SidebarRoomFollowsTheSidebarOutsideTheShellOnly)
{
    // With motion reduced the padding jumps to its new value, so it can be read straight after
    // setCollapsed(). SidebarRoomMovesOverTime covers the animated way.
    toolkit::motion::ReducedMotionScope noMotion(true);
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside the shell" : "outside the shell");
        PageHeader::Inputs inputs;
        inputs.title = QStringLiteral("Statistics");
        inputs.sidebarRoom = true;
        // At 900 the window is not compact, so the shell mark alone decides whether collapsing
        // gives 50 or leaves 20.
        HeaderStage stage(std::move(inputs), 900, inside);
        EXPECT_EQ(stage.header->leadingPadding(), 20);
        stage.setCollapsed(true);
        EXPECT_EQ(stage.header->leadingPadding(), inside ? 20 : 50);
        stage.setCollapsed(false);
        EXPECT_EQ(stage.header->leadingPadding(), 20);
    }
}

TEST(PageHeader, SidebarRoomMovesOverTime)
{
    // Motion has to be on here: if it were reduced, the padding would be 50 at once and the check
    // that it is still below 50 would fail.
    toolkit::motion::ReducedMotionScope motion(false);
    PageHeader::Inputs inputs;
    inputs.title = QStringLiteral("Statistics");
    inputs.sidebarRoom = true;
    HeaderStage stage(std::move(inputs), 900, false);
    stage.setCollapsed(true);
    // The target changes at once, while leadingPadding() is the value now on screen and catches up
    // frame by frame. Reading both before the event loop runs tells them apart.
    EXPECT_EQ(stage.header->targetLeadingPadding(), 50);
    EXPECT_LT(stage.header->leadingPadding(), 50) << "the move animates";
    // Qt's animation timer runs on the real clock: a busy machine may deliver the last frame late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stage.header->leadingPadding() == 50; }, 3000));
}

TEST(PageHeader, CompactOnlyBackButtonFollowsTheWindowWidth)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    PageHeader::Inputs inputs;
    inputs.title = QStringLiteral("Habit");
    // The second value limits the back button to compact windows; the first is the location it
    // falls back to.
    inputs.back = PageHeader::BackConfig{QStringLiteral("/habits"), true};
    // 600 is the narrowest width that is not compact and 599 the widest that is, so a one-pixel
    // resize tests the exact limit.
    HeaderStage stage(std::move(inputs), 600, false);
    EXPECT_FALSE(stage.header->isBackShown());
    EXPECT_EQ(stage.header->leadingPadding(), 20);
    stage.window->resize(599, 400);
    // Lets the posted layout work that follows the resize run before the header is asked again.
    QApplication::processEvents();
    EXPECT_TRUE(stage.header->isBackShown());
    EXPECT_EQ(stage.header->leadingPadding(), 8);
    EXPECT_EQ(stage.header->backButton()->fallbackLocation(), QStringLiteral("/habits"));
}

// The end buttons show on compact windows once the shell has said what they open; each runs
// what the shell gave, and without search only "Menu" is there.
TEST(PageHeader, CompactWindowsEndWithSearchAndMenu)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    struct Case {
        const char *name;
        bool compactSearch;
        QStringList buttons;
    };
    const Case cases[] = {{"with search", true, {"Search", "Menu"}}, {"without search", false, {"Menu"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageHeader::Inputs inputs;
        inputs.title = QStringLiteral("Inbox");
        inputs.compactSearch = c.compactSearch;
        HeaderStage stage(std::move(inputs), 500, true);
        // A compact window is not enough: the actions do not exist until headerActionsProvider has
        // been given its callbacks.
        EXPECT_EQ(stage.header->compactActions(), nullptr) << "nothing to open outside the shell";
        QStringList opened;
        QWidget *searchContext = nullptr;
        // The callbacks refer to this iteration's opened and searchContext, so they may run only
        // while the iteration lasts.
        stage.container.notifier(headerActionsProvider)
            .set({[&](QWidget *context) {
                      opened.append(QStringLiteral("search"));
                      searchContext = context;
                  },
                  [&] { opened.append(QStringLiteral("menu")); }});
        QApplication::processEvents();
        CompactHeaderActions *actions = stage.header->compactActions();
        // ASSERT, because the lines below dereference the pointer.
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->isVisible());
        QStringList shown;
        // findChildren() follows the order of the child lists, so comparing with the expected
        // names also fixes that "Search" comes before "Menu".
        for (HeaderIconButton *button : actions->findChildren<HeaderIconButton *>()) {
            shown.append(button->accessibleName());
            EXPECT_EQ(interaction::delayedToolTipOf(button), button->accessibleName());
            EXPECT_GE(button->width(), 44);
            EXPECT_GE(button->height(), 44);
            // Clicking in the same pass makes opened follow the order of shown, so a button wired
            // to the other's callback would be noticed.
            QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(opened, c.compactSearch ? QStringList({"search", "menu"}) : QStringList({"menu"}));
        if (c.compactSearch)
            EXPECT_EQ(searchContext, actions);

        stage.window->resize(900, 400);
        QApplication::processEvents();
        EXPECT_FALSE(actions->isVisible()) << "wide windows have the sidebar";
        stage.window->resize(500, 400);
        QApplication::processEvents();
        EXPECT_TRUE(actions->isVisible());
        // Clearing hides the widget and does not delete it, so the pointer taken earlier can still
        // be asked.
        stage.container.notifier(headerActionsProvider).clear();
        QApplication::processEvents();
        EXPECT_FALSE(actions->isVisible()) << "the shell has gone";
    }
}

TEST(PageHeader, TitleIsAHeadingCutAfterItsLines)
{
    PageHeader::Inputs inputs;
    inputs.title = QStringLiteral("A very long title that will not fit on two lines of this narrow header at all");
    inputs.maxTitleLines = 2;
    inputs.subtitle = QStringLiteral("Subtitle");
    HeaderStage stage(std::move(inputs), 300, false);
    QApplication::processEvents();
    theme::TextLabel *title = stage.header->titleLabel();
    EXPECT_TRUE(title->isElided());
    // Two whole lines, no more: neither cut short by the header's height nor left to run on.
    EXPECT_GE(title->height(), int(28 * 1.05 * 2));
    EXPECT_LE(title->height(), int(std::ceil(28 * 1.05 * 2)) + 12);
    EXPECT_TRUE(stage.header->subtitleLabel()->isVisible());
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(title);
    // Qt returns null when a widget has no accessible interface, and the checks below need one.
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Heading);
    EXPECT_EQ(a11y->text(QAccessible::Name), stage.header->titleLabel()->text());
}

} // namespace
