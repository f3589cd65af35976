// The reset at sign-in and sign-out: the units in their order, the stored calendar cache, the
// request gates, the coordinator's session, and the offline queue of an earlier user.

#include "app/features/auth/state/user_data_reset.h"

#include "app/core/api/circuit_breaker.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_state.h"
#include "auth_test_support.h"

#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QPromise>
#include <QTemporaryDir>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
namespace ts = toolkit::state;

namespace {

// Who was disposed, in order, and what the stored calendar cache held at that moment.
struct Trace {
    // The two lists grow together in one dispose callback, so the same index in both speaks of the
    // same disposal.
    std::vector<QString> disposed;
    std::vector<bool> calendarCacheLeft;
    toolkit::prefs::PreferenceStore *prefs = nullptr;
    // Counted across all traced units, so a unit's value is its place in the order of building.
    // Three reads give 1, 2 and 3; if a read after the reset gives 4, the reset itself built no
    // traced unit in between.
    int builds = 0;
};
Trace g_trace;

// Makes a unit that reports its own disposal: the callback notes the name and looks through the
// stored keys for calendar cache entries that are still there. The label is captured by value
// because the callback runs long after this function has returned.
ts::ComputedUnit<int> tracedUnit(const char *name)
{
    const QString label = QString::fromLatin1(name);
    return ts::ComputedUnit<int>(label, ts::Life::Kept, [label](ts::Ref ref) {
        ref.onDispose([label] {
            g_trace.disposed.push_back(label);
            bool left = false;
            // Without a store, as after TearDown, a disposal is still recorded and counts as
            // finding no cache.
            if (g_trace.prefs)
                for (const QString &key : g_trace.prefs->keys())
                    left = left || key.startsWith(QStringLiteral("gcal_event_cache_v1"));
            g_trace.calendarCacheLeft.push_back(left);
        });
        return ++g_trace.builds;
    });
}

// Registered out of order on purpose: the position decides.
const ts::ComputedUnit<int> lateUnit = tracedUnit("lateUnit");
// Registered at 2, after lateUnit at 30 and read after it too, so neither of those orders can
// explain its being disposed first.
const ts::ComputedUnit<int> earlyUnit = tracedUnit("earlyUnit");
const ts::ComputedUnit<int> lastBeforeCalendarUnit = tracedUnit("lastBeforeCalendarUnit");
const ts::ComputedUnit<int> neverReadUnit = tracedUnit("neverReadUnit");
// A list unit as it stands at a sign-out: loaded once; loading again waits for a session that
// does not come.
int g_listBuilds = 0;
std::shared_ptr<QPromise<void>> g_nextSession;
// The first build never suspends and returns 10000 numbers at once. Any later build stops at the
// promise until the test finishes it, which holds the unit in its loading state for as long as the
// checks need.
const ts::AsyncUnit<QList<int>> loadedListUnit(
    QStringLiteral("loadedListUnit"), ts::Life::Kept, [](ts::Ref) -> QCoro::Task<QList<int>> {
        if (++g_listBuilds > 1) {
            // The promise is kept in a global so that it outlives the suspended build and the test
            // can reach it to let the build go on.
            g_nextSession = std::make_shared<QPromise<void>>();
            g_nextSession->start();
            co_await g_nextSession->future();
        }
        co_return QList<int>(10000, 7);
    });
void registerTracedUnits()
{
    session::registerUserDataUnit(30, lateUnit);
    session::registerUserDataUnit(2, earlyUnit);
    // Sits exactly on the boundary: this unit must still find the cache when it is disposed, and
    // the next one, at 30, must not.
    session::registerUserDataUnit(kCalendarCacheClearAfter, lastBeforeCalendarUnit);
    session::registerUserDataUnit(40, neverReadUnit);
    session::registerUserDataUnit(41, loadedListUnit);
    // Were this position to win over 2, earlyUnit would be disposed after lateUnit and the order
    // checked in the first test would fail.
    session::registerUserDataUnit(50, earlyUnit); // a second registration is ignored
}

class UserDataResetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTracedUnits();
        m_prefs = toolkit::prefs::PreferenceStore::open(m_dir.filePath(QStringLiteral("p.json")));
        // Starting from a fresh trace also sets the build count back to 0, on which the expected
        // build numbers rest. The store pointer has to be set after this, or it would be wiped
        // again.
        g_trace = Trace{};
        g_trace.prefs = m_prefs.get();
        AuthEnvironment env;
        env.secureStore = m_store;
        env.baseUrl = [] { return QStringLiteral("http://127.0.0.1:9"); };
        env.legacyBaseUrl = QString();
        m_container.notifier(authEnvironmentProvider).set(std::move(env));
    }
    void TearDown() override
    {
        // The trace is global and outlives the fixture's store, so a later dispose callback must
        // not find a pointer to it.
        g_trace.prefs = nullptr;
        // The circuit breaker is shared by the whole process; one left open here would carry over
        // into the next test.
        api::resetRequestGates();
    }

    // Members are destroyed in reverse order: the container goes first, while the preferences its
    // units may still use exist, and the directory holding the preference file goes last.
    QTemporaryDir m_dir;
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    ts::Container m_container;
};

TEST_F(UserDataResetTest, UnitsGoInTheirOrderWithTheCalendarCacheClearedAfterTheNineteenth)
{
    // The bare key and two keys with a user suffix must all go, so the clearing has to work by
    // prefix and not only for one user. The server address is there to show that other preferences
    // stay.
    m_prefs->setString(QStringLiteral("gcal_event_cache_v1"), QStringLiteral("{}"));
    m_prefs->setString(QStringLiteral("gcal_event_cache_v1_u_a"), QStringLiteral("{}"));
    m_prefs->setString(QStringLiteral("gcal_event_cache_v1_u_b"), QStringLiteral("{}"));
    m_prefs->setString(QStringLiteral("server_url"), QStringLiteral("http://x"));
    (void)m_container.read(lateUnit);
    (void)m_container.read(earlyUnit);
    (void)m_container.read(lastBeforeCalendarUnit);

    resetUserDataUnits(m_container, *m_prefs);

    // The units were read in the order late, early, last, so this sequence can only come from the
    // registered positions.
    EXPECT_EQ(g_trace.disposed,
              (std::vector<QString>{"earlyUnit", "lastBeforeCalendarUnit", "lateUnit"}));
    // Read alongside the names above: the first two units still saw cache keys and lateUnit saw
    // none, which places the clearing between the second and the third disposal.
    EXPECT_EQ(g_trace.calendarCacheLeft, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(m_prefs->keys(), QStringList{QStringLiteral("server_url")});
    // Read again, a unit is built anew; the one never read was not created by the reset.
    EXPECT_EQ(m_container.read(earlyUnit), 4);
    // Asks whether the unit exists without reading it, since a read would build it and spoil the
    // answer.
    EXPECT_FALSE(m_container.exists(neverReadUnit));
}

TEST_F(UserDataResetTest, ALoadedListIsLetGoWhileItsRebuildWaits)
{
    // The count is global; unless it starts at 0, the first read would already take the waiting
    // path and the list would never count as loaded below.
    g_listBuilds = 0;
    // The subscription is held to the end of the test so that the unit has a listener. The flush
    // after the reset is then expected to rebuild it without a read, which is why the build count
    // is checked before the next read.
    ts::Subscription watched = m_container.listen(loadedListUnit, [](const auto *, const auto &) {});
    ASSERT_TRUE(m_container.read(loadedListUnit).isData());

    resetUserDataUnits(m_container, *m_prefs);
    m_container.flush();

    // Neither kept in memory nor shown as the last value while the next session loads.
    EXPECT_EQ(g_listBuilds, 2);
    EXPECT_TRUE(m_container.read(loadedListUnit).isLoading());
    // Loading alone would not be enough: a loading state could still carry the earlier list as its
    // last value, and with it the former user's data.
    EXPECT_FALSE(m_container.read(loadedListUnit).hasValue());
    // The promise exists only if the second build got as far as its wait, so this is checked
    // before it is used.
    ASSERT_TRUE(g_nextSession);
    g_nextSession->finish();
    EXPECT_TRUE(testing_support::waitUntil([&] { return m_container.read(loadedListUnit).isData(); }));
}

TEST_F(UserDataResetTest, GatesAndTheCoordinatorsSessionAreReset)
{
    api::CircuitBreaker::shared()->open();
    const auto coordinator = m_container.read(tokenRefreshCoordinatorProvider);
    // Only the step from this value matters, so the test makes no assumption about where the count
    // starts. Exactly one step is expected for one reset.
    const std::uint64_t generation = coordinator->sessionGeneration();

    resetUserDataUnits(m_container, *m_prefs);

    EXPECT_EQ(api::CircuitBreaker::shared()->state(), models::CircuitState::closed);
    EXPECT_TRUE(api::CircuitBreaker::shared()->allowRequest());
    EXPECT_EQ(coordinator->sessionGeneration(), generation + 1);
    // The coordinator unit itself is kept.
    EXPECT_EQ(m_container.read(tokenRefreshCoordinatorProvider), coordinator);
}

TEST_F(UserDataResetTest, TheOfflineQueueGoesOnlyToTheUserWhoseWritesItHolds)
{
    struct Case {
        const char *name;
        // Empty means that no owner key is stored at all, as opposed to a stored name that
        // differs.
        std::optional<QString> owner;
        bool queued;
        QString signingIn;
        // Whether the queue still holds something after the claim. It is false for the case with
        // nothing queued simply because there was nothing to keep.
        bool keptWrites;
    };
    const Case cases[] = {
        {"same user again", QStringLiteral("a"), true, QStringLiteral("a"), true},
        {"another user", QStringLiteral("a"), true, QStringLiteral("b"), false},
        {"writes of nobody known", std::nullopt, true, QStringLiteral("b"), false},
        {"nothing queued", QStringLiteral("a"), false, QStringLiteral("b"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one preference store, so the owner written by the claim of the previous
        // case has to go first.
        m_prefs->remove(QString::fromLatin1(kOfflineQueueOwnerKey));
        if (c.owner)
            m_prefs->setString(QString::fromLatin1(kOfflineQueueOwnerKey), *c.owner);
        core::sync::OfflineQueueService queue(*m_prefs);
        // A queue opened on these preferences starts with the writes stored there. The first case
        // keeps its write, and without this the second would begin with it.
        queue.clear();
        if (c.queued)
            (void)queue.enqueueRequest(QStringLiteral("POST"), QStringLiteral("/tasks"),
                                       Json{{"title", "x"}}, std::nullopt);

        claimOfflineQueue(queue, *m_prefs, c.signingIn);

        EXPECT_EQ(!queue.isEmpty(), c.keptWrites);
        // The owner becomes the user signing in for each case, even when nothing was queued or the
        // writes were kept, so that writes queued from now on count as theirs.
        EXPECT_EQ(m_prefs->getString(QString::fromLatin1(kOfflineQueueOwnerKey)), c.signingIn);
        // What is stored agrees: a restart sees the same queue.
        core::sync::OfflineQueueService reloaded(*m_prefs);
        EXPECT_EQ(reloaded.operations().size(), queue.operations().size());
    }
}

// ---- against the server -------------------------------------------------------------------

// A unit of the signed-in user's data: what a list unit would hold.
const ts::ComputedUnit<QString> whoseDataUnit(
    QStringLiteral("whoseDataUnit"), ts::Life::Kept, [](ts::Ref ref) {
        // The id is taken when the unit is built, and the unit is kept. After a change of user,
        // the new id can therefore appear only if the unit was built again.
        const AuthState state = ref.read(authStateProvider);
        return state.user ? state.user->id : QString();
    });

class UserChangeTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        session::registerUserDataUnit(1, whoseDataUnit);
        ServerTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it must be asked
        // for here before the server is used.
        if (HasFatalFailure())
            return;
        m_prefs = toolkit::prefs::PreferenceStore::open(m_dir.filePath(QStringLiteral("p.json")));
        // The queue is made here and handed to the container, so that a test can give the same
        // queue to a second container.
        m_queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);
        m_container.notifier(core::sync::offlineQueueServiceProvider).set(m_queue);
        AuthEnvironment env;
        env.secureStore = m_store;
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        env.legacyBaseUrl = QString();
        // The hooks have to be in the environment before it is moved into the container in the
        // next step.
        installUserDataReset(env.hooks, m_container, *m_prefs);
        m_container.notifier(authEnvironmentProvider).set(std::move(env));
        // Finishes the restore from the still empty secure store, so that no test signs in while a
        // restore is under way.
        runTask(session().restoreResult());
    }
    void TearDown() override
    {
        drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    AuthStateNotifier &session() { return m_container.notifier(authStateProvider); }
    void signIn(const Account &account)
    {
        runTask(session().setSession(account.accessToken, account.refreshToken, account.user));
    }
    void queueWrite()
    {
        (void)m_queue->enqueueRequest(QStringLiteral("POST"), QStringLiteral("/tasks"),
                                      Json{{"title", "written offline"}}, std::nullopt);
    }
    std::optional<StoredSession> stored()
    {
        // Reads back through the storage service and not from the auth state, so the tests see
        // what a restart would find.
        const SessionReadResult read = runTask(m_container.read(secureStorageServiceProvider)->readSession());
        return read.session();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::shared_ptr<core::sync::OfflineQueueService> m_queue;
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    ts::Container m_container;
};

TEST_F(UserChangeTest, SignOutAndInAsAnotherUserLeavesNothingOfTheFirst)
{
    const Account ada = registerAndLogin(server().baseUrl(), QStringLiteral("ada@example.test"));
    const Account bob = registerAndLogin(server().baseUrl(), QStringLiteral("bob@example.test"));
    signIn(ada);
    // This read also builds the unit; without it there would be no value of Ada's that could
    // wrongly survive.
    EXPECT_EQ(m_container.read(whoseDataUnit), ada.user.id);
    queueWrite();
    m_prefs->setString(QStringLiteral("gcal_event_cache_v1_") + ada.user.id, QStringLiteral("{}"));
    api::CircuitBreaker::shared()->open();

    runTask(session().logout());
    // Checked before Bob signs in, because his sign-in would clear a foreign queue as well and
    // hide a sign-out that did not.
    EXPECT_TRUE(m_queue->isEmpty());
    EXPECT_FALSE(stored().has_value());
    signIn(bob);

    EXPECT_EQ(m_container.read(whoseDataUnit), bob.user.id);
    EXPECT_TRUE(m_queue->isEmpty());
    EXPECT_EQ(api::CircuitBreaker::shared()->state(), models::CircuitState::closed);
    for (const QString &key : m_prefs->keys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("gcal_event_cache_v1"))) << key.toStdString();
    // The test does not assume that the session is already written when the sign-in returns, so it
    // waits for it before looking inside.
    ASSERT_TRUE(testing_support::waitUntil([&] { return stored().has_value(); }));
    EXPECT_EQ(stored()->user.id, bob.user.id);
    EXPECT_EQ(stored()->refreshToken, bob.refreshToken);
    // Ada's refresh token died with her sign-out.
    EXPECT_EQ(refreshStatus(server().baseUrl(), ada.refreshToken), 401);
}

TEST_F(UserChangeTest, QueueLeftByARejectedBootRefreshIsNotReplayedForTheNextUser)
{
    const Account ada = registerAndLogin(server().baseUrl(), QStringLiteral("ada@example.test"));
    const Account bob = registerAndLogin(server().baseUrl(), QStringLiteral("bob@example.test"));
    signIn(ada);
    queueWrite();
    // Ada's refresh token is revoked elsewhere and her access token has run out: the next
    // boot's refresh is rejected, which signs her out without the sign-out sequence.
    ASSERT_EQ(refreshStatus(server().baseUrl(), ada.refreshToken), 200);
    const QString expired = tokenFor(ada.user.id, 1);
    // Written straight into the secure store under the key the service uses, past the first
    // container, so that only the next restore meets these outdated tokens.
    runTask(m_store->write(m_container.read(secureStorageServiceProvider)->currentKey(),
                           toolkit::json::toQString(toolkit::json::dump(
                               sessionBlob(expired, ada.refreshToken, ada.user)))));
    // Stands for the restarted application: it shares the secure store, the preferences and the
    // queue, but none of the units built before.
    ts::Container rebooted;
    rebooted.notifier(core::sync::offlineQueueServiceProvider).set(m_queue);
    AuthEnvironment env;
    env.secureStore = m_store;
    env.baseUrl = [base = server().baseUrlText()] { return base; };
    env.legacyBaseUrl = QString();
    installUserDataReset(env.hooks, rebooted, *m_prefs);
    rebooted.notifier(authEnvironmentProvider).set(std::move(env));
    runTask(rebooted.notifier(authStateProvider).restoreResult());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return rebooted.read(authStateProvider).status == AuthStatus::unauthenticated; }));
    // The rejected refresh must leave the write in place. Were the queue already empty here, the
    // check after Bob's sign-in would prove nothing about the claim.
    ASSERT_FALSE(m_queue->isEmpty());

    runTask(rebooted.notifier(authStateProvider)
                .setSession(bob.accessToken, bob.refreshToken, bob.user));

    EXPECT_TRUE(m_queue->isEmpty());
    EXPECT_EQ(m_prefs->getString(QString::fromLatin1(kOfflineQueueOwnerKey)), bob.user.id);
}

TEST_F(UserChangeTest, SameUserSigningInAgainKeepsTheirQueuedWrites)
{
    const Account ada = registerAndLogin(server().baseUrl(), QStringLiteral("ada@example.test"));
    signIn(ada);
    queueWrite();
    const Account again = {ada.accessToken, ada.refreshToken, ada.user};

    // There is no sign-out in between, since that would empty the queue whoever came next.
    signIn(again);

    EXPECT_EQ(m_queue->operations().size(), 1);
}

} // namespace
