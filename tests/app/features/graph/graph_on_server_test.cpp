// The graph's units against a real server: the seeded workspace read strictly and assembled
// (series folded), cached and assembled once per reply, the graph around an item, the escaped
// context id, the click logger on the fake clock (delay, the 50th click, back-off, refusals,
// an unreachable server, a change of user), and a sign-out in the middle of a walk.
#include "app/core/api/api_client_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/graph/graph_module.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/state/graph_walk_controller.h"
#include "app/features/links/links_module.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace {

using namespace tasks_test;
using namespace graph;
namespace ts = toolkit::state;

// Each test signs a window in to a server of its own and moves time by hand, so delays and cache
// ages are exact while the network stays real. Waits therefore come in two kinds: pass() for the
// fake clock and waitUntil() for replies.
class GraphOnServer : public TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        // Handed to the server's process for the "/_test" routes that seed() and refuseClicks()
        // post to.
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the sign-in would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Before the sign-in, so the module's registrations are in place when the window first has
        // a user. The test of pausing relies on them.
        graph::registerModule();
        signInWindow(m_token, signedInState().user.value());
    }
    // The environment goes in before the session, because the session is set through units that
    // read it. A fresh memory store keeps one sign-in's secrets from the next; the change of user
    // calls this a second time.
    void signInWindow(const QString &token, const models::User &user)
    {
        auth::AuthEnvironment env;
        env.secureStore = std::make_shared<auth_testing::MemorySecureStore>();
        // The address is copied into the lambda, so it can still be asked for after a test has
        // stopped the server.
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        window().notifier(auth::authEnvironmentProvider).set(std::move(env));
        runTask(window().notifier(auth::authStateProvider).setSession(token, QStringLiteral("unused"), user));
    }
    Json seed(Json counts) { return send("POST", "/_test/graph/seed", counts); }
    // The data unit watched until it holds a value or an error.
    ts::AsyncValue<GraphData> settledGraph()
    {
        // One subscription serves repeated calls. After a cancel the next call listens again, on
        // whatever window is current then.
        if (!m_watch.isActive())
            m_watch = window().listen(graphDataProvider, [](const auto *, const auto &) {}, true);
        // An error ends the wait as well as a value, so callers check which of the two they got.
        EXPECT_TRUE(waitUntil([&] { return !window().read(graphDataProvider).isLoading(); }));
        return window().read(graphDataProvider);
    }
    // Read anew on each call: a change of user replaces the logger, and a test that needs the old
    // one must hold on to it.
    std::shared_ptr<InteractionsLogger> logger() { return window().read(interactionsLoggerProvider); }
    std::vector<QString> someLinks(int n)
    {
        std::vector<QString> ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(newId());
        return ids;
    }
    // Posts one refusal per time, each using up one later click batch; after the last one the
    // server answers normally again.
    void refuseClicks(int status, int times)
    {
        for (int i = 0; i < times; ++i)
            (void)send("POST", "/_test/refuse", Json{{"method", "POST"}, {"path", "/graph/clicks/batch"}, {"status", status}});
    }
    // Counts lines, not occurrences, and matches anywhere in the line, so a fragment must be long
    // enough to tell two messages apart.
    static int count(const toolkit::log::Capture &log, const QString &fragment)
    {
        return int(log.lines().filter(fragment).size());
    }

    // Keeps the graph watched between calls. It belongs to the window it was made on and is
    // cancelled before that window closes.
    ts::Subscription m_watch;
};

TEST_F(GraphOnServer, TheSeededWorkspaceReadsStrictlyAndFoldsItsSeries)
{
    // The numbers are chosen so that the node count can be added up below; links make edges and no
    // nodes.
    const Json seeded = seed(Json{{"seed", 3}, {"areas", 2}, {"projects", 5}, {"tasks", 30}, {"series", 3},
                                  {"notes", 12}, {"links", 40}});
    const auto state = settledGraph();
    ASSERT_TRUE(state.isData()) << (state.hasError() ? state.error()->message.toStdString() : "");
    const GraphData &g = state.value();
    // 2 areas, 5 projects, 30 tasks, 3 series, 12 notes.
    EXPECT_EQ(g.nodes().size(), 52u);
    const QString parent = QString::fromStdString(seeded["series"][0]["parent"].get<std::string>());
    const QString occurrence = QString::fromStdString(seeded["series"][0]["occurrences"][1].get<std::string>());
    // Looked up by the key of an occurrence, which has no node of its own: the stacked ids lead to
    // the series' node, whose id is the parent's.
    const GraphNode *series = g.nodeForKey(QStringLiteral("task:") + occurrence);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->id, parent);
    EXPECT_EQ(series->stackCount, 3);
    for (const GraphData::Ends ends : g.edgeEnds())
        EXPECT_TRUE(ends.source >= 0 && ends.target >= 0) << "every edge between nodes";
    EXPECT_GT(g.edges().size(), 40u) << "the links and the filing";

    // The same reply read through the client's one strict entry.
    const models::WorkspaceGraph strict = api::decodeReply<models::WorkspaceGraph>(
        runTask(window().read(links::linkRepositoryProvider)->getGraphEdges(std::nullopt, std::nullopt, std::nullopt)));
    // The same 52 as after assembly: the server already sends a series as one node with its
    // stacked ids, and the assembly folds the edges onto it.
    EXPECT_EQ(strict.nodes.size(), 52);
}

TEST_F(GraphOnServer, TheCachedWorkspaceIsAssembledOncePerReply)
{
    (void)seed(Json{{"seed", 1}, {"projects", 2}, {"tasks", 6}, {"links", 4}});
    const GraphData first = settledGraph().value();
    // Makes the unit run again while the reply is still fresh in the cache. Identity, not
    // equality, is checked next, since a second assembly would give an equal graph too.
    window().invalidate(graphDataProvider);
    const auto again = settledGraph();
    ASSERT_TRUE(again.isData());
    EXPECT_TRUE(again.value().isSameObject(first)) << "the cached reply again, the very same graph";

    // A reply of a new item replaces the graph once the cache is older than 30 s.
    (void)send("POST", "/tasks", Json{{"id", text(newId())}, {"title", "Later"}});
    // One second past the 30 s, so the cached reply no longer counts as fresh.
    pass(std::chrono::seconds(31));
    window().invalidate(graphDataProvider);
    // Waits for the larger graph itself, as the first settled value may still be the old one.
    EXPECT_TRUE(waitUntil([&] {
        const auto now = window().read(graphDataProvider);
        return now.isData() && now.value().nodes().size() == first.nodes().size() + 1;
    }));
}

TEST_F(GraphOnServer, TheWorkspaceGraphOutlivesARestartAndIsReadOffline)
{
    (void)seed(Json{{"seed", 5}, {"areas", 1}, {"projects", 3}, {"tasks", 8}, {"series", 1}, {"notes", 2}, {"links", 5}});
    const GraphData online = settledGraph().value();
    // 1 area, 3 projects, 8 tasks, 1 series and 2 notes make 15; the 5 links add none. Checked
    // here so that two empty graphs can't pass as equal at the end.
    ASSERT_EQ(online.nodes().size(), 15u);
    // Before the window goes, and so that settledGraph() listens on the new one.
    m_watch.cancel();
    closeWindow();
    m_window = openWindow();
    goOffline();
    const auto offline = settledGraph();
    ASSERT_TRUE(offline.isData()) << (offline.hasError() ? offline.error()->message.toStdString() : "");
    // Equal by value only: the new window has assembled its own graph and can't share the object.
    EXPECT_EQ(offline.value(), online) << "the stored reply, read from its file";
}

TEST_F(GraphOnServer, AFocusFetchesTheGraphAroundTheItemAndItsIdGoesOutEscaped)
{
    const QString a = newId();
    const QString b = newId();
    (void)send("POST", "/tasks", Json{{"id", text(a)}, {"title", "A"}});
    (void)send("POST", "/notes", Json{{"id", text(b)}, {"title", "B"}});
    (void)send("POST", "/tasks", Json{{"id", text(newId())}, {"title", "Elsewhere"}});
    (void)send("POST", "/links", Json{{"source_type", "task"}, {"source_id", text(a)}, {"target_type", "note"},
                                      {"target_id", text(b)}, {"link_type", nullptr}, {"relation_type", nullptr}});
    // The focus is a key, "type:id", and setting it also moves the density to nearby, as checked
    // below.
    setGraphFocus(window(), QStringLiteral("task:") + a);
    const auto around = settledGraph();
    ASSERT_TRUE(around.isData());
    // The item and its linked note; the third item, linked to neither, shows that this isn't the
    // whole workspace.
    EXPECT_EQ(around.value().nodes().size(), 2u);
    EXPECT_EQ(window().read(graphDensityProvider), models::GraphDensity::nearby);

    // F14: an id carrying "&scope=" stays one query value, which names no item here.
    setGraphFocus(window(), QStringLiteral("task:") + a + QStringLiteral("&scope=far#x"));
    // Unescaped, "&scope=far" would be read as a second parameter and "#x" would be cut off as a
    // fragment. A 404 means the server looked for the whole text as an id.
    const auto refused = settledGraph();
    ASSERT_TRUE(refused.hasError());
    try {
        // Thrown again to get at the status code by type; another kind of error would escape the
        // catch and fail the test.
        refused.error()->rethrow();
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 404) << "not the 400 of an unknown scope";
    }
}

// Two triggers send a batch, the delay and the full queue, and each is tried with the other ruled
// out.
TEST_F(GraphOnServer, ClicksWaitFiveSecondsAndTheFiftiethGoesAtOnce)
{
    toolkit::log::Capture log;
    // One short of a full batch, so only the delay can send them: nothing at 4.9 s, all 49 at 5.1
    // s.
    for (const QString &id : someLinks(49))
        logger()->logClick(id);
    pass(std::chrono::milliseconds(4900));
    EXPECT_EQ(count(log, QStringLiteral("[interactions] Flushed")), 0);
    pass(std::chrono::milliseconds(200));
    EXPECT_TRUE(waitUntil([&] { return count(log, QStringLiteral("[interactions] Flushed 49 interaction(s)")) == 1; }));

    for (const QString &id : someLinks(50))
        logger()->logClick(id);
    EXPECT_TRUE(waitUntil([&] { return count(log, QStringLiteral("[interactions] Flushed 50 interaction(s)")) == 1; }))
        << "without the clock moving";
    EXPECT_EQ(logger()->queuedCount(), 0);
}

TEST_F(GraphOnServer, AnUnavailableServerGetsTheBatchAgainInOrderWithBackOff)
{
    toolkit::log::Capture log;
    // Seven refusals and then a success make eight attempts, which gives the seven gaps measured
    // below.
    refuseClicks(503, 7);
    const std::vector<QString> ids = someLinks(50);
    for (const QString &id : ids)
        logger()->logClick(id);
    const QStringList inOrder(ids.begin(), ids.end());
    // Counts failures and the final success together, so the loop ends on the eighth attempt
    // whichever way it went.
    const auto attempts = [&] {
        return count(log, QStringLiteral("Interaction flush failed; retrying")) + count(log, QStringLiteral("Flushed"));
    };
    ASSERT_TRUE(waitUntil([&] { return attempts() == 1; }));
    // The clock moves in 50 ms steps (standing still while a batch is out); each attempt is seen
    // within a step of its time.
    std::vector<std::int64_t> gaps;
    // The first attempt has just failed without the clock moving, so the first gap starts here.
    std::int64_t last = m_time.now().microsecondsSinceEpoch();
    int seen = 1;
    EXPECT_TRUE(logger()->queuedLinkIds() == inOrder) << "back at the front, in order";
    while (seen < 8) {
        // Time spent on the network must not count as waiting: advancing during a request would
        // lengthen the gap by however long the reply took.
        if (api::requestsInFlight() == 0)
            m_time.advance(std::chrono::milliseconds(50));
        testing_support::processEvents();
        if (attempts() > seen) {
            seen = attempts();
            const std::int64_t now = m_time.now().microsecondsSinceEpoch();
            // Whole seconds from microseconds, forgiving one step: 1.95 s plus 0.05 gives 2, and
            // 2.05 s gives 2 as well.
            gaps.push_back((now - last + 50'000) / 1'000'000);
            last = now;
            if (seen < 8)
                EXPECT_TRUE(logger()->queuedLinkIds() == inOrder) << "back at the front, in order, after try " << seen;
        }
        // Longer than the longest pause of 60 s, so a retry that never comes ends the test instead
        // of looping for ever.
        ASSERT_LT(m_time.now().microsecondsSinceEpoch() - last, 70'000'000) << "no attempt for 70 s";
    }
    // The pause doubles from 2 s up to a ceiling: after 32 would come 64, which is held at 60.
    EXPECT_EQ(gaps, (std::vector<std::int64_t>{2, 4, 8, 16, 32, 60, 60}));
    EXPECT_TRUE(waitUntil([&] { return count(log, QStringLiteral("[interactions] Flushed 50 interaction(s)")) == 1; }));
    // A success clears the failure count, so the next trouble starts again at the short pause.
    EXPECT_EQ(logger()->failures(), 0);
    EXPECT_EQ(logger()->queuedCount(), 0);
}

// A 400 is the server's final word on a batch, unlike the 503 above: sending it again would fail
// the same way and block the clicks behind it.
TEST_F(GraphOnServer, ARefusedBatchIsDroppedAndTheNextGoesAtOnce)
{
    toolkit::log::Capture log;
    refuseClicks(400, 1);
    // Two full batches. The first is refused and dropped, the second goes out with no pause
    // between them, as the clock never moves here.
    for (const QString &id : someLinks(100))
        logger()->logClick(id);
    EXPECT_TRUE(waitUntil([&] { return count(log, QStringLiteral("[interactions] Flushed 50 interaction(s)")) == 1; }));
    EXPECT_EQ(count(log, QStringLiteral("Interaction batch rejected; dropping stale events")), 1);
    // A refusal isn't counted as a failure, so it causes no back-off.
    EXPECT_EQ(logger()->failures(), 0);
    EXPECT_EQ(logger()->queuedCount(), 0);
}

TEST_F(GraphOnServer, AnUnreachableServerKeepsTheLastTwoHundredClicks)
{
    toolkit::log::Capture log;
    // Held from before the stop, so the same logger is asked throughout.
    const std::shared_ptr<InteractionsLogger> clicks = logger();
    server().stop();
    const std::vector<QString> ids = someLinks(250);
    clicks->logClick(ids[0]);
    // Past the 5 s delay, so the single click is tried, fails and goes back to the queue.
    pass(std::chrono::seconds(6));
    EXPECT_TRUE(waitUntil([&] { return clicks->failures() == 1; }));
    for (std::size_t i = 1; i < ids.size(); ++i)
        clicks->logClick(ids[i]);
    // 250 clicks against a limit of 200: the oldest 50 go, the returned first click among them,
    // and the rest keep their order.
    EXPECT_EQ(clicks->queuedLinkIds(), QStringList(ids.begin() + 50, ids.end()));
}

TEST_F(GraphOnServer, PausingTheApplicationSendsTheWaitingClicks)
{
    toolkit::log::Capture log;
    core::sync::LifecycleHooks hooks;
    hooks.isSignedIn = [] { return true; };
    // Built by hand on this window, so the pause can be reported directly without a real change of
    // the application's state.
    const std::unique_ptr<core::sync::AppLifecycle> lifecycle = core::sync::makeAppLifecycle(window(), hooks);
    for (const QString &id : someLinks(3))
        logger()->logClick(id);
    // Three clicks don't fill a batch and the clock stands still, so this call alone can have sent
    // them.
    lifecycle->onStateChanged(core::sync::LifecycleState::paused);
    EXPECT_TRUE(waitUntil([&] { return count(log, QStringLiteral("[interactions] Flushed 3 interaction(s)")) == 1; }))
        << "the module's registration, before the 5 s are up";
}

TEST_F(GraphOnServer, AChangeOfUserSendsNothingOfTheOldQueue)
{
    toolkit::log::Capture log;
    // Kept so that it can still be asked after the window has replaced it.
    const std::shared_ptr<InteractionsLogger> old = logger();
    for (const QString &id : someLinks(10))
        old->logClick(id);
    const Json other = send("POST", "/auth/register",
                            Json{{"email", "other@example.com"}, {"password", "correct-horse-9"}, {"display_name", "O"}});
    models::User user;
    user.id = QString::fromStdString(other["user"]["id"].get<std::string>());
    user.email = QStringLiteral("other@example.com");
    signInWindow(QString::fromStdString(other["access_token"].get<std::string>()), user);
    // Lets the units that depend on the user settle, so the old logger has been disposed of by the
    // checks below.
    window().flush();
    EXPECT_TRUE(old->isDisposed());
    EXPECT_NE(logger(), old);
    // Twice the delay: a timer left over from the old logger would have fired by now and sent one
    // user's clicks in the other's session.
    pass(std::chrono::seconds(10));
    EXPECT_EQ(count(log, QStringLiteral("[interactions] Flushed")), 0);
}

TEST_F(GraphOnServer, SigningOutInTheMiddleOfAWalkLeavesTheNextUserAtTheStart)
{
    GraphWalkCallbacks callbacks;
    // Declared before the controller, whose callbacks refer to it, so it outlives them.
    std::optional<QString> current;
    callbacks.currentKey = [&] { return current; };
    callbacks.setCurrentKey = [&](std::optional<QString> key) { current = std::move(key); };
    callbacks.isWide = [] { return true; };
    GraphWalkController walk(window(), callbacks);
    // The ids name no real items; a step of the walk needs only a key.
    walk.walkTo(QStringLiteral("task:") + newId());
    walk.walkTo(QStringLiteral("note:") + newId());
    window().notifier(graphSearchQueryProvider).set(QStringLiteral("plan"));
    window().notifier(graphViewModeProvider).set(models::GraphViewMode::items);
    // Makes sure there is a walk to clear, or the comparison with a fresh state below would prove
    // nothing.
    ASSERT_EQ(window().read(graphWalkProvider).history.size(), 2);

    // The reset is called directly on a window that stays open, so what the checks read are the
    // same units put back to their starting values, not new ones.
    auth::resetUserDataUnits(window(), *m_prefs);
    EXPECT_EQ(window().read(graphWalkProvider), GraphWalkState()) << "F7: the walk is a user's too";
    EXPECT_FALSE(window().read(graphSelectedNodeProvider));
    EXPECT_FALSE(window().read(graphContextEntityProvider));
    EXPECT_EQ(window().read(graphDensityProvider), models::GraphDensity::all);
    EXPECT_TRUE(window().read(graphSearchQueryProvider).isEmpty());
    EXPECT_TRUE(window().read(graphHighlightedPathProvider).isEmpty());
}

} // namespace
