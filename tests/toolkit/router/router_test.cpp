/*
 * Drives a shown Router widget through its navigation calls and checks the stack, the location and
 * the widgets that result. The fixture builds a new router for each test from one route table,
 * whose pages are probes that keep the state they were built from and count their constructions.
 * Motion is off by default, so a navigation has reached its end state when the call returns; the
 * tests of animation turn it on again in an inner scope. Released pages are deleted later through
 * the event queue, so tests flush those deletions or wait before they expect a page to be gone.
 */
#include "toolkit/router/motion.h"
#include "toolkit/router/router.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace toolkit::router;
using toolkit::motion::ReducedMotionScope;

namespace {

// Both ids satisfy the uuid rule of the detail routes, so tests can build matching paths from
// them.
const QString kTaskId = QStringLiteral("3f2b6c1e-8a4d-4e2f-9b7a-1c2d3e4f5a6b");
const QString kNoteId = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");

// A page that remembers what it was built from and holds typed text as its screen state.
class ProbePage final : public QWidget {
public:
    // The argument hides the member of the same name. The initialiser moves it into the member, so
    // in the constructor's body a bare "state" would mean the emptied argument.
    explicit ProbePage(RouteState state) : state(std::move(state))
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        ++built;
    }
    RouteState state;
    // Text typed here exists nowhere else, so finding it again proves that the same widget
    // survived and was not rebuilt.
    QLineEdit *edit;
    // Shared by all probes in the process, so SetUp sets it back to zero before each test.
    static inline int built = 0;
};

// The builder makes a new page without a parent on every call, so each call shows up in the built
// counter.
PageBuilder probe()
{
    return [](const RouteState &state) { return new ProbePage(state); };
}

// ProbePage has no Q_OBJECT macro, which rules out qobject_cast. The result is null for the error
// page, so callers that may meet one must check it.
ProbePage *probeOf(QWidget *page)
{
    return dynamic_cast<ProbePage *>(page);
}

// The first matching route wins, so the literal task pages stand ahead of /tasks/:id. Here the
// uuid rule would also turn away "today" and "inbox", but a parameter without a rule would swallow
// them.
QList<Route> testRoutes()
{
    // Without this rule /tasks/not-a-task-id would match the detail route and build a page where
    // the tests expect the error page.
    const QHash<QString, ParamRule> uuidId{{QStringLiteral("id"), ParamRule::uuid()}};
    return {
        Route::page(RoutePattern("/"), PageKind::standard, probe(), "signIn"),
        Route::page(RoutePattern("/login"), PageKind::standard, probe(), "signIn"),
        Route::redirectTo(RoutePattern("/home"), "/tasks/today", "shell"),
        Route::redirectTo(RoutePattern("/tasks"), "/tasks/today", "shell"),
        Route::page(RoutePattern("/tasks/today"), PageKind::instant, probe(), "shell"),
        Route::page(RoutePattern("/tasks/inbox"), PageKind::instant, probe(), "shell"),
        Route::page(RoutePattern("/tasks/:id", uuidId), PageKind::detail, probe(), "shell"),
        Route::page(RoutePattern("/notes/:id", uuidId), PageKind::detail, probe(), "shell"),
        Route::page(RoutePattern("/settings"), PageKind::instant, probe(), "shell"),
        Route::page(RoutePattern("/settings/help/:slug"), PageKind::instant, probe(), "shell"),
        // A chain of fixed redirects: /r1 -> /r2 -> ... -> /r6 -> /settings.
        Route::redirectTo(RoutePattern("/r1"), "/r2"),
        Route::redirectTo(RoutePattern("/r2"), "/r3"),
        Route::redirectTo(RoutePattern("/r3"), "/r4"),
        Route::redirectTo(RoutePattern("/r4"), "/r5"),
        Route::redirectTo(RoutePattern("/r5"), "/r6"),
        Route::redirectTo(RoutePattern("/r6"), "/settings"),
        Route::redirectTo(RoutePattern("/loop-a"), "/loop-b"),
        Route::redirectTo(RoutePattern("/loop-b"), "/loop-a"),
    };
}

// A QPixmap needs a running GUI application, so it is made on demand and not as a constant at
// namespace scope. Its size is what the not-found test looks for on the error page.
QPixmap notFoundIcon()
{
    // A new pixmap of a given size has undefined content until it is filled.
    QPixmap icon(64, 64);
    icon.fill(Qt::black);
    return icon;
}

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProbePage::built = 0;
        router = std::make_unique<Router>(testRoutes(), RouterOptions{.errorFrame = "signIn", .errorIcon = notFoundIcon()});
        router->resize(400, 300);
        // isVisible() is true only when all ancestors are shown as well, so the visibility checks
        // on pages need the router itself on screen.
        router->show();
    }

    // Handles the pending deleteLater() calls of all objects at once. The test bodies run outside
    // an event loop, so without this a released page would still exist when a QPointer to it is
    // checked.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the router, so it is in force when the router is built and, as members are
    // destroyed in reverse order, still in force when the router goes.
    ReducedMotionScope noMotion{true};
    std::unique_ptr<Router> router;
};

TEST_F(RouterTest, StartsAtTheInitialLocationOnce)
{
    router->start();
    EXPECT_EQ(router->location(), "/");
    router->go("/settings");
    // A second start() must not go back to the initial location once another one has been reached.
    router->start();
    EXPECT_EQ(router->location(), "/settings");
}

TEST_F(RouterTest, FirstMatchingRouteWins)
{
    struct Case {
        QString location;
        QString pattern;
        PageKind kind;
        QString frame;
    };
    const QList<Case> cases = {
        {"/tasks/today", "/tasks/today", PageKind::instant, "shell"},
        {"/tasks/inbox", "/tasks/inbox", PageKind::instant, "shell"},
        {"/tasks/" + kTaskId, "/tasks/:id", PageKind::detail, "shell"},
        {"/login", "/login", PageKind::standard, "signIn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        router->go(c.location);
        const RouteState &state = router->current();
        EXPECT_TRUE(state.matched);
        EXPECT_EQ(state.pattern, c.pattern);
        // The test routes pass no name of their own, so the pattern is expected to serve as the
        // name.
        EXPECT_EQ(state.name, c.pattern);
        EXPECT_EQ(state.kind, c.kind);
        EXPECT_EQ(state.frame, c.frame);
        // The next line follows this pointer, so a wrong page type has to end the test here.
        ASSERT_NE(probeOf(router->currentPage()), nullptr);
        EXPECT_EQ(probeOf(router->currentPage())->state.pattern, c.pattern);
    }
}

TEST_F(RouterTest, PathAndQueryParametersReachThePageDecoded)
{
    // The query must be split at "&" before it is decoded: %26 then becomes an ampersand inside
    // the name. Both "+" and %20 turn into spaces, which gives "Ann Lee & Co", and the fragment
    // #top is left out of the value and of the path.
    router->go("/notes/" + kNoteId + "?mention=" + kTaskId + "&mentionName=Ann+Lee%20%26%20Co#top");
    auto *page = probeOf(router->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->state.param("id"), kNoteId);
    EXPECT_EQ(page->state.query("mention"), kTaskId);
    EXPECT_EQ(page->state.query("mentionName"), "Ann Lee & Co");
    EXPECT_EQ(page->state.path, "/notes/" + kNoteId);

    router->go("/settings/help/getting%20started");
    EXPECT_EQ(probeOf(router->currentPage())->state.param("slug"), "getting started");
    // Query parameters belong to one location, so those of the note must not linger after moving
    // to a link without any.
    EXPECT_TRUE(router->current().queryParams.isEmpty());
}

TEST_F(RouterTest, RedirectsChainUpToTheLimit)
{
    struct Case {
        QString location;
        QString landsOn;
        bool matched;
    };
    // The limit is five redirects. From /r2 the hops are /r3, /r4, /r5, /r6 and /settings, which
    // just fits. From /r1 the fifth hop reaches /r6, whose own redirect is no longer followed.
    // From /loop-a the hops alternate b, a, b, a, b, so the error is reported at /loop-b.
    const QList<Case> cases = {
        {"/home", "/tasks/today", true},
        {"/tasks", "/tasks/today", true},
        {"/r2", "/settings", true},         // five redirects: still followed
        {"/r1", "/r6", false},              // a sixth would be needed: error page
        {"/loop-a", "/loop-b", false},      // a loop ends at the limit, not in a hang
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        router->go(c.location);
        EXPECT_EQ(router->location(), c.landsOn);
        EXPECT_EQ(router->current().matched, c.matched);
        if (!c.matched) {
            EXPECT_EQ(router->current().error, "too many redirects");
            EXPECT_EQ(router->currentPage()->objectName(), "routeErrorPage");
        }
    }
}

TEST_F(RouterTest, RouterWideRedirectRunsFirstAndCountsTowardsTheLimit)
{
    bool signedIn = false;
    QStringList seen;
    // The callback reads locals by reference while the router belongs to the fixture and outlives
    // them, so navigation has to stay within the test body.
    router->setRedirect([&](const RouteState &state) -> std::optional<QString> {
        seen << state.location;
        // The login must be exempt, or it would redirect to itself until the limit is reached.
        if (!signedIn && state.location != "/login")
            return QStringLiteral("/login");
        return std::nullopt;
    });
    // Unmatched locations go through it too: signed out, nothing but the login is open.
    for (const QString &location : {QStringLiteral("/nowhere"), "/tasks/" + kTaskId, QStringLiteral("/home")}) {
        router->go(location);
        EXPECT_EQ(router->location(), "/login");
        EXPECT_TRUE(router->current().matched);
    }
    signedIn = true;
    seen.clear();
    router->go("/r2");
    EXPECT_EQ(router->location(), "/settings");
    // The callback is asked about every location on the way and also about the final one: five
    // hops give six calls, in order.
    EXPECT_EQ(seen, (QStringList{"/r2", "/r3", "/r4", "/r5", "/r6", "/settings"}));
}

TEST_F(RouterTest, UnmatchedLocationShowsNotFoundPageWhoseButtonGoesToToday)
{
    router->go("/nowhere");
    const RouteState &state = router->current();
    EXPECT_FALSE(state.matched);
    EXPECT_TRUE(state.name.isEmpty());
    // The error text tells the two kinds of failure apart: it is empty for a plain unmatched path
    // and "too many redirects" when the limit is hit.
    EXPECT_TRUE(state.error.isEmpty());
    // No route supplied a frame here, so it comes from errorFrame in the router's options.
    EXPECT_EQ(state.frame, "signIn");
    QWidget *page = router->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel *>("routeErrorTitle")->text(), "Page not found");
    EXPECT_EQ(page->findChild<QLabel *>("routeErrorMessage")->text(),
              "That link may be out of date, or the item was deleted.");
    // The toolkit draws no icon font: the page shows the icon its owner handed over.
    const QLabel *icon = page->findChild<QLabel *>("routeErrorIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->text().isEmpty());
    EXPECT_EQ(icon->pixmap().size(), QSize(64, 64));
    auto *button = page->findChild<QPushButton *>("routeErrorButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Go to Today");

    // The click makes the page that holds the button go away. Deleting it on the spot would
    // destroy the button while it is still delivering its click, hence the deferred deletion and
    // the guarded pointer.
    QPointer<QWidget> errorPage(page);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(router->location(), "/tasks/today");
    flushDeletes();
    EXPECT_TRUE(errorPage.isNull());
}

TEST_F(RouterTest, BadIdsInLaunchLinksReachNotFound)
{
    // Decoded, the first three ids end in "../users/me", "?x=1" and "/..", and the note's id is
    // wrapped in braces. The last link has a segment more than the detail route. None of them may
    // be cut down to the valid id it contains.
    const QStringList locations = {
        "/tasks/..%2Fusers%2Fme",
        "/tasks/" + kTaskId + "%3Fx%3D1",
        "/tasks/" + kTaskId + "%2F..",
        "/tasks/not-a-task-id",
        "/notes/%7B" + kNoteId + "%7D",
        "/tasks/" + kTaskId + "/delete",
    };
    for (const QString &location : locations) {
        SCOPED_TRACE(location.toStdString());
        router->go(location);
        EXPECT_FALSE(router->current().matched);
        EXPECT_EQ(router->currentPage()->objectName(), "routeErrorPage");
    }
    // The ids are refused during matching, before a builder is called, so no page ever sees them.
    EXPECT_EQ(ProbePage::built, 0);
}

TEST_F(RouterTest, CoveredPageStaysAliveWithItsStateAndPoppedPageIsReleased)
{
    router->go("/tasks/today");
    auto *today = probeOf(router->currentPage());
    ASSERT_NE(today, nullptr);
    // Stands for work in progress that must outlive being covered by another page.
    today->edit->setText("half-typed task");

    router->push("/tasks/" + kTaskId);
    QPointer<QWidget> detail(router->currentPage());
    EXPECT_TRUE(router->canPop());
    // Index 0 is the bottom of the stack; the covered page keeps its place there as the same
    // instance.
    EXPECT_EQ(router->pageAt(0), today);
    EXPECT_TRUE(today->isHidden());
    EXPECT_TRUE(detail->isVisible());

    EXPECT_TRUE(router->pop());
    // pop() only schedules the deletion, so the pointer turns null after the flush.
    flushDeletes();
    EXPECT_TRUE(detail.isNull());
    EXPECT_EQ(router->currentPage(), today);
    EXPECT_TRUE(today->isVisible());
    EXPECT_EQ(today->edit->text(), "half-typed task");
    EXPECT_EQ(router->location(), "/tasks/today");
    // One construction for each of the two pages: uncovering the first one did not call its
    // builder again.
    EXPECT_EQ(ProbePage::built, 2);

    EXPECT_FALSE(router->pop()); // the last page stays
    EXPECT_EQ(router->currentPage(), today);
}

TEST_F(RouterTest, BackAsksTheTopPageFirstFromEveryEntry)
{
    router->go("/tasks/today");
    router->push("/notes/" + kNoteId);
    auto *note = probeOf(router->currentPage());
    ASSERT_NE(note, nullptr);
    int asked = 0;
    bool takeOver = true;
    // A widget inside the page holds the handler: the page's own editor, say.
    setBackHandler(note->edit, [&] {
        ++asked;
        return takeOver;
    });

    struct Entry {
        const char *name;
        std::function<void()> ask;
    };
    const Entry entries[] = {
        {"back()", [&] { router->back(); }},
        {"Alt+Left", [&] { QTest::keyClick(note, Qt::Key_Left, Qt::AltModifier); }},
        {"the mouse's back button", [&] { QTest::mouseClick(note, Qt::BackButton); }},
    };
    for (const Entry &entry : entries) {
        SCOPED_TRACE(entry.name);
        const int before = asked;
        entry.ask();
        // Exactly one more call is expected: a key press or click handled at two levels would ask
        // the page twice.
        EXPECT_EQ(asked, before + 1);
        EXPECT_EQ(router->location(), "/notes/" + kNoteId) << "the page said it leaves by itself";
    }

    takeOver = false;
    EXPECT_TRUE(router->back());
    // Three entries in the loop and this last call make four; the handler is asked again even
    // though it now declines.
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(router->location(), "/tasks/today");
    EXPECT_FALSE(router->back()) << "a page without a handler and nothing below stays";
}

TEST_F(RouterTest, SameLocationKeepsItsPageAcrossGoAndRefresh)
{
    router->go("/tasks/today");
    QWidget *today = router->currentPage();
    probeOf(today)->edit->setText("kept");
    router->go("/tasks/today");
    router->refresh();
    EXPECT_EQ(router->currentPage(), today);
    // Neither the repeated go() nor refresh() called the builder again.
    EXPECT_EQ(ProbePage::built, 1);

    // Going to a page that is covered brings the same instance back and drops the rest.
    router->push("/tasks/" + kTaskId);
    QPointer<QWidget> detail(router->currentPage());
    // The target is already at the bottom of the stack, so the router drops what lies above it and
    // builds nothing.
    router->go("/tasks/today");
    flushDeletes();
    EXPECT_TRUE(detail.isNull());
    EXPECT_EQ(router->currentPage(), today);
    EXPECT_EQ(probeOf(today)->edit->text(), "kept");
    EXPECT_FALSE(router->canPop());
}

TEST_F(RouterTest, RefreshRerunsRedirectsForTheCurrentLocation)
{
    bool signedIn = true;
    router->setRedirect([&](const RouteState &state) -> std::optional<QString> {
        if (!signedIn && state.location != "/login")
            return QStringLiteral("/login");
        return std::nullopt;
    });
    router->go("/tasks/today");
    router->push("/tasks/" + kTaskId);
    QPointer<QWidget> today(router->pageAt(0));
    QPointer<QWidget> detail(router->currentPage());

    signedIn = false;
    // refresh() runs the redirects again with the changed answer. The redirect to the login clears
    // the whole stack, including the covered page, so nothing from the signed-in state can be
    // popped back to.
    router->refresh();
    flushDeletes();
    EXPECT_EQ(router->location(), "/login");
    EXPECT_FALSE(router->canPop());
    EXPECT_TRUE(today.isNull());
    EXPECT_TRUE(detail.isNull());
}

class RecordingObserver final : public NavigationObserver {
public:
    // previous is null when the stack was empty, which the log shows as "-".
    void didPush(const RouteState &route, const RouteState *previous) override
    {
        log << "push " + route.location + " over " + (previous ? previous->location : "-");
    }
    void didPop(const RouteState &route, const RouteState *revealed) override
    {
        log << "pop " + route.location + " to " + (revealed ? revealed->location : "-");
    }
    void didReplace(const RouteState &newRoute, const RouteState &oldRoute) override
    {
        log << "replace " + oldRoute.location + " with " + newRoute.location;
    }
    void didRemove(const RouteState &route) override { log << "remove " + route.location; }
    QStringList log;
};

TEST_F(RouterTest, ObserverSeesEveryStackChange)
{
    RecordingObserver observer;
    // The observer is a local of this test, so it has to be removed before it goes out of scope
    // while the router lives on.
    router->addObserver(&observer);
    const QString task = "/tasks/" + kTaskId;
    router->go("/tasks/today");
    router->push(task);
    router->pop();
    router->push("/settings");
    router->replace(task);
    // With today below and the task on top, go() removes the lower page first and then replaces
    // the top one, which gives the last two entries of the log.
    router->go("/tasks/inbox");
    router->go("/tasks/inbox"); // nothing changes
    router->removeObserver(&observer);
    // Must leave no entry, as the observer is no longer registered.
    router->go("/settings");
    EXPECT_EQ(observer.log, (QStringList{
                                "push /tasks/today over -",
                                "push " + task + " over /tasks/today",
                                "pop " + task + " to /tasks/today",
                                "push /settings over /tasks/today",
                                "replace /settings with " + task,
                                "remove /tasks/today",
                                "replace " + task + " with /tasks/inbox",
                            }));
}

TEST_F(RouterTest, LocationChangedFiresOncePerNewLocation)
{
    QStringList changes;
    QObject::connect(router.get(), &Router::locationChanged, [&](const QString &location) { changes << location; });
    router->go("/home");
    router->go("/tasks/today");
    router->push("/settings");
    router->pop();
    // /home is never reported, only the place its redirect lands on. The go() to the same location
    // is silent, while the pop reports the uncovered location again.
    EXPECT_EQ(changes, (QStringList{"/tasks/today", "/settings", "/tasks/today"}));
}

TEST_F(RouterTest, MotionOffShowsTheEndStateAtOnce)
{
    router->go("/tasks/today");
    QWidget *today = router->currentPage();
    router->push("/tasks/" + kTaskId);
    QWidget *detail = router->currentPage();
    // With motion off the push must not leave a position offset or an opacity effect behind, even
    // for a kind that has non-zero durations.
    EXPECT_FALSE(router->transitionRunning());
    EXPECT_EQ(detail->pos(), QPoint(0, 0));
    EXPECT_EQ(detail->graphicsEffect(), nullptr);
    EXPECT_TRUE(today->isHidden());

    QPointer<QWidget> popped(detail);
    router->pop();
    EXPECT_FALSE(router->transitionRunning());
    EXPECT_TRUE(today->isVisible());
    flushDeletes();
    EXPECT_TRUE(popped.isNull());
}

TEST_F(RouterTest, DetailPageAnimatesInAndOutWhenMotionIsOn)
{
    // Overrides the fixture's scope until the end of this test.
    ReducedMotionScope motion(false);
    router->go("/tasks/today");
    QWidget *today = router->currentPage();
    EXPECT_FALSE(router->transitionRunning()); // instant pages never animate

    router->push("/tasks/" + kTaskId);
    QWidget *detail = router->currentPage();
    ASSERT_TRUE(router->transitionRunning());
    // Starts out transparent, below its place, over the still visible page.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(detail->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // The limit is 0.1 and not exactly zero, as some time may already have passed since the
    // transition began.
    EXPECT_LT(effect->opacity(), 0.1);
    EXPECT_GT(detail->y(), 0);
    EXPECT_TRUE(today->isVisible());
    // The three seconds only bound the wait; a detail page enters in 300 ms.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !router->transitionRunning(); }, std::chrono::seconds(3)));
    EXPECT_EQ(detail->pos(), QPoint(0, 0));
    // The effect is needed only while fading, so it must be taken off when the page has arrived.
    EXPECT_EQ(detail->graphicsEffect(), nullptr);
    EXPECT_TRUE(today->isHidden());

    QPointer<QWidget> popped(detail);
    router->pop();
    ASSERT_TRUE(router->transitionRunning());
    // The page has left the stack but must live until its leaving animation ends, since it is
    // still being drawn over the page below.
    EXPECT_FALSE(popped.isNull()); // still leaving
    EXPECT_TRUE(today->isVisible());
    ASSERT_TRUE(testing_support::waitUntil([&] { return popped.isNull(); }, std::chrono::seconds(3)));
    EXPECT_EQ(router->currentPage(), today);
}

TEST_F(RouterTest, NavigatingDuringATransitionFinishesItFirst)
{
    ReducedMotionScope motion(false);
    router->go("/tasks/today");
    router->push("/tasks/" + kTaskId);
    ASSERT_TRUE(router->transitionRunning());
    QWidget *detail = router->currentPage();
    router->push("/settings"); // instant: no transition of its own
    // Starting the next navigation brings the running one to its end state first: the detail page
    // is put in place without its effect and is then covered.
    EXPECT_FALSE(router->transitionRunning());
    EXPECT_EQ(detail->pos(), QPoint(0, 0));
    EXPECT_EQ(detail->graphicsEffect(), nullptr);
    EXPECT_TRUE(detail->isHidden());
    // The interrupted page keeps its place between today and the settings.
    EXPECT_EQ(router->stack().size(), 3);
}

} // namespace
