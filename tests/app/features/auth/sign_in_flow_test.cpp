// Sign-in, registration and the account calls end to end: the real authentication state, the
// real shared client and a real server on loopback.

#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_repository.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "auth_test_support.h"

#include "app/core/api/api_error.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/sync/offline_queue_interceptor.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QTemporaryDir>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// One password for both ways of making an account, so a login after the plain registerAccount()
// helper is accepted and a second registration differs from the first in nothing that matters.
const QString kPassword = QStringLiteral("correct horse 42");

using api_test::runAdvancing;

// Gives a task without a result the value 0, so void account calls can go through runAdvancing
// beside those that return something. An exception from the inner task leaves through the
// co_await, which the catch blocks of the offline test depend on.
QCoro::Task<int> doneMarker(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return 0;
}

// Tests call configure() themselves instead of having SetUp do it, because some must first install
// a fake clock or build a queue that the client is then wired to.
class SignInFlowTest : public testing_support::ServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"),
                                   QStringLiteral("1"));
        // Read through a virtual call, so a derived fixture changes the limit the server starts
        // with by overriding authRateLimit() alone.
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"),
                                   QString::number(authRateLimit()));
        return options;
    }
    // High enough that the handful of registrations and sign-ins in one test stays far below it.
    virtual int authRateLimit() const { return 100000; }

    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before going on.
        if (HasFatalFailure())
            return;
        // The gates belong to no fixture member, so their state can outlast a test. They are reset
        // on both sides, which keeps the failures of a test that stopped its server from affecting
        // the next one.
        api::resetRequestGates();
    }
    void TearDown() override
    {
        // The listener captures this fixture and appends to m_forms, which is declared after
        // m_form and so destroyed before it. Ending the subscription here means no form change can
        // reach a vector that is already gone. Deferred deletions then run while the server and
        // the container still exist.
        m_form = {};
        drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    // The session units over a memory store, the shared client wired to them, and the form
    // unit kept alive by a listener as a screen would.
    void configure(std::function<void(api::ApiClientDependencies &, const toolkit::state::Ref &)>
                       more = {})
    {
        m_base = server().baseUrlText();
        AuthEnvironment env;
        env.secureStore = m_store;
        // The lambda holds its own copy of the address, so it goes on giving the same one after a
        // test stops the server; requests then fail to connect rather than lack a target.
        env.baseUrl = [base = m_base] { return base; };
        env.legacyBaseUrl = QString();
        m_container.notifier(authEnvironmentProvider).set(std::move(env));
        useSessionApiClient(m_container, std::move(more));
        // Runs the restore to its end against the still empty memory store, so a test starts from
        // a settled, signed-out state and not from one that a late restore could change.
        runTask(m_container.notifier(authStateProvider).restoreResult());
        // Subscribed only after the restore, so m_forms holds just the form changes the test
        // itself causes.
        m_form = m_container.listen(authControllerProvider,
                                    [this](const AuthFormState *, const AuthFormState &next) {
                                        m_forms.push_back(next);
                                    });
    }

    // Posts straight to the server, past the app's client and controller. The account exists
    // afterwards and the server has opened a session for it, but the authentication state here
    // stays signed out.
    void registerAccount(const QString &email)
    {
        const Json body = {{"email", email.toStdString()},
                           {"password", kPassword.toStdString()},
                           {"display_name", "Tester"}};
        const PlainReply reply =
            runTask(postJson(server().baseUrl(), QStringLiteral("/auth/register"), body));
        ASSERT_EQ(reply.status, 201);
    }
    // Leaves two sessions at the server, one from the registration and one from the login; only
    // the second is held by the authentication state. The session counts in the tests below build
    // on this.
    void signIn(const QString &email)
    {
        registerAccount(email);
        ASSERT_TRUE(runTask(controller().login(email, kPassword)));
        ASSERT_TRUE(isSignedIn(state()));
    }

    AuthController &controller() { return m_container.notifier(authControllerProvider); }
    AccountActions &actions() { return m_container.notifier(accountActionsProvider); }
    // Returns a snapshot by value. Call it again after an operation, since a stored copy does not
    // follow later changes.
    AuthState state() { return m_container.read(authStateProvider); }
    AuthFormState form() { return m_container.read(authControllerProvider); }
    std::shared_ptr<UserRepository> users() { return m_container.read(userRepositoryProvider); }

    // Every session row the server ever made for the user, revoked or not: one per sign-in,
    // registration and refresh.
    int sessionRows(const QString &userId)
    {
        sqlite3 *db = nullptr;
        const QByteArray path = (server().dataDir() + QStringLiteral("/varnoset.db")).toUtf8();
        // Opened read-only because the running server owns this database; the test only looks.
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it must still be
            // closed. Closing a null handle does nothing.
            sqlite3_close(db);
            // -1 cannot pass for a count. Even if both reads of a before-and-after check fail, the
            // check compares -1 with -1 + 1 = 0 and still fails.
            return -1;
        }
        // The server may hold a lock at this moment; wait up to two seconds for it instead of
        // failing at once with a busy error.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt *query = nullptr;
        int count = -1;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sessions WHERE user_id = ?", -1, &query,
                               nullptr)
            == SQLITE_OK) {
            const QByteArray id = userId.toUtf8();
            sqlite3_bind_text(query, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW)
                count = sqlite3_column_int(query, 0);
        }
        // The statement has to go before the connection, as sqlite3_close refuses to close while
        // one is still open. After a failed prepare the pointer is null and this does nothing.
        sqlite3_finalize(query);
        sqlite3_close(db);
        return count;
    }

    // The access token with a signature the server does not accept, as after its expiry at
    // the server; its "exp" still looks far off to the client, so only a 401 tells.
    static QString rejectedCopy(const QString &accessToken)
    {
        // Keeps the first two dot-separated parts and replaces the third: "h.p.s" becomes
        // "h.p.aW52YWxpZA". The claims stay readable to the client.
        return accessToken.section(QLatin1Char('.'), 0, 1) + QStringLiteral(".aW52YWxpZA");
    }

    // Before the container, which must go first: its client holds the queue, the queue holds
    // the preference store, and the units' timers belong to the clock.
    QTemporaryDir m_prefsDir;
    // Filled only by the offline test. The queue service is built on a reference to this store, so
    // it must not be replaced while a queue is in use.
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    // Empty means the test runs on real time. The object is not passed to the units, so it takes
    // effect by being constructed; emplace it before configure(), or they start out on the real
    // clock.
    std::optional<toolkit::time::FakeTime> m_time;
    toolkit::state::Container m_container;
    // Shared with the environment given to the container, so tests can see what the session units
    // write to it and clear from it.
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    toolkit::state::Subscription m_form;
    std::vector<AuthFormState> m_forms;
    QString m_base;
};

// ---- the sign-in form ---------------------------------------------------------------------

TEST_F(SignInFlowTest, SignInHandsTheSessionToTheAuthState)
{
    configure();
    registerAccount(QStringLiteral("ada@example.test"));

    EXPECT_TRUE(runTask(controller().login(QStringLiteral("ada@example.test"), kPassword)));

    const AuthState now = state();
    ASSERT_TRUE(isSignedIn(now));
    EXPECT_EQ(now.user->email, QStringLiteral("ada@example.test"));
    // Exactly two changes: loading starts, then the form returns to its default state. An extra
    // notification in between would also fail here.
    ASSERT_EQ(m_forms.size(), 2u);
    EXPECT_EQ(m_forms[0], (AuthFormState{true, std::nullopt}));
    EXPECT_EQ(form(), AuthFormState());
    // The write to the store may land after the login task has finished, so it is polled for.
    EXPECT_TRUE(waitUntil([&] { return m_store->writeCount > 0; }));
    // The shared client now carries the session's token.
    const models::User me = runTask(users()->fetchCurrentUser());
    EXPECT_EQ(me.id, now.user->id);
}

TEST_F(SignInFlowTest, RefusedSignInShowsTheServerMessageAndLeavesTheStateAlone)
{
    configure();
    registerAccount(QStringLiteral("ada@example.test"));

    EXPECT_FALSE(runTask(controller().login(QStringLiteral("ada@example.test"),
                                            QStringLiteral("wrong password 1"))));

    // The error stays in the form after loading has ended, and the text is the server's own,
    // compared word for word.
    EXPECT_EQ(form(), (AuthFormState{false, QStringLiteral("Invalid email or password.")}));
    EXPECT_EQ(state().status, AuthStatus::unauthenticated);
}

TEST_F(SignInFlowTest, UnreachableServerGivesTheNetworkMessage)
{
    configure();
    // Stopped only after configure(), which needs the server's address.
    server().stop();

    EXPECT_FALSE(runTask(controller().login(QStringLiteral("ada@example.test"), kPassword),
                         std::chrono::seconds(30)));

    ASSERT_TRUE(form().error.has_value());
    // The exact wording is left open; the test only asks that a failed connection gives some text
    // other than the one for unexpected errors.
    EXPECT_NE(*form().error, kUnexpectedErrorText);
    EXPECT_FALSE(form().isLoading);
    EXPECT_EQ(state().status, AuthStatus::unauthenticated);
}

TEST_F(SignInFlowTest, SecondSubmitWhileOneRunsIsRefused)
{
    configure();
    registerAccount(QStringLiteral("ada@example.test"));
    const QString email = QStringLiteral("ada@example.test");

    // A QCoro task starts running when the coroutine is called, not when it is awaited. The first
    // login is therefore already under way, with isLoading set, when the second is submitted.
    auto first = controller().login(email, kPassword);
    const bool second = runTask(controller().login(email, kPassword));
    EXPECT_FALSE(second);
    EXPECT_TRUE(form().isLoading); // the refused call leaves the running one's state alone
    EXPECT_TRUE(runTask(std::move(first)));

    // Registration made one session and the one sign-in another.
    EXPECT_EQ(sessionRows(state().user->id), 2);
    EXPECT_EQ(form(), AuthFormState());
}

TEST_F(SignInFlowTest, SignOutClearsTheFormAndEndsTheSession)
{
    configure();
    signIn(QStringLiteral("ada@example.test"));
    // Copied now, because the state gives the token up on signing out and the last check still has
    // to present it to the server.
    const QString refresh = *state().refreshToken;

    // Gives nothing to await: the form is expected to be clear as soon as the call returns, while
    // the local state and the server's session may end later and are polled for.
    controller().signOut();

    EXPECT_EQ(form(), AuthFormState());
    EXPECT_TRUE(waitUntil([&] { return state().status == AuthStatus::unauthenticated; }));
    // A 401 for the old refresh token shows that the session ended at the server too, not just in
    // this client.
    EXPECT_TRUE(waitUntil([&] { return refreshStatus(server().baseUrl(), refresh) == 401; }));
}

// ---- registration -------------------------------------------------------------------------

TEST_F(SignInFlowTest, RegistrationSignsIn)
{
    configure();

    const RegistrationOutcome outcome = runTask(controller().registerAccount(
        QStringLiteral("Grace"), QStringLiteral("grace@example.test"), kPassword));

    EXPECT_EQ(outcome, RegistrationOutcome::signedIn);
    ASSERT_TRUE(isSignedIn(state()));
    EXPECT_EQ(state().user->displayName, QStringLiteral("Grace"));
    EXPECT_EQ(form(), AuthFormState());
    // The session the registration opened is the one kept: no second sign-in leaves another.
    EXPECT_EQ(sessionRows(state().user->id), 1);
    EXPECT_TRUE(waitUntil([&] { return m_store->writeCount > 0; }));
}

TEST_F(SignInFlowTest, RefusedRegistrationShowsTheMessageAndDoesNotSignIn)
{
    configure();
    registerAccount(QStringLiteral("grace@example.test"));

    // The same password: a sign-in attempted anyway would succeed.
    const RegistrationOutcome outcome = runTask(controller().registerAccount(
        QStringLiteral("Grace"), QStringLiteral("grace@example.test"), kPassword));

    EXPECT_EQ(outcome, RegistrationOutcome::failed);
    EXPECT_EQ(form(),
              (AuthFormState{false, QStringLiteral("An account with this email already exists.")}));
    // The account was made by the plain helper, so a signed-in state here could only come from the
    // refused call.
    EXPECT_EQ(state().status, AuthStatus::unauthenticated);
}

TEST_F(SignInFlowTest, SecondRegistrationWhileOneRunsIsRefused)
{
    configure();
    // Left running on purpose, as in the double sign-in test above; it is finished only after the
    // second call has been turned away.
    auto first = controller().registerAccount(QStringLiteral("Grace"),
                                              QStringLiteral("grace@example.test"), kPassword);
    const RegistrationOutcome second = runTask(controller().registerAccount(
        QStringLiteral("Grace"), QStringLiteral("grace@example.test"), kPassword));

    EXPECT_EQ(second, RegistrationOutcome::failed);
    EXPECT_EQ(runTask(std::move(first)), RegistrationOutcome::signedIn);
    // The refused call left no error text behind ("already exists" from a racing request).
    EXPECT_EQ(form(), AuthFormState());
}

// The same fixture against a server that starts with a limit of one.
class RateLimitedSignInTest : public SignInFlowTest {
protected:
    // The registration uses the one attempt; a sign-in after it would be refused.
    int authRateLimit() const override { return 1; }
};

TEST_F(RateLimitedSignInTest, RegistrationSignsInWithItsOwnSession)
{
    configure();

    const RegistrationOutcome outcome = runTask(controller().registerAccount(
        QStringLiteral("Grace"), QStringLiteral("grace@example.test"), kPassword));

    EXPECT_EQ(outcome, RegistrationOutcome::signedIn);
    EXPECT_EQ(form(), AuthFormState());
    ASSERT_TRUE(isSignedIn(state()));
    EXPECT_EQ(sessionRows(state().user->id), 1);
}

// ---- sessions -----------------------------------------------------------------------------

TEST_F(SignInFlowTest, SessionsListMarksThisDeviceAndRevokes)
{
    configure();
    signIn(QStringLiteral("ada@example.test")); // the registration is the "other device"

    QList<models::SessionSummary> sessions = runTask(actions().listSessions());
    ASSERT_EQ(sessions.size(), 2);
    const auto current = std::count_if(sessions.cbegin(), sessions.cend(),
                                       [](const auto &s) { return s.isCurrent; });
    EXPECT_EQ(current, 1);

    // Without the refresh token the server cannot tell which one is this device.
    const auto repository = m_container.read(authRepositoryProvider);
    // Goes to the repository directly because the listSessions() of the account actions takes no
    // token argument, so the case without one cannot be asked for there.
    const QList<models::SessionSummary> unmarked = runTask(repository->listSessions(std::nullopt));
    ASSERT_EQ(unmarked.size(), 2);
    EXPECT_FALSE(unmarked[0].isCurrent || unmarked[1].isCurrent);

    // The order of the list is not relied on; with two entries and one marked, the other is
    // whichever is not current.
    const models::SessionSummary other = sessions[0].isCurrent ? sessions[1] : sessions[0];
    runTask(actions().revokeSession(other.id));
    sessions = runTask(actions().listSessions());
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_TRUE(sessions[0].isCurrent);

    // Read before the call, since signing out may drop it from the state.
    const QString refresh = *state().refreshToken;
    runTask(actions().revokeAllSessions());
    EXPECT_EQ(refreshStatus(server().baseUrl(), refresh), 401);
}

TEST_F(SignInFlowTest, AccountCallsReachTheServer)
{
    configure();
    signIn(QStringLiteral("ada@example.test"));

    // These two calls are checked by not throwing: a refusal would come out of runTask as an
    // exception and fail the test. A malformed address must be accepted like a good one.
    runTask(actions().forgotPassword(QStringLiteral("not even an address")));
    runTask(actions().resendVerification());
    EXPECT_FALSE(runTask(actions().requestDeletionCode())); // accounts here have a password

    const models::User renamed = runTask(users()->updateDisplayName(QStringLiteral("Ada L.")));
    EXPECT_EQ(renamed.displayName, QStringLiteral("Ada L."));
    const models::User zoned = runTask(users()->updateTimezone(QStringLiteral("Europe/Berlin")));
    EXPECT_EQ(zoned.timezone, QStringLiteral("Europe/Berlin"));

    // The new password comes first and the current one second. From here on the account answers to
    // "new horse 43", which the e-mail change below already has to use.
    runTask(actions().changePassword(QStringLiteral("new horse 43"), kPassword));
    runTask(users()->requestEmailChange(QStringLiteral("ada2@example.test"),
                                        QStringLiteral("new horse 43")));

    // The old password no longer works, so deletion refuses it; the new one deletes.
    try {
        runTask(actions().deleteAccount(std::nullopt, kPassword));
        ADD_FAILURE() << "deleted with the old password";
    } catch (const api::ApiRequestError &error) {
        EXPECT_TRUE(error.statusCode().has_value());
        // A status of 400 or more shows that the server answered and refused; a mere connection
        // failure would not satisfy the test.
        EXPECT_GE(*error.statusCode(), 400);
    }
    runTask(actions().deleteAccount(std::nullopt, QStringLiteral("new horse 43")));
    const PlainReply login = runTask(postJson(
        server().baseUrl(), QStringLiteral("/auth/login"),
        Json{{"email", "ada2@example.test"}, {"password", "new horse 43"}}));
    EXPECT_EQ(login.status, 401);
}

TEST_F(SignInFlowTest, RefusedAccountCallThrowsTheErrorRecord)
{
    configure();
    signIn(QStringLiteral("ada@example.test"));

    try {
        // The second argument is the current password, and that is the wrong one here.
        runTask(actions().changePassword(QStringLiteral("new horse 43"),
                                         QStringLiteral("not my password 1")));
        ADD_FAILURE() << "accepted a wrong current password";
    } catch (const api::ApiRequestError &error) {
        EXPECT_FALSE(error.message().isEmpty());
        EXPECT_TRUE(error.statusCode().has_value());
    }
}

// ---- the shared client and the session ----------------------------------------------------

TEST_F(SignInFlowTest, ConcurrentUnauthorizedRequestsShareOneRefresh)
{
    configure();
    signIn(QStringLiteral("ada@example.test"));
    const QString userId = state().user->id;
    const int rowsBefore = sessionRows(userId);
    const QString oldRefresh = *state().refreshToken;
    // Only the access token is spoiled; the refresh token stays valid, so the client can recover
    // from the 401 by itself.
    runTask(m_container.notifier(authStateProvider)
                .updateTokens(rejectedCopy(*state().accessToken), oldRefresh));

    const auto client = m_container.read(api::apiClientProvider);
    std::vector<QCoro::Task<api::ApiResponse>> calls;
    // Each call starts its request at once, so all twenty are under way before the first is
    // awaited below.
    for (int i = 0; i < 20; ++i) {
        api::RequestOptions options;
        options.extras.insert(api::flags::skipCoalesce, true); // 20 requests, not one
        calls.push_back(client->get(QStringLiteral("/users/me"), options));
    }
    for (auto &call : calls)
        EXPECT_EQ(runTask(std::move(call)).statusCode, 200);

    // A refresh adds one session row. After signIn() there are 2, so one shared refresh gives 3,
    // while one per request would give 22.
    EXPECT_EQ(sessionRows(userId), rowsBefore + 1);
    ASSERT_TRUE(isSignedIn(state()));
    EXPECT_NE(*state().refreshToken, oldRefresh);
    // The refresh replaced the old token, and the server no longer takes it.
    EXPECT_EQ(refreshStatus(server().baseUrl(), oldRefresh), 401);
}

TEST_F(SignInFlowTest, ConcurrentRequestsNearExpiryShareOneProactiveRefresh)
{
    // Starts the fake clock at the real time, in microseconds, so that it agrees with the server,
    // which keeps its own clock and stamps the token's expiry. Later only the client's clock
    // moves, by 15 * 60 - 60 = 840 seconds, leaving a fifteen-minute token about one minute.
    m_time.emplace(toolkit::time::Timestamp::fromMicrosecondsSinceEpoch(
        QDateTime::currentMSecsSinceEpoch() * 1000, true));
    configure();
    signIn(QStringLiteral("ada@example.test"));
    const QString userId = state().user->id;
    const int rowsBefore = sessionRows(userId);
    const QString oldRefresh = *state().refreshToken;
    // To the client the token now expires within the proactive window; the server still
    // accepts it, so no request sees a 401.
    m_time->setNow(m_time->now().addSeconds(15 * 60 - 60));

    const auto client = m_container.read(api::apiClientProvider);
    std::vector<QCoro::Task<api::ApiResponse>> calls;
    for (int i = 0; i < 20; ++i) {
        api::RequestOptions options;
        options.extras.insert(api::flags::skipCoalesce, true);
        calls.push_back(client->get(QStringLiteral("/users/me"), options));
    }
    for (auto &call : calls)
        EXPECT_EQ(runTask(std::move(call)).statusCode, 200);

    // The twenty requests again account for one new row, this time from a refresh made ahead of
    // expiry and not in answer to a 401.
    EXPECT_EQ(sessionRows(userId), rowsBefore + 1);
    ASSERT_TRUE(isSignedIn(state()));
    // The access token may come out the same within one second; the refresh token rotates.
    EXPECT_NE(*state().refreshToken, oldRefresh);
}

TEST_F(SignInFlowTest, RejectedRefreshSignsOut)
{
    configure();
    signIn(QStringLiteral("ada@example.test"));
    const QString refresh = *state().refreshToken;
    // Ended elsewhere: the refresh token is revoked at the server.
    ASSERT_EQ(runTask(postJson(server().baseUrl(), QStringLiteral("/auth/logout"),
                               Json{{"refresh_token", refresh.toStdString()}}))
                  .status,
              204);
    // Both tokens are now useless: the access token draws a 401, and the refresh that follows is
    // rejected as well.
    runTask(m_container.notifier(authStateProvider)
                .updateTokens(rejectedCopy(*state().accessToken), refresh));

    EXPECT_THROW(runTask(users()->fetchCurrentUser()), api::ApiRequestError);

    EXPECT_TRUE(waitUntil([&] { return state().status == AuthStatus::unauthenticated; }));
    // The stored session must go too, or a later restore would bring back tokens the server has
    // already refused.
    EXPECT_TRUE(waitUntil([&] { return m_store->values.empty(); }));
}

TEST_F(SignInFlowTest, AccountWritesWithPasswordsAreNeverQueuedOffline)
{
    // Installed before anything else is built. runAdvancing is given this clock, so waiting on
    // timers need not take real time.
    m_time.emplace();
    m_prefs = toolkit::prefs::PreferenceStore::open(m_prefsDir.filePath(QStringLiteral("p.json")));
    auto queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);
    auto connectivity =
        std::make_shared<core::sync::ConnectivityService>(std::make_unique<NeverOnline>());
    connectivity->start();
    configure([&](api::ApiClientDependencies &deps, const toolkit::state::Ref &) {
        // The interceptor and the adapter share the one queue the test holds, so whatever the
        // client stores through them shows up in the checks below.
        deps.offlineQueueInterceptor =
            std::make_shared<core::sync::OfflineQueueInterceptor>(connectivity, queue);
        deps.offlineQueue = std::make_shared<core::sync::OfflineWriteQueueAdapter>(queue);
    });
    signIn(QStringLiteral("ada@example.test"));
    // Stopped after the sign-in, which needs a live server; the calls below then have a session
    // but no one to answer.
    server().stop();

    struct Call {
        const char *name;
        // Holds a function and not a task, because a task would start as soon as the array is
        // built. This way each call begins in its own turn of the loop.
        std::function<QCoro::Task<>()> run;
    };
    const Call neverQueued[] = {
        {"password change",
         [&] { return actions().changePassword(QStringLiteral("new horse 43"), kPassword); }},
        {"e-mail change",
         [&] { return users()->requestEmailChange(QStringLiteral("b@example.test"), kPassword); }},
        {"revoke all sessions", [&] { return actions().revokeAllSessions(); }},
        {"delete account", [&] { return actions().deleteAccount(std::nullopt, kPassword); }},
    };
    for (const Call &call : neverQueued) {
        try {
            (void)runAdvancing(*m_time, doneMarker(call.run()));
            ADD_FAILURE() << call.name << ": succeeded with the server down";
        } catch (const api::ApiRequestError &error) {
            EXPECT_TRUE(error.isNetworkError()) << call.name;
            // A network error alone is not enough: a queued write also surfaces as an
            // ApiRequestError, so the error must not carry the queued mark.
            EXPECT_FALSE(isOfflineQueuedError(error)) << call.name;
        }
        // Checked after each call, so a failure names the one that put something in the queue.
        EXPECT_TRUE(queue->isEmpty()) << call.name;
    }

    // An ordinary write on the same client does wait in the queue.
    try {
        (void)runAdvancing(*m_time, users()->updateDisplayName(QStringLiteral("Ada L.")));
        ADD_FAILURE() << "a profile write succeeded with the server down";
    } catch (const api::ApiRequestError &error) {
        EXPECT_TRUE(api::isOfflineQueuedError(error));
    }
    // One entry in total: the four calls above left nothing behind, and the profile write was
    // stored once.
    EXPECT_EQ(queue->operations().size(), 1);
}

} // namespace
