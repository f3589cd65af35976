// A window's session wiring end to end: the real authentication state, the shared client, the
// sync and realtime services started by their effect units, and a real server on loopback.

#include "app/features/auth/state/session_wiring.h"

#include "app/core/api/api_config.h"
#include "app/core/api/api_error.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/queue_replayer.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/navigation/ui/task_view_placeholder.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/tasks/state/task_mutations.h"
#include "app/features/tasks/tasks_module.h"
#include "auth_test_support.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

using namespace auth;
using namespace auth_testing;
using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Holds one window for each test: a container with the session wiring, both service effects
// watched, and virtual time. Sign-ins go through real accounts on the server, and writes by other
// clients bypass the window, so it can learn of them from the server alone.
class SessionWiringTest : public testing_support::ServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"),
                                   QStringLiteral("1"));
        // Each sign-in registers and logs in a new account, and some tests do so several times.
        // The high limit keeps those requests from being refused.
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"),
                                   QStringLiteral("100000"));
        return options;
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the code below would go on to use a server that did not start.
        if (HasFatalFailure())
            return;
        // The gates are not part of a container, so what an earlier test left in them would carry
        // over. TearDown resets them again for the next one.
        api::resetRequestGates();
        m_prefs = std::make_unique<toolkit::prefs::PreferenceStore>(m_dir.filePath("prefs.json"));
        m_queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);
        tasks::registerModule();
        m_window = wireWindow(m_container);
        // With an empty secure store the restore ends signed out. It is finished before the
        // effects are watched; the restart test below uses the other order on purpose.
        runTask(m_container.notifier(authStateProvider).restoreResult());

        // As the root screen does for the life of the window.
        m_syncEffect = m_container.listen(core::sync::syncServiceEffectProvider,
                                          [](const auto *, const auto &) {});
        m_realtimeEffect = m_container.listen(core::sync::realtimeServiceEffectProvider,
                                              [](const auto *, const auto &) {});
        // Keeps the number the stream reports, so a reopened connection shows up as a higher
        // value.
        m_connections = realtime().connections().listen([this](int n) { m_connectionCount = n; });
        m_syncing = sync().isSyncingChanges().listen([this](bool on) {
            // Counts the switch to syncing and ignores the switch back, so a cycle is counted at
            // its start, whether or not it has ended.
            if (on)
                ++m_cyclesStarted;
        });
    }
    // A window's start-up over the fixture's preferences, stored session and cache folder.
    SessionWiring wireWindow(toolkit::state::Container &container)
    {
        storage::EntityCache::Options cacheOptions;
        cacheOptions.appSupportFolder = m_dir.path();
        // The address is captured by value, so the reader does not depend on the fixture's server
        // object when it is called later.
        cacheOptions.baseUrlReader = [base = server().baseUrlText()] { return base; };
        auto cache = std::make_shared<storage::EntityCache>(std::move(cacheOptions));
        runTask(cache->ensureOpen());
        cache->setScope(QStringLiteral("tester"));
        // The opened cache goes in before the session is wired, so the units that read the
        // provider find this one, with its files under m_dir.
        container.notifier(storage::entityCacheProvider).use(cache);

        AuthEnvironment env;
        env.secureStore = m_secureStore;
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        env.legacyBaseUrl = QString();
        container.notifier(authEnvironmentProvider).set(std::move(env));

        SessionServices services;
        // A plain pointer: the store stays owned by the fixture and has to outlive the container.
        // Windows wired here share it, along with the queue and the secure store, which is what
        // lets a second window pick up the first one's session and cursor.
        services.prefs = m_prefs.get();
        services.offlineQueue = m_queue;
        auto connectivity =
            std::make_shared<core::sync::ConnectivityService>(core::sync::alwaysConnectedSource());
        connectivity->start();
        services.connectivity = connectivity;
        return wireSession(container, std::move(services));
    }
    void TearDown() override
    {
        // The order matters: cancel the effects, let the container act on it, run the deferred
        // deletes, and only then let the base class end the server the services were talking to.
        m_syncEffect.cancel();
        m_realtimeEffect.cancel();
        m_container.flush();
        drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    core::sync::SyncService &sync() { return *m_container.read(core::sync::syncServiceProvider); }
    core::sync::RealtimeService &realtime()
    {
        return *m_container.read(core::sync::realtimeServiceProvider);
    }
    AuthStateNotifier &session() { return m_container.notifier(authStateProvider); }
    // Empty when no cursor is stored. A sign-out removes it and a mere stop of the services does
    // not, so tests use it to tell the two apart.
    [[nodiscard]] std::optional<QString> storedCursor() const
    {
        return m_prefs->getString(QStringLiteral("sync_cursor"));
    }

    void signIn()
    {
        // Twelve hex digits of a fresh UUID make the address new for each call, so a second
        // sign-in on the same server is a different user.
        m_email = QStringLiteral("w") + QUuid::createUuid().toString(QUuid::Id128).left(12)
                  + QStringLiteral("@example.com");
        m_account = registerAndLogin(server().baseUrl(), m_email);
        runTask(session().setSession(m_account.accessToken, m_account.refreshToken, m_account.user));
        // Lets the effects react to the new session before the caller goes on.
        m_container.flush();
    }
    // The account of the last sign-in, signed in afresh: a new session of the same user.
    // `meanwhile` runs after the login and before the client takes the session.
    void signInAgain(const std::function<void()> &meanwhile = {})
    {
        // Has to match the password registerAndLogin used for this address.
        const Json credentials = {{"email", m_email.toStdString()}, {"password", "correct horse 42"}};
        const PlainReply login =
            runTask(postJson(server().baseUrl(), QStringLiteral("/auth/login"), credentials));
        // A failed assertion leaves just this helper. Callers look at HasFatalFailure() before
        // they rely on the new session.
        ASSERT_EQ(login.status, 200);
        m_account.accessToken = QString::fromStdString(login.body["access_token"].get<std::string>());
        m_account.refreshToken = QString::fromStdString(login.body["refresh_token"].get<std::string>());
        // By now m_account holds the new tokens while the window is still signed out. A write
        // through postAsOtherClient is therefore accepted by the server, and the window does not
        // see it happen.
        if (meanwhile)
            meanwhile();
        runTask(session().setSession(m_account.accessToken, m_account.refreshToken, m_account.user));
        m_container.flush();
    }
    // The titles of the active tasks the server holds for the token's user.
    QStringList serverTitles(const QString &accessToken)
    {
        // A client of its own with an explicit header, so neither the window's session nor its
        // token handling takes part in the answer.
        api::HttpClient other(api::apiClientOptions(server().baseUrlText()));
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + accessToken);
        const Json reply = runTask(other.get(QStringLiteral("/tasks"), std::move(options))).body();
        QStringList titles;
        // Accepts a bare array as well as an object with a "tasks" field; an object without that
        // field gives no titles.
        for (const Json &task : reply.is_array() ? reply : reply.value("tasks", Json::array()))
            titles << QString::fromStdString(task.value("title", std::string()));
        return titles;
    }
    // Nothing on disk mentions the text.
    void expectNoFileContains(const QByteArray &text)
    {
        // Rows may still be waiting to be written. Flushing first makes sure the scan sees them
        // and not a state from before.
        runTask(m_container.read(storage::entityCacheProvider)->flush());
        QDirIterator files(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains(text)) << file.fileName().toStdString();
        }
    }

    // Signed in, the first sync done and the event stream open.
    void signInAndSettle()
    {
        signIn();
        // Both conditions are needed: a completed count alone could be met while a further cycle
        // is still on the wire.
        ASSERT_TRUE(waitUntil([&] { return sync().completedSyncs() >= 1 && !sync().isSyncing(); }));
        // The connection count keeps its value across sign-ins. From the second one on it is
        // already met, and isConnected() decides.
        ASSERT_TRUE(waitUntil([&] { return m_connectionCount >= 1 && realtime().isConnected(); }));
    }

    // A new session for each case of a table: the last one signed out first.
    void signInAfresh()
    {
        // The first case of a table starts signed out, so there is nothing to end yet.
        if (isSignedIn(m_container.read(authStateProvider))) {
            runTask(session().logout());
            m_container.flush();
        }
        signInAndSettle();
    }

    // A write by another client of the same user, straight to the server.
    void postAsOtherClient(const QString &path, Json body)
    {
        api::HttpClient other(api::apiClientOptions(server().baseUrlText()));
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + m_account.accessToken);
        runTask(other.post(path, std::move(body), std::move(options)));
    }
    // Plain 36-character text without braces, made on the client's side so that a test knows the
    // id before the server answers.
    static std::string newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

    // Turns the event loop, moving virtual time on a little each turn. Time stands still while
    // a cycle is on the wire (the client's time-outs run on it) and moves at most one step per
    // 20 ms of real time, so the stream's idle time-out never beats a chunk on its way.
    bool runUntil(const std::function<bool()> &done, std::chrono::microseconds step = 100ms)
    {
        // With the default step, virtual time runs at most five times as fast as real time: 100 ms
        // for each 20 ms. Reaching a 30-second poll takes 300 steps, so at least 6 real seconds.
        QElapsedTimer sinceStep;
        sinceStep.start();
        return waitUntil([&] {
            // The condition is asked first, so no time passes once it holds. It runs up to twice a
            // turn and must therefore have no side effects.
            if (!done() && !sync().isSyncing() && sinceStep.elapsed() >= 20) {
                m_time.advance(step);
                sinceStep.restart();
            }
            return done();
        });
    }
    // Lets virtual time pass in small steps with nothing expected to happen.
    void letTimePass(std::chrono::microseconds total, std::chrono::microseconds step = 1s)
    {
        // Two minutes in steps of one second make 120 advances, with the event loop turned after
        // each. A total that is no multiple of the step overshoots: 2.5 s in steps of 1 s passes 3
        // s. A step equal to the total is a single jump.
        for (std::chrono::microseconds passed{0}; passed < total; passed += step) {
            m_time.advance(step);
            testing_support::processEvents();
        }
    }

    // Gives an empty list both before the areas have loaded and when there are none; check the
    // state itself where the difference matters.
    QStringList areaNames()
    {
        const auto state = m_container.read(storage::areasWithProjectsProvider);
        QStringList names;
        if (state.hasValue())
            for (const auto &area : state.value())
                names << area.name;
        return names;
    }
    template<typename Unit>
    QStringList titlesIn(const Unit &unit)
    {
        QStringList titles;
        for (const auto &task : tasks::tasksOf(m_container.read(unit)))
            titles << task.title;
        return titles;
    }

    // Declared first so that virtual time is in force before any other member is built, and is
    // still there when the last of them is destroyed.
    toolkit::time::FakeTime m_time;
    QTemporaryDir m_dir;
    // Ahead of the queue, which is built on a reference to it, and of the container, whose
    // services hold a pointer to it. Members are destroyed in reverse order, so the store goes
    // after both.
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::shared_ptr<core::sync::OfflineQueueService> m_queue;
    // Declared before the wiring and the subscriptions, which are therefore destroyed while the
    // container still exists.
    toolkit::state::Container m_container;
    std::shared_ptr<MemorySecureStore> m_secureStore = std::make_shared<MemorySecureStore>();
    SessionWiring m_window;
    QString m_email;
    Account m_account;
    toolkit::state::Subscription m_syncEffect;
    toolkit::state::Subscription m_realtimeEffect;
    toolkit::async::StreamSubscription m_connections;
    toolkit::async::StreamSubscription m_syncing;
    int m_connectionCount = 0;
    int m_cyclesStarted = 0;
};

TEST_F(SessionWiringTest, SigningInStartsSyncAndAnotherClientsChangeArrives)
{
    // The effects are already being watched, so this shows that watching alone starts nothing
    // without a signed-in user.
    EXPECT_FALSE(sync().isStarted());
    EXPECT_FALSE(realtime().isStarted());

    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(sync().isStarted());
    EXPECT_TRUE(storedCursor().has_value());

    (void)m_container.read(storage::areasWithProjectsProvider);
    // The list is loaded before the other client writes, so the new area has to come in as an
    // update and not with the first load.
    ASSERT_TRUE(waitUntil([&] { return m_container.read(storage::areasWithProjectsProvider).isData(); }));
    postAsOtherClient(QStringLiteral("/areas"), Json{{"id", newId()}, {"name", "Garden"}});
    // Virtual time moves while waiting, so the change may arrive through the stream or through a
    // regular poll; either satisfies this test.
    ASSERT_TRUE(runUntil([&] { return areaNames() == QStringList{"Garden"}; }));
}

// The Today page, shown, follows the stream: a task another client makes (overdue, so it is in
// Today whatever the day) reaches its list without a reload.
TEST_F(SessionWiringTest, TaskFromAnotherClientReachesTheTodayPageThroughTheStream)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    navigation::TaskViewPlaceholder today(m_container, navigation::TaskView::today, QStringLiteral("Today"));
    today.resize(600, 400);
    today.show();
    ASSERT_TRUE(runUntil([&] { return m_container.read(tasks::tasksProvider).isData(); }));
    // The page starts empty, so the title seen later cannot come from its first load.
    EXPECT_TRUE(today.list()->titles().isEmpty());
    postAsOtherClient(QStringLiteral("/tasks"), Json{{"id", newId()},
                                                     {"title", "Call from the phone"},
                                                     {"due_date", "2025-06-01T12:00:00Z"}});
    // Reads the titles from the page's own list, not from the provider, so the last step to the
    // screen is covered too.
    ASSERT_TRUE(runUntil([&] { return today.list()->titles() == QStringList{"Call from the phone"}; }));
}

TEST_F(SessionWiringTest, TokenRefreshRestartsNeitherSyncNorTheStream)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<QString> cursor = storedCursor();
    ASSERT_TRUE(cursor.has_value());
    const int syncsBefore = sync().completedSyncs();

    // The new pair is fetched outside the window's client and then handed to the session, so the
    // test decides exactly when the tokens change.
    const PlainReply refreshed = runTask(postJson(
        server().baseUrl(), QStringLiteral("/auth/refresh"),
        Json{{"refresh_token", m_account.refreshToken.toStdString()}}));
    ASSERT_EQ(refreshed.status, 200);
    const QString access = QString::fromStdString(refreshed.body["access_token"].get<std::string>());
    runTask(session().updateTokens(access, QString::fromStdString(
                                               refreshed.body["refresh_token"].get<std::string>())));
    m_container.flush();
    // Gives a restart that was merely scheduled the chance to happen before the checks.
    testing_support::processEvents();
    // Confirms that the state really holds the new token; otherwise the checks below would pass
    // for want of any change.
    ASSERT_EQ(m_container.read(authStateProvider).accessToken, access);

    // A restart would have stopped both: the cursor removed, the stream reopened, a new sync.
    EXPECT_EQ(storedCursor(), cursor);
    EXPECT_TRUE(sync().isStarted());
    EXPECT_EQ(sync().completedSyncs(), syncsBefore);
    EXPECT_TRUE(realtime().isConnected());
    EXPECT_EQ(m_connectionCount, 1);
}

TEST_F(SessionWiringTest, SignOutStopsBothAndNothingGoesOutAfterwards)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());

    runTask(session().logout());
    m_container.flush();
    EXPECT_FALSE(sync().isStarted());
    EXPECT_FALSE(realtime().isStarted());
    EXPECT_FALSE(storedCursor().has_value());
    // The services stop at once, but the connection closes over the event loop, so this has to be
    // waited for. The counters are taken afterwards.
    ASSERT_TRUE(waitUntil([&] { return !realtime().isConnected(); }));

    const int cycles = m_cyclesStarted;
    const int connections = m_connectionCount;
    // Two minutes cover four periods of the 30-second poll, so a timer left running would have
    // started a cycle.
    letTimePass(2min);
    EXPECT_EQ(m_cyclesStarted, cycles);
    EXPECT_EQ(m_connectionCount, connections);
    EXPECT_FALSE(storedCursor().has_value()); // no cycle stored one again
}

TEST_F(SessionWiringTest, SignOutEmptiesTheOfflineQueue)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    (void)m_queue->enqueueRequest(QStringLiteral("POST"), QStringLiteral("/areas"),
                                  Json{{"id", newId()}, {"name", "Offline"}}, std::nullopt);
    // The empty queue after the sign-out means something only if the entry was there before it.
    ASSERT_EQ(m_queue->operations().size(), 1);

    runTask(session().logout());
    EXPECT_TRUE(m_queue->operations().isEmpty());
}

TEST_F(SessionWiringTest, CurrentUserRefreshReadsTheUserThroughTheSharedClient)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    models::User stale = m_account.user;
    stale.displayName = QStringLiteral("Stale name");
    // Changes the window's copy of the user alone. The server keeps the registered name, so seeing
    // that name again shows that the refresh read it from there.
    runTask(session().applyUser(stale));

    runTask(session().refreshCurrentUser());
    const AuthState state = m_container.read(authStateProvider);
    ASSERT_TRUE(state.user.has_value());
    EXPECT_EQ(state.user->displayName, QStringLiteral("Tester"));
}

TEST_F(SessionWiringTest, TaskChangesFromTheStreamReachTheActiveAndCompletedLists)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    (void)m_container.read(tasks::tasksProvider);
    (void)m_container.read(tasks::completedTasksProvider);
    // Both lists are loaded before the task exists, so each later change has to reach lists that
    // are already in use.
    ASSERT_TRUE(waitUntil([&] {
        return m_container.read(tasks::tasksProvider).isData()
               && m_container.read(tasks::completedTasksProvider).isData();
    }));
    ASSERT_TRUE(titlesIn(tasks::tasksProvider).isEmpty());

    // Virtual microseconds, the clock the poll runs on; real time would say nothing about which of
    // the two brought the task.
    const std::int64_t since = m_time.monotonicMicros();
    const std::string id = newId();
    postAsOtherClient(QStringLiteral("/tasks"), Json{{"id", id}, {"title", "Water plants"}});
    ASSERT_TRUE(runUntil([&] { return titlesIn(tasks::tasksProvider) == QStringList{"Water plants"}; }));
    // Sooner than the 30-second poll: the stream's invalidation asked for this sync.
    EXPECT_LT(m_time.monotonicMicros() - since, std::int64_t(30'000'000));

    // Completed elsewhere: it leaves the active list and joins the completed one.
    postAsOtherClient(QStringLiteral("/tasks/") + QString::fromStdString(id) + QStringLiteral("/complete"),
                      Json::object());
    // The two lists need not change in the same turn, so the wait ends when both have.
    ASSERT_TRUE(runUntil([&] {
        return titlesIn(tasks::tasksProvider).isEmpty()
               && titlesIn(tasks::completedTasksProvider) == QStringList{"Water plants"};
    }));
}

TEST_F(SessionWiringTest, SignOutAndInAsAnotherUserLeavesNoTaskOfTheFirst)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    const std::string active = newId();
    const std::string done = newId();
    postAsOtherClient(QStringLiteral("/tasks"), Json{{"id", active}, {"title", "First's task"}});
    postAsOtherClient(QStringLiteral("/tasks"), Json{{"id", done}, {"title", "First's done"}});
    postAsOtherClient(QStringLiteral("/tasks/") + QString::fromStdString(done) + QStringLiteral("/complete"),
                      Json::object());
    (void)m_container.read(tasks::tasksProvider);
    (void)m_container.read(tasks::completedTasksProvider);
    ASSERT_TRUE(runUntil([&] {
        return titlesIn(tasks::tasksProvider) == QStringList{"First's task"}
               && titlesIn(tasks::completedTasksProvider) == QStringList{"First's done"};
    }));
    // Plants state that lives outside the lists: a written task body and a mark for a recent
    // completion. Each has to be emptied by the sign-out on its own.
    const QString activeId = QString::fromStdString(active);
    models::Task written;
    written.id = activeId;
    written.description = QStringLiteral("first's notes");
    m_container.notifier(tasks::writtenTaskBodiesProvider).recordTaskBody(written);
    ASSERT_TRUE(m_container.notifier(tasks::recentlyCompletedIdsProvider).markRecentlyCompleted(activeId));

    runTask(session().logout());
    m_container.flush();
    // Registers a new address, so this is a second user and not the first one returning.
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());

    // The lists hold the second user's (empty) server state; nothing else of the first is left.
    ASSERT_TRUE(runUntil([&] {
        return m_container.read(tasks::tasksProvider).isData()
               && m_container.read(tasks::completedTasksProvider).isData()
               && titlesIn(tasks::tasksProvider).isEmpty()
               && titlesIn(tasks::completedTasksProvider).isEmpty();
    }));
    // A lookup by id could still find a row that the list itself no longer shows.
    EXPECT_FALSE(m_container.read(tasks::taskByIdProvider(activeId)).has_value());
    EXPECT_TRUE(m_container.read(tasks::writtenTaskBodiesProvider).isEmpty());
    EXPECT_TRUE(m_container.read(tasks::recentlyCompletedIdsProvider).isEmpty());
    // Nor is anything of the first user left on disk.
    runTask(m_container.read(storage::entityCacheProvider)->flush());
    QDirIterator files(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("First's")) << file.fileName().toStdString();
    }
}

TEST_F(SessionWiringTest, AWindowClosedWhileSigningOutLeavesItsLastStepsUndone)
{
    // Without waiting for the sync or the stream, as this test needs the session alone.
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // A second window of the same account; it closes while its sign-out waits for the server.
    auto other = std::make_unique<toolkit::state::Container>();
    // Held in an optional so that it can be destroyed at a chosen moment, ahead of its container,
    // as the fixture's members are.
    std::optional<SessionWiring> window(wireWindow(*other));
    // The shared secure store holds the session saved by the sign-in above, so this window is
    // signed in without a login of its own.
    runTask(other->notifier(authStateProvider).restoreResult());
    other->flush();
    ASSERT_TRUE(isSignedIn(other->read(authStateProvider)));

    api_test::HeldReply held(server().baseUrlText(), "POST", "/auth/logout");
    // The task runs until it waits for the server. The reply is held, so the window can be
    // destroyed while the coroutine is suspended.
    QCoro::Task<> signingOut = other->notifier(authStateProvider).logout();
    ASSERT_TRUE(held.waitUntilCaught());
    window.reset();
    other.reset();
    held.release();
    // The steps after the revocation read the closed window's units; none may run.
    runTask(std::move(signingOut));
    drainDeferredDeletes();
}

TEST_F(SessionWiringTest, TheCursorSurvivesARestartRestoringTheSameUser)
{
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<QString> cursor = storedCursor();
    ASSERT_TRUE(cursor.has_value());

    // The window closes: its effects go, which stops both services.
    m_syncEffect.cancel();
    m_realtimeEffect.cancel();
    m_container.flush();
    // Closing a window stops the services but is no sign-out, so the next start can go on from the
    // same point.
    EXPECT_EQ(storedCursor(), cursor);

    // The next start: the effects are watched before the stored session is restored.
    toolkit::state::Container next;
    // Wired over the same preferences, secure store, queue and cache folder, which is all that
    // carries over to the new container. The wiring stays in a local so that it lives to the end
    // of the test.
    const SessionWiring window = wireWindow(next);
    const toolkit::state::Subscription effect =
        next.listen(core::sync::syncServiceEffectProvider, [](const auto *, const auto &) {});
    // At this moment no user is known yet. That must not be taken for a sign-out, or the cursor
    // would be lost on each start.
    next.flush();
    EXPECT_EQ(storedCursor(), cursor) << "removed while the session was being restored";
    runTask(next.notifier(authStateProvider).restoreResult());
    next.flush();
    ASSERT_TRUE(isSignedIn(next.read(authStateProvider)));
    EXPECT_EQ(storedCursor(), cursor);
    core::sync::SyncService &restarted = *next.read(core::sync::syncServiceProvider);
    EXPECT_TRUE(restarted.isStarted());
    ASSERT_TRUE(waitUntil([&] { return restarted.completedSyncs() >= 1 && !restarted.isSyncing(); }));
    // Nothing changed at the server in between, so a whole cycle ends at the same cursor.
    EXPECT_EQ(storedCursor(), cursor);

    // A sign-out still removes it.
    runTask(next.notifier(authStateProvider).logout());
    next.flush();
    EXPECT_FALSE(storedCursor().has_value());
}

TEST_F(SessionWiringTest, TaskListOfAnEndedSessionReachesNeitherTheNextCacheNorItsList)
{
    struct Case {
        const char *name;
        bool firstLoad; // the list's first load, started by the sync; otherwise a refresh
        bool sameUser;  // the same user signs in again, and the task was completed meanwhile
    };
    const Case cases[] = {
        {"first load, then another user", true, false},
        {"refresh, then another user", false, false},
        {"refresh, then the same user again", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signInAfresh();
        ASSERT_FALSE(HasFatalFailure());
        const std::string id = newId();
        // The list request goes out in this session; its reply stays at the server.
        std::optional<api_test::HeldReply> held;
        std::optional<QCoro::Task<bool>> refreshing;
        if (c.firstLoad) {
            // The stream's news of the task asks for a sync, which loads the list.
            held.emplace(server().baseUrlText(), "GET", "/tasks");
            postAsOtherClient(QStringLiteral("/tasks"), Json{{"id", id}, {"title", "First's task"}});
            // The hold is set before the task is posted, so the list request of this cycle cannot
            // slip through. The cycle counts as running while it waits for that reply.
            ASSERT_TRUE(runUntil([&] { return sync().isSyncing(); }));
        } else {
            (void)m_container.read(tasks::tasksProvider);
            const int syncsBefore = sync().completedSyncs();
            postAsOtherClient(QStringLiteral("/tasks"), Json{{"id", id}, {"title", "First's task"}});
            // Waits until the cycle is over as well as the task shown. Otherwise the hold set next
            // could catch a list request of the sync instead of the refresh's own.
            ASSERT_TRUE(runUntil([&] {
                return sync().completedSyncs() > syncsBefore && !sync().isSyncing()
                       && titlesIn(tasks::tasksProvider) == QStringList{"First's task"};
            }));
            held.emplace(server().baseUrlText(), "GET", "/tasks");
            refreshing.emplace(m_container.notifier(tasks::tasksProvider).refreshSilently());
        }
        // Makes sure the request left under the old session; signing out earlier would leave
        // nothing to drop.
        ASSERT_TRUE(held->waitUntilCaught());

        runTask(session().logout());
        m_container.flush();
        if (c.sameUser) {
            // Completed before the new session starts, so its first load already lacks it.
            signInAgain([&] {
                postAsOtherClient(QStringLiteral("/tasks/") + QString::fromStdString(id)
                                      + QStringLiteral("/complete"),
                                  Json::object());
            });
        } else {
            signIn();
        }
        ASSERT_FALSE(HasFatalFailure());
        (void)m_container.read(tasks::tasksProvider);
        // The new session's list loads while the old reply is still held, so the two cannot be
        // confused.
        ASSERT_TRUE(waitUntil([&] { return m_container.read(tasks::tasksProvider).isData(); }));
        // Only the held reply of the old session could bring the task back.
        ASSERT_TRUE(waitUntil([&] { return titlesIn(tasks::tasksProvider).isEmpty(); }));

        // Opened before the release, so that the line about the dropped reply falls within it.
        toolkit::log::Capture log;
        held->release();
        if (refreshing) {
            // The refresh ends with false: it neither throws nor reports a list it did not take
            // over.
            EXPECT_FALSE(runTask(std::move(*refreshing)));
        }
        EXPECT_TRUE(waitUntil(
            [&] { return log.contains("[Session] reply of an ended session dropped: GET /tasks"); }));
        // The line is logged when the reply is dropped. A few more turns let any later step run
        // that might still have stored the rows.
        for (int turn = 0; turn < 5; ++turn)
            testing_support::processEvents();
        m_container.flush();

        EXPECT_TRUE(titlesIn(tasks::tasksProvider).isEmpty());
        const auto cached = m_container.read(storage::entityCacheProvider)->readEntrySync("task");
        // No entry at all and an entry without rows are both right, depending on whether the new
        // session has written its empty list.
        EXPECT_TRUE(!cached || cached->rows.isEmpty());
        expectNoFileContains("First's task");
    }
}

TEST_F(SessionWiringTest, UnauthorizedWriteOfAnEndedSessionIsNotResentWithTheNextSessionsToken)
{
    struct Case {
        const char *name;
        bool replayed; // a write of the offline queue, replayed; otherwise a task mutation
    };
    for (const Case c : {Case{"task mutation", false}, Case{"queued write replayed", true}}) {
        SCOPED_TRACE(c.name);
        signInAfresh();
        ASSERT_FALSE(HasFatalFailure());
        // Copied, because the next sign-in overwrites m_account and the checks at the end need
        // both accounts.
        const Account first = m_account;
        // A token the server refuses but whose expiry reads as far away: its signature is spoiled.
        QString spoiled = first.accessToken;
        // An 'A' becomes 'B' and anything else becomes 'A', so the text changes whatever was
        // there. The very last character is left alone, since in unpadded base64url it can hold
        // spare bits that a decoder ignores.
        spoiled[spoiled.size() - 2] = spoiled[spoiled.size() - 2] == u'A' ? u'B' : u'A';
        // The refresh token stays good, so after the 401 a renewal and a second attempt would be
        // possible. That is the path that must not be taken with another session's tokens.
        runTask(session().updateTokens(spoiled, first.refreshToken));
        m_container.flush();

        // The write answers 401; the 401 stays at the server while the session changes.
        api_test::HeldReply held(server().baseUrlText(), "POST", "/tasks");
        // Shared ownership keeps this client alive for the replay while the session changes
        // underneath it.
        const std::shared_ptr<api::HttpClient> client = m_container.read(api::apiClientProvider);
        core::sync::QueueReplayer replayer;
        // Its guard ties the replay to an owner; declared outside the branch so that it is still
        // there when the replay is awaited further down.
        toolkit::async::Lifetime replayOwner;
        std::optional<QCoro::Task<>> replaying;
        std::optional<QCoro::Task<models::Task>> creating;
        if (c.replayed) {
            (void)m_queue->enqueueRequest(QStringLiteral("POST"), QStringLiteral("/tasks"),
                                          Json{{"id", newId()}, {"title", "First's write"}},
                                          std::nullopt);
            replaying.emplace(replayer.replayAll(*client, *m_queue, replayOwner.guard()));
        } else {
            models::CreateTaskRequest request;
            request.title = QStringLiteral("First's write");
            creating.emplace(m_container.notifier(tasks::taskMutationsProvider).createTask(request));
        }
        // The write was sent with the first session's token, and the client has not yet seen the
        // 401.
        ASSERT_TRUE(held.waitUntilCaught());

        runTask(session().logout());
        m_container.flush();
        signInAndSettle();
        ASSERT_FALSE(HasFatalFailure());
        const Account second = m_account;

        toolkit::log::Capture log;
        held.release();
        if (replaying) {
            runTask(std::move(*replaying));
        } else {
            // The caller of a mutation is told of the failure, whereas the replay above comes to
            // an end without throwing.
            EXPECT_THROW(runTask(std::move(*creating)), api::ApiRequestError);
        }
        EXPECT_TRUE(log.contains("[Session] reply of an ended session dropped: POST /tasks"));

        // Asks the server itself for both accounts, the first one with its unspoiled token, as the
        // window's lists could not show a task created under the wrong user.
        EXPECT_TRUE(serverTitles(second.accessToken).isEmpty());
        EXPECT_TRUE(serverTitles(first.accessToken).isEmpty());
        const AuthState now = m_container.read(authStateProvider);
        ASSERT_TRUE(isSignedIn(now));
        EXPECT_EQ(now.user->id, second.user.id);
        EXPECT_EQ(now.refreshToken, second.refreshToken); // not spent on the first session's write
        EXPECT_FALSE(titlesIn(tasks::tasksProvider).contains(QStringLiteral("First's write")));
    }
}

TEST_F(SessionWiringTest, TwoServersKeepTheirCachesApart)
{
    // A second server process, started with the same options, so the two differ in address and
    // data but not in behaviour.
    testing_support::TestServer second;
    ASSERT_TRUE(second.start(serverOptions())) << second.errorText().toStdString();
    // One window with everything it needs for itself. The preferences come before the container
    // for the same reason as in the fixture: the services point to them.
    struct Window {
        QString baseUrl;
        QString title;
        QTemporaryDir dir;
        std::unique_ptr<toolkit::prefs::PreferenceStore> prefs;
        toolkit::state::Container container;
        SessionWiring wiring;
        QString folder;
    };
    Window windows[2];
    windows[0].baseUrl = server().baseUrlText();
    windows[0].title = QStringLiteral("Task on the first server");
    windows[1].baseUrl = second.baseUrlText();
    windows[1].title = QStringLiteral("Task on the second server");

    for (Window &w : windows) {
        // The window's own entity cache unit, not one handed in.
        AuthEnvironment env;
        env.secureStore = std::make_shared<MemorySecureStore>();
        env.baseUrl = [base = w.baseUrl] { return base; };
        env.legacyBaseUrl = QString();
        w.container.notifier(authEnvironmentProvider).set(std::move(env));
        w.prefs = std::make_unique<toolkit::prefs::PreferenceStore>(w.dir.filePath("prefs.json"));
        SessionServices services;
        services.prefs = w.prefs.get();
        services.offlineQueue = std::make_shared<core::sync::OfflineQueueService>(*w.prefs);
        auto connectivity =
            std::make_shared<core::sync::ConnectivityService>(core::sync::alwaysConnectedSource());
        connectivity->start();
        services.connectivity = connectivity;
        w.wiring = wireSession(w.container, std::move(services));
        runTask(w.container.notifier(authStateProvider).restoreResult());

        const QUrl base(w.baseUrl);
        const Account account = registerAndLogin(
            base, QStringLiteral("s") + QUuid::createUuid().toString(QUuid::Id128).left(12)
                      + QStringLiteral("@example.com"));
        runTask(w.container.notifier(authStateProvider)
                    .setSession(account.accessToken, account.refreshToken, account.user));
        api::HttpClient other(api::apiClientOptions(w.baseUrl));
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + account.accessToken);
        // Posted before the list is first read, so the first load brings the task and no sync
        // effect has to be watched here.
        runTask(other.post(QStringLiteral("/tasks"),
                           Json{{"id", newId()}, {"title", w.title.toStdString()}},
                           std::move(options)));
        (void)w.container.read(tasks::tasksProvider);
        ASSERT_TRUE(waitUntil([&] {
            const auto list = tasks::tasksOf(w.container.read(tasks::tasksProvider));
            return list.size() == 1 && list[0].title == w.title;
        }));
        const auto cache = w.container.read(storage::entityCacheProvider);
        // The files are read directly further down, so pending rows have to be on disk first.
        runTask(cache->flush());
        ASSERT_TRUE(cache->scopeFolder());
        w.folder = *cache->scopeFolder();
        // The folder is nested by server and then by user, ending in /s_<server key>/u_<user id>,
        // so equal user ids on two servers would still be kept apart.
        EXPECT_TRUE(w.folder.endsWith(QStringLiteral("/s_") + api::serverScopeKey(w.baseUrl)
                                      + QStringLiteral("/u_") + account.user.id))
            << w.folder.toStdString();
    }
    EXPECT_NE(windows[0].folder, windows[1].folder);
    // Each file is checked for its own title and against the other's: 1 - i gives 1 for window 0
    // and 0 for window 1.
    for (int i = 0; i < 2; ++i) {
        QFile file(windows[i].folder + QStringLiteral("/task.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        EXPECT_TRUE(stored.contains(windows[i].title.toUtf8()));
        EXPECT_FALSE(stored.contains(windows[1 - i].title.toUtf8()));
    }
    for (Window &w : windows) {
        w.container.flush();
        // These caches were not told to use the temporary folder, so its removal cannot be relied
        // on to take their files along.
        QDir(w.folder).removeRecursively();
    }
    drainDeferredDeletes();
}

TEST_F(SessionWiringTest, HiddenLongerThanFifteenMinutesPausesAndResumeCatchesUp)
{
    struct Case {
        const char *name;
        std::chrono::minutes hiddenFor;
        bool paused;
    };
    const Case cases[] = {
        {"shown again within 15 minutes", 10min, false},
        {"hidden past 15 minutes", 16min, true},
    };
    // One session serves both cases, so the second starts from what the first left behind.
    signInAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    const std::unique_ptr<core::sync::AppLifecycle> lifecycle = makeSessionLifecycle(m_container);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lifecycle->onStateChanged(core::sync::LifecycleState::hidden);
        // In one jump: each timer due meanwhile fires once, in order.
        letTimePass(c.hiddenFor, c.hiddenFor);
        // The limit lies between the two cases: 10 minutes stay below 15 and 16 exceed it. Sync
        // and stream have to agree.
        EXPECT_EQ(sync().isPaused(), c.paused);
        EXPECT_EQ(realtime().isPaused(), c.paused);
        if (c.paused) {
            // Nothing is pulled while paused; the resume's catch-up starts a cycle at once.
            const int cycles = m_cyclesStarted;
            // Twelve steps of ten seconds pass four periods of the 30-second poll.
            letTimePass(2min, 10s);
            EXPECT_EQ(m_cyclesStarted, cycles);

            lifecycle->onStateChanged(core::sync::LifecycleState::resumed);
            EXPECT_FALSE(sync().isPaused());
            EXPECT_FALSE(realtime().isPaused());
            // Checked without turning the event loop after the resume, so the cycle has to start
            // within that call and not at the next timer.
            EXPECT_GT(m_cyclesStarted, cycles);

        } else {
            // Ten of the fifteen minutes have passed here. If the timer kept running, the
            // remaining five would pause a window that is being shown.
            lifecycle->onStateChanged(core::sync::LifecycleState::resumed);
        }
        // Holds in both cases: the timer has either fired or been stopped by the resume.
        EXPECT_FALSE(lifecycle->hiddenTimerRunning());
    }
}

} // namespace
