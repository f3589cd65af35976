/*
 * Drives the session notifier through restore, sign-in, token updates, user refresh and sign-out,
 * and checks the state, the stored blob, the log lines and the order of side effects. AuthHarness
 * joins a container to an in-memory store and to hooks that append to one event list, so a test
 * can compare a whole sequence at once. The order of calls matters: configure publishes the
 * environment, the store is seeded next, and the auth state is read last, because its first read
 * starts the restore. Tests on the plain fixture use an address that nothing serves; those on the
 * server fixture use real accounts and tokens.
 */
#include "app/features/auth/state/auth_state.h"
#include "auth_test_support.h"

#include "app/features/auth/state/jwt.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <signal.h>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::time::FakeTime;
using toolkit::time::Timestamp;

namespace {

const Timestamp kNow = Timestamp::utc(2026, 6, 1, 12);
// Expiry claims count seconds, so the microseconds are divided down; a token made for kNowSeconds
// + 3600 has one hour left on the fake clock.
const std::int64_t kNowSeconds = kNow.microsecondsSinceEpoch() / 1'000'000;

// Records what the sign-in and sign-out steps did to the rest of the application.
class FakeCacheScope final : public SessionCacheScope {
public:
    // Not owned. It points at the harness's list, which the other hooks also write to, so cache
    // events keep their place among them.
    std::vector<QString> *events;
    std::optional<QString> scope;
    explicit FakeCacheScope(std::vector<QString> *e) : events(e) {}
    bool hasUserScope() const override { return scope.has_value(); }
    void setScope(const QString &userId) override
    {
        scope = userId;
        events->push_back(QStringLiteral("cache scope ") + userId);
    }
    void clearScope() override
    {
        scope.reset();
        events->push_back(QStringLiteral("cache scope cleared"));
    }
    // Leaves no event, so the expected lists say nothing about whether a warm-up ran.
    QCoro::Task<> warmUp() override { co_return; }
    // Leaves the scope as it is; clearScope is a separate event, which lets a test check the order
    // of the two.
    QCoro::Task<> wipeAll() override
    {
        events->push_back(QStringLiteral("cache wiped"));
        co_return;
    }
};

// A container with the session units over a memory store, and hooks that record what ran.
struct AuthHarness {
    // Replies the client let go of are freed now, while the fake clock their timers use lives.
    ~AuthHarness() { drainDeferredDeletes(); }

    void configure(const QString &baseUrl)
    {
        base = baseUrl;
        cache = std::make_shared<FakeCacheScope>(&events);
        AuthEnvironment env;
        env.secureStore = store;
        // Reads the harness's base at the time of the call and not a copy made here.
        env.baseUrl = [this] { return base; };
        env.legacyBaseUrl = QString();
        env.hooks.cache = cache;
        // Reads the state from inside the hook, so the event shows the status in force at the
        // reset: signing in over a live session gives "reset while authenticated", signing out
        // "reset while unauthenticated".
        env.hooks.resetUserDataUnits = {[this] {
            const AuthState now = container.read(authStateProvider);
            events.push_back(QStringLiteral("reset while ")
                             + QString::fromLatin1(models::enumName(now.status).data()));
        }};
        env.hooks.onSignOut = {[this]() -> QCoro::Task<> {
            events.push_back(QStringLiteral("reminders, badge, windows"));
            co_return;
        }};
        env.hooks.clearOfflineQueue = [this]() -> QCoro::Task<> {
            events.push_back(QStringLiteral("offline queue cleared"));
            co_return;
        };
        env.hooks.removePreference = [this](const QString &key) {
            events.push_back(QStringLiteral("pref removed ") + key);
        };
        env.hooks.fetchCurrentUser = [this]() -> QCoro::Task<models::User> {
            ++userFetches;
            throw std::runtime_error("server unreachable");
            // Never reached, but it makes the lambda a coroutine: the exception is kept in the
            // task and thrown where the task is awaited, instead of leaving the call itself.
            co_return models::User();
        };
        container.notifier(authEnvironmentProvider).set(std::move(env));
    }
    // Asks the service for its key, so that a seeded blob lies where the restore will look for it.
    QString key() { return container.read(secureStorageServiceProvider)->currentKey(); }
    // Fills the map directly, past write(), so neither writeCount nor failWrites is touched by
    // seeding.
    void storeSession(const QString &access, const QString &refresh, const models::User &user)
    {
        store->values[key()] = QString::fromStdString(sessionBlob(access, refresh, user).dump());
    }
    // Reads back through the service and not from the map, so the blob has to parse as a session;
    // the result is empty when there is none.
    std::optional<StoredSession> stored()
    {
        return runTask(container.read(secureStorageServiceProvider)->readSession()).session();
    }
    AuthStateNotifier &notifier() { return container.notifier(authStateProvider); }
    AuthState state() { return container.read(authStateProvider); }
    void restore()
    {
        // This read also starts the restore. It expects the state before any outcome, so a second
        // call in the same test would fail here.
        EXPECT_EQ(state().status, AuthStatus::unknown);
        runTask(notifier().restoreResult());
    }

    // Before the container: it must outlive every timer the container's units started.
    std::optional<FakeTime> time;
    toolkit::state::Container container;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<FakeCacheScope> cache;
    std::vector<QString> events;
    QString base;
    int userFetches = 0;
};

class AuthStateTest : public ::testing::Test, public AuthHarness {};

// Nothing listens on this port: any request would fail.
const QString kNoServer = QStringLiteral("http://127.0.0.1:9");

TEST_F(AuthStateTest, RestoresAStoredSessionWithoutTheNetwork)
{
    time.emplace(kNow);
    configure(kNoServer);
    const models::User alice = sampleUser("alice");
    storeSession(tokenFor("alice", kNowSeconds + 3600), "r1", alice);
    toolkit::log::Capture log;
    restore();
    const AuthState now = state();
    EXPECT_EQ(now.status, AuthStatus::authenticated);
    EXPECT_EQ(now.user, alice);
    EXPECT_EQ(now.refreshToken, QStringLiteral("r1"));
    EXPECT_TRUE(notifier().restoredFromStorage());
    EXPECT_EQ(cache->scope, QStringLiteral("alice"));
    EXPECT_EQ(log.lines().filter("(local only, no network)").size(), 1);
    EXPECT_EQ(log.lines().filter("ms (found)").size(), 1);
    // Runs queued work first, so that a boot refresh would have had its chance to log before its
    // absence is checked. None is due, as the token has an hour left.
    testing_support::processEvents();
    EXPECT_TRUE(log.lines().filter("boot refresh").isEmpty());
}

TEST_F(AuthStateTest, AnUnreadableStoreIsReadOnceMoreAfter250ms)
{
    time.emplace(kNow);
    configure(kNoServer);
    storeSession(tokenFor("alice", kNowSeconds + 3600), "r1", sampleUser("alice"));
    // The first read throws and takes the counter to 0, so the second read finds the seeded
    // session.
    store->failReads = 1;
    (void)state();
    toolkit::log::Capture log;
    // The clock may move only after the first read has failed. A wait begun after the jump would
    // count its 250 ms from the later time, and nothing advances the clock again.
    ASSERT_TRUE(waitUntil([&] { return !log.lines().filter("ms (unreadable)").isEmpty(); }));
    time->advance(std::chrono::milliseconds(250));
    runTask(notifier().restoreResult());
    EXPECT_EQ(state().status, AuthStatus::authenticated);
}

TEST_F(AuthStateTest, NoSessionSignsOutAndDropsTheUnprovenCacheScope)
{
    configure(kNoServer);
    // Set directly and not through setScope, so it stands for a scope left from before any session
    // was confirmed.
    cache->scope = QStringLiteral("last-user");
    toolkit::log::Capture log;
    restore();
    // Compares the whole state, so a leftover user or token would fail as well as a wrong status.
    EXPECT_EQ(state(), AuthState{AuthStatus::unauthenticated});
    EXPECT_FALSE(cache->scope);
    EXPECT_EQ(log.lines().filter("[AuthStateNotifier] no session: none").size(), 1);
    EXPECT_EQ(log.lines().filter("[AuthStateNotifier] dropping unproven cache scope").size(), 1);
}

TEST_F(AuthStateTest, SignInResetsUserDataFirstAndIsNotARestoredSession)
{
    time.emplace(kNow);
    configure(kNoServer);
    storeSession(tokenFor("alice", kNowSeconds + 3600), "r1", sampleUser("alice"));
    restore();
    ASSERT_TRUE(notifier().restoredFromStorage());
    const models::User bob = sampleUser("bob");
    const QString access = tokenFor("bob", kNowSeconds + 3600);
    // Drops the scope event of alice's restore; the list below then holds what bob's sign-in did.
    events.clear();
    runTask(notifier().setSession(access, "rb", bob));
    // The reset comes before the scope moves to bob. No sign-out hook appears, since replacing a
    // session is not a sign-out.
    EXPECT_EQ(events, (std::vector<QString>{"reset while authenticated", "cache scope bob"}));
    EXPECT_FALSE(notifier().restoredFromStorage());
    EXPECT_EQ(state().user, bob);
    EXPECT_EQ(stored(), (StoredSession{access, "rb", bob}));
}

TEST_F(AuthStateTest, RefreshedTokensOfAnotherUserNeverEnterTheSession)
{
    time.emplace(kNow);
    configure(kNoServer);
    const models::User bob = sampleUser("bob");
    restore();
    runTask(notifier().setSession(tokenFor("bob", kNowSeconds + 60), "rb", bob));

    // The token's sub claim names alice while bob is signed in, so both halves of the pair must be
    // refused, in memory and in the store.
    runTask(notifier().updateTokens(tokenFor("alice", kNowSeconds + 900), "ra2"));
    EXPECT_EQ(state().refreshToken, QStringLiteral("rb"));
    EXPECT_EQ(stored()->refreshToken, QStringLiteral("rb"));

    // The same call with bob's own sub goes through: both tokens change and the stored user stays
    // bob.
    const QString fresh = tokenFor("bob", kNowSeconds + 900);
    runTask(notifier().updateTokens(fresh, "rb2"));
    EXPECT_EQ(state().accessToken, fresh);
    EXPECT_EQ(stored(), (StoredSession{fresh, "rb2", bob}));
}

TEST_F(AuthStateTest, OperationsThatNeedASessionDoNothingWhileSignedOut)
{
    configure(kNoServer);
    restore();
    // Taken after the restore, so only writes by the three calls below would show.
    const int writes = store->writeCount;
    runTask(notifier().applyUser(sampleUser("alice")));
    runTask(notifier().logout());
    runTask(notifier().refreshSessionIfNeeded());
    EXPECT_EQ(state(), AuthState{AuthStatus::unauthenticated});
    EXPECT_EQ(store->writeCount, writes);
    // This also relies on the cache starting without a scope; with one set, the restore would have
    // recorded "cache scope cleared".
    EXPECT_TRUE(events.empty());
}

TEST_F(AuthStateTest, CurrentUserRefreshTriesThreeTimesOneAndTwoSecondsApart)
{
    time.emplace(kNow);
    configure(kNoServer);
    storeSession(tokenFor("alice", kNowSeconds + 3600), "r1", sampleUser("alice"));
    restore();
    toolkit::log::Capture log;
    bool done = false;
    // The lambda needs a name because the suspended coroutine reaches done through the closure,
    // which must outlive the task.
    auto run = [&]() -> QCoro::Task<> {
        co_await notifier().refreshCurrentUser(3);
        done = true;
    };
    // QCoro tasks start running when called, so the first fetch has already failed when this
    // returns.
    auto task = run();
    EXPECT_EQ(userFetches, 1);
    // At 999 ms the second try is still waiting and at 1000 ms it runs; the third follows 2 s
    // later, 3 s after the first.
    time->advance(std::chrono::milliseconds(999));
    EXPECT_EQ(userFetches, 1);
    time->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(userFetches, 2);
    time->advance(std::chrono::seconds(2));
    EXPECT_EQ(userFetches, 3);
    EXPECT_TRUE(done);
    EXPECT_EQ(log.lines().filter("[AuthStateNotifier] Current-user refresh failed: ").size(), 3);
    // Running out of tries is logged but does not end the session.
    EXPECT_EQ(state().status, AuthStatus::authenticated);
}

TEST_F(AuthStateTest, SignOutWithTheServerUnreachableStillSignsOutEverywhere)
{
    time.emplace(kNow);
    configure(kNoServer);
    storeSession(tokenFor("alice", kNowSeconds + 3600), "r1", sampleUser("alice"));
    restore();
    events.clear();
    toolkit::log::Capture log;
    runTask(notifier().logout());
    EXPECT_EQ(state(), AuthState{AuthStatus::unauthenticated});
    EXPECT_EQ(log.lines().filter("[AuthStateNotifier] Refresh-token revocation failed: ").size(), 1);
    // Checks the kind and not just for an empty session, so a store that could not be read would
    // not pass for an erased one.
    EXPECT_EQ(runTask(container.read(secureStorageServiceProvider)->readSession()).kind(),
              SessionReadResult::Kind::none);
    // The order is part of the check: the cache is wiped before its scope is cleared, and user
    // data is reset last, when the state is already unauthenticated.
    EXPECT_EQ(events, (std::vector<QString>{
                          "reminders, badge, windows", "cache wiped", "cache scope cleared",
                          "pref removed search_recent_queries_alice", "pref removed search_recent_queries",
                          "offline queue cleared", "reset while unauthenticated"}));
}

class AuthStateServerTest : public testing_support::ServerTest, public AuthHarness {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is tested here
        // before the server is used.
        if (HasFatalFailure())
            return;
        configure(server().baseUrlText());
    }
};

TEST_F(AuthStateServerTest, SignOutRevokesTheRefreshTokenAtTheServer)
{
    const Account alice = registerAndLogin(server().baseUrl(), "alice@example.test");
    restore();
    runTask(notifier().setSession(alice.accessToken, alice.refreshToken, alice.user));
    runTask(notifier().logout());
    EXPECT_EQ(state().status, AuthStatus::unauthenticated);
    // A refresh token that was still valid would answer 200 here.
    EXPECT_EQ(refreshStatus(server().baseUrl(), alice.refreshToken), 401);
}

// The stored access token has expired by the (fake) clock: the boot refresh runs at once.
TEST_F(AuthStateServerTest, BootRefreshOfAnExpiringTokenByItsOutcome)
{
    // The fake clock rules this process alone. The server dates its tokens by its own clock, so
    // one it has just issued looks long expired here.
    time.emplace(Timestamp::utc(2040, 1, 1));
    const Account alice = registerAndLogin(server().baseUrl(), "alice@example.test");
    storeSession(alice.accessToken, alice.refreshToken, alice.user);
    toolkit::log::Capture log;
    restore();
    // The restore finishes from storage without waiting for the refresh, so the outcome has to be
    // awaited separately.
    ASSERT_TRUE(waitUntil([&] { return !log.lines().filter("boot refresh: ").isEmpty(); }));
    EXPECT_EQ(log.lines().filter("[AuthStateNotifier] boot refresh: refreshed").size(), 1);
    const AuthState now = state();
    EXPECT_EQ(now.status, AuthStatus::authenticated);
    EXPECT_NE(now.refreshToken, alice.refreshToken);
    // The server gave out a new refresh token, so the store must hold it too; the next start would
    // otherwise present the used one.
    EXPECT_EQ(stored()->refreshToken, now.refreshToken);
}

TEST_F(AuthStateServerTest, ARejectedBootRefreshSignsOutWithoutTheFullSignOut)
{
    time.emplace(Timestamp::utc(2040, 1, 1));
    const Account alice = registerAndLogin(server().baseUrl(), "alice@example.test");
    // A refresh uses the token up, so the boot refresh will present one the server no longer
    // accepts.
    ASSERT_EQ(refreshStatus(server().baseUrl(), alice.refreshToken), 200); // now revoked
    storeSession(alice.accessToken, alice.refreshToken, alice.user);
    toolkit::log::Capture log;
    restore();
    ASSERT_TRUE(waitUntil([&] { return state().status == AuthStatus::unauthenticated; }));
    EXPECT_EQ(log.lines().filter("[AuthStateNotifier] boot refresh: rejected").size(), 1);
    EXPECT_FALSE(stored());
    // The one event comes from the restore. No sign-out hook ran, and the cache scope was not
    // cleared.
    EXPECT_EQ(events, (std::vector<QString>{"cache scope " + alice.user.id}));
}

TEST_F(AuthStateServerTest, ATransientBootRefreshKeepsTheSession)
{
    time.emplace(Timestamp::utc(2040, 1, 1));
    const Account alice = registerAndLogin(server().baseUrl(), "alice@example.test");
    storeSession(alice.accessToken, alice.refreshToken, alice.user);
    // Stopped after the login and before the restore, so the refresh gets no answer at all, which
    // must not count as a rejection.
    server().stop();
    toolkit::log::Capture log;
    restore();
    ASSERT_TRUE(waitUntil([&] { return !log.lines().filter("boot refresh: ").isEmpty(); }));
    EXPECT_EQ(log.lines().filter("[AuthStateNotifier] boot refresh: transient").size(), 1);
    EXPECT_EQ(state().refreshToken, alice.refreshToken);
    EXPECT_EQ(stored()->refreshToken, alice.refreshToken);
}

TEST_F(AuthStateServerTest, ABootRefreshInFlightWhenAnotherUserSignsInIsDropped)
{
    time.emplace(Timestamp::utc(2040, 1, 1));
    const Account alice = registerAndLogin(server().baseUrl(), "alice@example.test");
    storeSession(alice.accessToken, alice.refreshToken, alice.user);
    // The server holds the refresh unanswered until Bob is signed in.
    ASSERT_EQ(::kill(pid_t(server().processId()), SIGSTOP), 0);
    restore();
    // Proves that alice's refresh had begun before bob signs in; without that the test would pass
    // with nothing to drop.
    ASSERT_TRUE(container.read(tokenRefreshCoordinatorProvider)->refreshInFlight());
    const models::User bob = sampleUser("bob");
    runTask(notifier().setSession("bob-access", "bob-refresh", bob));
    // Installed before the server is resumed, so the line with the refresh's outcome cannot be
    // missed.
    toolkit::log::Capture log;
    ASSERT_EQ(::kill(pid_t(server().processId()), SIGCONT), 0);
    ASSERT_TRUE(waitUntil([&] { return !log.lines().filter("boot refresh: ").isEmpty(); }));
    const AuthState now = state();
    EXPECT_EQ(now.user, bob);
    EXPECT_EQ(now.accessToken, QStringLiteral("bob-access"));
    EXPECT_EQ(now.refreshToken, QStringLiteral("bob-refresh"));
    // The refresh may still be finishing after its line is logged; the store is compared once it
    // can no longer write alice's tokens.
    ASSERT_TRUE(waitUntil([&] {
        return !container.read(tokenRefreshCoordinatorProvider)->refreshInFlight();
    }));
    EXPECT_EQ(stored(), (StoredSession{"bob-access", "bob-refresh", bob}));
}

} // namespace
