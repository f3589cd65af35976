// The redirect rules and the route table through the real router.
#include "app/features/navigation/state/route_redirects.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/features/navigation/ui/start_placeholder.h"

#include "toolkit/state/state.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace navigation;
using models::AuthState;
using models::AuthStatus;
using onboarding::OnboardingState;
using toolkit::router::Router;

namespace {

AuthState unknown()
{
    return AuthState{AuthStatus::unknown};
}

AuthState signedOut()
{
    return AuthState{AuthStatus::unauthenticated};
}

// The user has to be assigned before its id can be written through the arrow. The id is what the
// redirect rules compare with the onboarding state.
AuthState signedIn(const QString &id)
{
    AuthState auth;
    auth.status = AuthStatus::authenticated;
    auth.user = models::User();
    auth.user->id = id;
    auth.accessToken = QStringLiteral("a");
    return auth;
}

// Must stay above the states built from it, because globals of one file are initialised in the
// order they are written.
const QString kU1 = QStringLiteral("u1");
const OnboardingState kUndecided{};
// Pairs the completed flag with the user it was settled for. The flag counts for that user alone.
const OnboardingState kNotDone{false, kU1};
const OnboardingState kDone{true, kU1};
// Completed, but for someone else: with u1 signed in, "/login" leads to "/" as if nothing were
// settled, where kDone would lead to "/tasks/today".
const OnboardingState kOtherUsersDone{true, QStringLiteral("u2")};

// A router over the whole table, redirected by the rules over fixed states.
class Table {
public:
    // The options give the start location, a limit of five redirects and the frame used when no
    // route matches; RedirectsStopAfterFive and the page-not-found test rely on the last two.
    Table()
        : router(buildRouteTable(container, {}),
                 toolkit::router::RouterOptions{QStringLiteral("/"), 5, kSignInFrame, {}})
    {
        // The rule reads auth and onboarding through this each time it runs, so a test changes
        // those members and needs no new router. It also means that a Table must stay where it was
        // made, as a copy's rule would still read the original.
        router.setRedirect([this](const toolkit::router::RouteState &state) {
            return routerRedirect(auth, onboarding, state.path);
        });
    }

    // Gives the location at which the redirects came to rest.
    QString end(const QString &location) { return router.resolve(location).location; }

    // Declared before the router, because members are initialised in this order and the route
    // table is built from the container. Destruction runs the other way, so the router and its
    // pages go first.
    toolkit::state::Container container;
    AuthState auth;
    OnboardingState onboarding;
    Router router;
};

} // namespace

TEST(RouteRedirects, ResultingBehaviourAtAGlance)
{
    struct Case {
        const char *name;
        AuthState auth;
        OnboardingState onboarding;
        const char *from;
        const char *to;
    };
    // The groups follow the precedence of the rules. An unknown sign-in wins over a completed
    // onboarding, so "unknown login" ends at "/" despite kDone. An unfinished onboarding wins over
    // the aliases, so "/home" leads to "/onboarding" and not to "/tasks/today". Unsettled users
    // are held back at "/", "/login" and "/register" only, while "/notes" opens. The last row
    // shows that a location left alone keeps its query.
    const Case cases[] = {
        // Sign-in state not yet settled: everything shows the launch screen.
        {"unknown /", unknown(), kUndecided, "/", "/"},
        {"unknown today", unknown(), kUndecided, "/tasks/today", "/"},
        {"unknown login", unknown(), kDone, "/login", "/"},
        // Signed out: only the account pages are open.
        {"out /", signedOut(), kUndecided, "/", "/login"},
        {"out login", signedOut(), kUndecided, "/login", "/login"},
        {"out register", signedOut(), kUndecided, "/register", "/register"},
        {"out task detail", signedOut(), kUndecided, "/tasks/3f1c2a9e-1b2c-4d5e-8f90-123456789abc", "/login"},
        {"out settings", signedOut(), kUndecided, "/settings", "/login"},
        {"out onboarding", signedOut(), kUndecided, "/onboarding", "/login"},
        // Signed in, not yet settled for this user.
        {"unsettled login", signedIn(kU1), kUndecided, "/login", "/"},
        {"unsettled register", signedIn(kU1), kUndecided, "/register", "/"},
        {"unsettled /", signedIn(kU1), kUndecided, "/", "/"},
        {"unsettled notes", signedIn(kU1), kUndecided, "/notes", "/notes"},
        {"unsettled home", signedIn(kU1), kUndecided, "/home", "/tasks/today"},
        {"unsettled tasks", signedIn(kU1), kUndecided, "/tasks", "/tasks/today"},
        // Another user's state counts as unsettled.
        {"other user's login", signedIn(kU1), kOtherUsersDone, "/login", "/"},
        {"other user's /", signedIn(kU1), kOtherUsersDone, "/", "/"},
        // Settled, not completed: everything but onboarding goes there.
        {"not done /", signedIn(kU1), kNotDone, "/", "/onboarding"},
        {"not done login", signedIn(kU1), kNotDone, "/login", "/onboarding"},
        {"not done settings", signedIn(kU1), kNotDone, "/settings", "/onboarding"},
        {"not done today", signedIn(kU1), kNotDone, "/tasks/today", "/onboarding"},
        {"not done home", signedIn(kU1), kNotDone, "/home", "/onboarding"},
        {"not done onboarding", signedIn(kU1), kNotDone, "/onboarding", "/onboarding"},
        // Completed.
        {"done /", signedIn(kU1), kDone, "/", "/tasks/today"},
        {"done login", signedIn(kU1), kDone, "/login", "/tasks/today"},
        {"done register", signedIn(kU1), kDone, "/register", "/tasks/today"},
        {"done onboarding", signedIn(kU1), kDone, "/onboarding", "/tasks/today"},
        {"done home", signedIn(kU1), kDone, "/home", "/tasks/today"},
        {"done tasks", signedIn(kU1), kDone, "/tasks", "/tasks/today"},
        {"done settings", signedIn(kU1), kDone, "/settings", "/settings"},
        {"done chat", signedIn(kU1), kDone, "/chat", "/tasks/today"},
        {"done note with query", signedIn(kU1), kDone, "/notes/n1?mention=a&mentionName=b",
         "/notes/n1?mention=a&mentionName=b"},
    };
    // One table serves all cases. Both states are set before each lookup, so nothing carries over
    // from the row before.
    Table table;
    for (const Case &c : cases) {
        table.auth = c.auth;
        table.onboarding = c.onboarding;
        EXPECT_EQ(table.end(QString::fromLatin1(c.from)), QString::fromLatin1(c.to)) << c.name;
    }
}

TEST(RouteTable, RowsInOrderWithTheirFramesAndKinds)
{
    const QList<RouteRow> &rows = routeRows();
    // Stops here on a wrong count, before front and back are read. A route added to or taken from
    // the table changes this number.
    ASSERT_EQ(rows.size(), 56);
    EXPECT_EQ(rows.front().pattern, QStringLiteral("/"));
    EXPECT_EQ(rows.back().pattern, QStringLiteral("/profile/sessions"));
    // Four patterns use the sign-in frame and every other row the shell, so a new row outside the
    // shell has to be added to this condition too.
    for (const RouteRow &row : rows) {
        const bool signInRow = row.pattern == QStringLiteral("/") || row.pattern == QStringLiteral("/login")
                               || row.pattern == QStringLiteral("/register")
                               || row.pattern == QStringLiteral("/onboarding");
        EXPECT_EQ(row.frame, signInRow ? kSignInFrame : kShellFrame) << row.pattern.toStdString();
    }
    // The fixed views come before the id route, so they are never taken for a task id.
    qsizetype today = -1, byId = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].pattern == QStringLiteral("/tasks/today"))
            today = i;
        if (rows[i].pattern == QStringLiteral("/tasks/:id"))
            byId = i;
    }
    EXPECT_LT(today, byId);
}

TEST(RouteTable, ParametersAcceptOnlyTheirForms)
{
    struct Case {
        const char *location;
        const char *pattern; // empty: no route
        const char *param;
    };
    // The parameters are judged after decoding: "..%2Fusers%2Fme" reads "../users/me", "%2E%2E"
    // reads ".." and "a%20b" contains a space, and all three are refused. A date has to exist as
    // well as look right: 2024 is a leap year, so its 29 February matches and that of 2023 does
    // not. Ids may hold capitals and underscores, help slugs may not.
    const Case cases[] = {
        {"/tasks/today", "/tasks/today", ""},
        {"/tasks/completed", "/tasks/completed", ""},
        {"/tasks/3F1C2A9E-1B2C-4D5E-8F90-123456789ABC", "/tasks/:id", "3F1C2A9E-1B2C-4D5E-8F90-123456789ABC"},
        {"/tasks/t_42-x", "/tasks/:id", "t_42-x"},
        // A launch link that would climb out of the task path matches nothing.
        {"/tasks/..%2Fusers%2Fme", "", ""},
        {"/tasks/%2E%2E", "", ""},
        {"/notes/a%20b", "", ""},
        {"/dates/2024-02-29", "/dates/:date", "2024-02-29"},
        {"/dates/2023-02-29", "", ""},
        {"/dates/today", "", ""},
        {"/settings/help/getting-started", "/settings/help/:slug", "getting-started"},
        {"/settings/help/Getting_Started", "", ""},
        {"/nowhere", "", ""},
        {"/tasks/today/extra", "", ""},
    };
    // Signed in with onboarding completed, so that the redirect rules let these locations through
    // and the patterns alone decide.
    Table table;
    table.auth = signedIn(kU1);
    table.onboarding = kDone;
    for (const Case &c : cases) {
        const toolkit::router::RouteState state = table.router.resolve(QString::fromLatin1(c.location));
        EXPECT_EQ(state.pattern, QString::fromLatin1(c.pattern)) << c.location;
        // An empty pattern in the row stands for no match, so the flag has to agree with whether
        // the text is empty.
        EXPECT_EQ(state.matched, *c.pattern != '\0') << c.location;
        // Rows without a parameter skip this. The patterns that have one have exactly one, so the
        // first value is the right one whatever its name.
        if (*c.param)
            EXPECT_EQ(state.pathParams.values().value(0), QString::fromLatin1(c.param)) << c.location;
    }
    // Query values arrive decoded too: "Ada%20L" is read back as "Ada L".
    const toolkit::router::RouteState note =
        table.router.resolve(QStringLiteral("/notes/n1?mention=p1&mentionName=Ada%20L"));
    EXPECT_EQ(note.query(QStringLiteral("mention")), QStringLiteral("p1"));
    EXPECT_EQ(note.query(QStringLiteral("mentionName")), QStringLiteral("Ada L"));
}

TEST(RouteTable, RedirectsStopAfterFive)
{
    Table table;
    // A rule that never settles: every location sends on to the next.
    table.router.setRedirect([](const toolkit::router::RouteState &state) -> std::optional<QString> {
        return state.path + QStringLiteral("x");
    });
    const toolkit::router::RouteState state = table.router.resolve(QStringLiteral("/a"));
    EXPECT_FALSE(state.matched);
    // One x for each redirect followed: "/a" gains five and the sixth is not taken. The result
    // counts as unmatched and gets the frame from the options, so an endless rule ends on the
    // error page instead of hanging.
    EXPECT_EQ(state.location, QStringLiteral("/axxxxx"));
    EXPECT_EQ(state.frame, kSignInFrame);
}

TEST(RouteTable, ModuleRouteTakesTheRowsPlaceFrameAndKind)
{
    toolkit::state::Container container;
    // "/login" has a row in the table and is registered with another kind on purpose; "/extra" has
    // none.
    const QList<toolkit::router::Route> registered{
        toolkit::router::Route::page(toolkit::router::RoutePattern(QStringLiteral("/login")),
                                     toolkit::router::PageKind::detail,
                                     [](const toolkit::router::RouteState &) { return new QLabel(QStringLiteral("login screen")); }),
        toolkit::router::Route::page(toolkit::router::RoutePattern(QStringLiteral("/extra")),
                                     toolkit::router::PageKind::standard,
                                     [](const toolkit::router::RouteState &) { return new QLabel(QStringLiteral("extra")); }),
    };
    const QList<toolkit::router::Route> table = buildRouteTable(container, registered);
    // "/login" takes over its row and adds nothing, while "/extra" is appended at the end, hence
    // one more than the rows.
    ASSERT_EQ(table.size(), routeRows().size() + 1);
    EXPECT_EQ(table[1].pattern.text(), QStringLiteral("/login"));
    // Registered as detail but standard in the table: the row decides kind and frame, and the
    // module supplies the page.
    EXPECT_EQ(table[1].kind, toolkit::router::PageKind::standard);
    EXPECT_EQ(table[1].frame, kSignInFrame);
    // The builder returns a bare pointer to a widget without a parent, so the test has to own it.
    // The text then proves that the module's builder was kept.
    std::unique_ptr<QWidget> page(table[1].build({}));
    EXPECT_EQ(static_cast<QLabel *>(page.get())->text(), QStringLiteral("login screen"));
    EXPECT_EQ(table.back().pattern.text(), QStringLiteral("/extra"));
}

TEST(RouteTable, NowhereShowsPageNotFoundWithGoToToday)
{
    Table table;
    // With this state the rules leave "/nowhere" alone, and later "/tasks/today" as well. A
    // signed-out user would be sent to "/login" by the button.
    table.auth = signedIn(kU1);
    table.onboarding = kDone;
    table.router.resize(800, 600);
    table.router.go(QStringLiteral("/nowhere"));
    EXPECT_FALSE(table.router.current().matched);
    EXPECT_EQ(table.router.current().frame, kSignInFrame);
    QWidget *page = table.router.currentPage();
    ASSERT_NE(page, nullptr);
    // The title and the button are found by object name, so renaming them on the page breaks this
    // test.
    auto *title = page->findChild<QLabel *>(QStringLiteral("routeErrorTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Page not found"));
    auto *button = page->findChild<QPushButton *>(QStringLiteral("routeErrorButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Go to Today"));
    button->click();
    // Ends the page change at once, so that the location is checked on a router at rest.
    table.router.finishTransition();
    EXPECT_EQ(table.router.location(), QStringLiteral("/tasks/today"));
}

TEST(StartPlaceholderTest, SpinnerOnlyAfterFourHundredMilliseconds)
{
    StartPlaceholder shown;
    shown.resize(400, 300);
    shown.show();
    EXPECT_FALSE(shown.showSpinner());
    // Half the delay, well before the spinner is due.
    QTest::qWait(StartPlaceholder::kSpinnerDelayMs / 2);
    EXPECT_FALSE(shown.showSpinner());
    // Polls and returns as soon as the spinner shows. The 2000 ms are an upper bound that leaves
    // room for a slow machine, not the expected time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.showSpinner(); }, 2000));

    // Gone before the wait ended: its timer goes with it and never sets anything.
    auto early = std::make_unique<StartPlaceholder>();
    early->show();
    // Hidden rather than destroyed, so that the object can still be asked once the full delay has
    // passed.
    early->hide();
    QTest::qWait(StartPlaceholder::kSpinnerDelayMs + 100);
    EXPECT_FALSE(early->showSpinner());
}
