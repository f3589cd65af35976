// Recent searches per signed-in user: the list rules, the move of the old shared list, another
// user signing in, and the three store failures, each only logged.
#include "app/features/auth/state/auth_state.h"
#include "app/features/search/state/recent_searches.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace auth_testing;
using search::recentSearchesProvider;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::prefs::PreferenceStore;

// The one moment every test runs at: the fixture freezes its clock here and token expiry is
// counted from it, so no result depends on the real date.
const toolkit::time::Timestamp kNow = toolkit::time::Timestamp::utc(2026, 6, 1, 12);

class RecentSearchesTest : public ::testing::Test {
protected:
    // The environment and the store override go in before the auth state is first used, and the
    // restore finishes before the list is listened to, so each test starts from a settled,
    // signed-out session.
    void SetUp() override
    {
        m_prefs = std::make_unique<PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
        auth::AuthEnvironment env;
        env.secureStore = m_store;
        // Nothing listens there: the session never needs the network here.
        env.baseUrl = [] { return QStringLiteral("http://127.0.0.1:9"); };
        env.legacyBaseUrl = QString();
        // The unreachable co_return makes this lambda a coroutine, so the throw ends up in the
        // returned task and not at the call.
        env.hooks.fetchCurrentUser = []() -> QCoro::Task<models::User> {
            throw std::runtime_error("offline");
            co_return models::User();
        };
        m_container.notifier(auth::authEnvironmentProvider).set(std::move(env));
        // The container gets a bare pointer; the fixture keeps ownership.
        m_container.overrideValue(search::recentSearchesStoreProvider, m_prefs.get());
        runTask(m_container.notifier(auth::authStateProvider).restoreResult());
        m_watch = m_container.listen(recentSearchesProvider, [](const auto *, const auto &) {});
    }
    // Runs while the members still exist, because a destructor's body comes before their
    // destruction.
    ~RecentSearchesTest() override { drainDeferredDeletes(); }

    void signIn(const QString &userId)
    {
        // Microseconds become whole seconds plus one hour: 1780315200 becomes 1780318800, so the
        // token is still valid on the frozen clock.
        const std::int64_t expires = kNow.microsecondsSinceEpoch() / 1'000'000 + 3600;
        runTask(m_container.notifier(auth::authStateProvider)
                    .setSession(tokenFor(userId, expires), QStringLiteral("refresh"), sampleUser(userId)));
        // The flush comes before the event turn so that the load for the new user has run by the
        // time signIn returns. Tests can then read the list straight away.
        m_container.flush();
        QCoreApplication::processEvents(); // the load runs on the next turn
    }
    QStringList recent() { return m_container.read(recentSearchesProvider); }
    search::RecentSearchesNotifier &notifier() { return m_container.notifier(recentSearchesProvider); }
    // Reads the file store directly, past the notifier, so a test can tell what was persisted from
    // what is only in memory.
    std::optional<QStringList> stored(const QString &key) { return m_prefs->getStringList(key); }

    // Members are destroyed in reverse order: the subscription goes first, then the container,
    // then the stores it points to, and the fake clock last. Keep this order when adding one.
    std::optional<toolkit::time::FakeTime> m_time{std::in_place, kNow};
    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    toolkit::state::Container m_container;
    toolkit::state::Subscription m_watch;
};

TEST_F(RecentSearchesTest, KeepsSixTrimmedQueriesNewestFirstWithoutCaseTwins)
{
    signIn(QStringLiteral("ann"));
    notifier().add(QStringLiteral("  budget "));
    notifier().add(QStringLiteral("notes"));
    // A query of spaces trims to nothing and is dropped, leaving the two real ones.
    notifier().add(QStringLiteral("   "));
    EXPECT_EQ(recent(), (QStringList{"notes", "budget"}));
    // A case twin replaces the older entry, moves to the front and keeps the new spelling.
    notifier().add(QStringLiteral("BUDGET"));
    EXPECT_EQ(recent(), (QStringList{"BUDGET", "notes"}));
    // Five more on top of BUDGET and notes would make seven, so the oldest, notes, falls off.
    for (const char *query : {"a", "b", "c", "d", "e"})
        notifier().add(QString::fromLatin1(query));
    EXPECT_EQ(recent(), (QStringList{"e", "d", "c", "b", "a", "BUDGET"}));
    EXPECT_EQ(stored(QStringLiteral("search_recent_queries_ann")), recent());
    notifier().clear();
    EXPECT_EQ(recent(), QStringList());
    // Clearing removes the key itself; it does not leave an empty list behind.
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("search_recent_queries_ann")));
}

TEST_F(RecentSearchesTest, TheSharedListGoesToTheFirstUserOnly)
{
    // Must be written before the sign-in, because the load is what moves it.
    m_prefs->setStringList(QStringLiteral("search_recent_queries"), {"old", "older"});
    signIn(QStringLiteral("ann"));
    EXPECT_EQ(recent(), (QStringList{"old", "older"}));
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("search_recent_queries")));
    EXPECT_EQ(stored(QStringLiteral("search_recent_queries_ann")), (QStringList{"old", "older"}));

    // Another user signing in never sees the first one's queries.
    notifier().add(QStringLiteral("ann's"));
    // Signs in over ann's session without a sign-out. The shared key is already gone, so bob
    // starts empty.
    signIn(QStringLiteral("bob"));
    EXPECT_EQ(recent(), QStringList());
    notifier().add(QStringLiteral("bob's"));
    signIn(QStringLiteral("ann"));
    EXPECT_EQ(recent(), (QStringList{"ann's", "old", "older"}));
}

TEST_F(RecentSearchesTest, TheUsersOwnListWinsOverTheSharedOne)
{
    // With both lists present they are not merged: ann keeps her own, and the shared one is still
    // deleted, so no later user picks it up.
    m_prefs->setStringList(QStringLiteral("search_recent_queries_ann"), {"mine"});
    m_prefs->setStringList(QStringLiteral("search_recent_queries"), {"shared"});
    signIn(QStringLiteral("ann"));
    EXPECT_EQ(recent(), QStringList{"mine"});
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("search_recent_queries")));
}

TEST_F(RecentSearchesTest, SignedOutTheListLivesInMemoryOnly)
{
    EXPECT_EQ(recent(), QStringList());
    notifier().add(QStringLiteral("loose"));
    EXPECT_EQ(recent(), QStringList{"loose"});
    // Checks that no key at all was written, neither a shared nor a per-user one.
    EXPECT_TRUE(m_prefs->keys().isEmpty());
}

TEST_F(RecentSearchesTest, StoreFailuresAreLoggedAndTheListStaysUsable)
{
    // Capturing starts before the second container exists, so the load failure cannot be missed.
    toolkit::log::Capture log;
    toolkit::state::Container broken;
    // A null store makes load, save and clear fail in turn.
    broken.overrideValue(search::recentSearchesStoreProvider, static_cast<PreferenceStore *>(nullptr));
    auth::AuthEnvironment env;
    env.secureStore = m_store;
    env.baseUrl = [] { return QStringLiteral("http://127.0.0.1:9"); };
    env.legacyBaseUrl = QString();
    broken.notifier(auth::authEnvironmentProvider).set(std::move(env));
    runTask(broken.notifier(auth::authStateProvider).restoreResult());
    const toolkit::state::Subscription watch = broken.listen(recentSearchesProvider, [](const auto *, const auto &) {});
    const std::int64_t expires = kNow.microsecondsSinceEpoch() / 1'000'000 + 3600;
    runTask(broken.notifier(auth::authStateProvider)
                .setSession(tokenFor(QStringLiteral("cy"), expires), QStringLiteral("r"), sampleUser(QStringLiteral("cy"))));
    broken.flush();
    // The load fails on a later turn, so this waits for it; adding earlier would mix the two
    // failures.
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("[RecentSearches] Failed to load from storage: ")); }));
    // The failed save is logged within the call itself, and the query still enters the list in
    // memory.
    broken.notifier(recentSearchesProvider).add(QStringLiteral("kept"));
    EXPECT_TRUE(log.contains(QStringLiteral("[RecentSearches] Failed to persist search: ")));
    EXPECT_EQ(broken.read(recentSearchesProvider), QStringList{"kept"});
    broken.notifier(recentSearchesProvider).clear();
    EXPECT_TRUE(log.contains(QStringLiteral("[RecentSearches] Failed to clear preferences: ")));
    EXPECT_EQ(broken.read(recentSearchesProvider), QStringList());
}

} // namespace
