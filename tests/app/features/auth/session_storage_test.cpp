/*
 * Drives a session storage service against an in-memory secure store and checks both the returned
 * kind and the keys left behind. The service asks a lambda for the base URL, so a test changes
 * server just by assigning baseUrl. Tests plant raw values straight in the store's map, run the
 * service's coroutines to their end with runTask, and inject failures through counters on the
 * store. The cases cover the scoped key, two older unscoped layouts, token updates and clearing.
 */
#include "app/features/auth/state/session_storage.h"
#include "auth_test_support.h"

#include "app/core/api/api_config.h"
#include "app/models/exceptions.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

const QString kServerA = QStringLiteral("https://api.example.test");
const QString kServerB = QStringLiteral("https://other.example.test:8443");

class SessionStorageTest : public ::testing::Test {
protected:
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    QString baseUrl = kServerA;
    // The lambda reads baseUrl at call time, so a later assignment changes the key in use. The
    // last argument names kServerA as the server the unscoped layouts belong to. The store and
    // baseUrl are declared first because members are initialised in declaration order.
    SecureStorageService service{store, [this] { return baseUrl; }, kServerA};
    models::User alice = sampleUser("alice");

    // Follows baseUrl: after a switch to kServerB, holds(key()) asks about that server's entry.
    QString key() const { return service.currentKey(); }
    void putJson(const QString &k, const Json &value) { store->values[k] = QString::fromStdString(value.dump()); }
    void put(const QString &k, const QString &value) { store->values[k] = value; }
    bool holds(const QString &k) const { return store->values.count(k) > 0; }
};

TEST_F(SessionStorageTest, KeyIsScopedByTheNormalisedServer)
{
    EXPECT_EQ(key(), QStringLiteral("auth_data_v1@") + api::serverScopeKey(kServerA));
    // The prefix has 13 characters and the scope key 32, so a full key has 45.
    EXPECT_EQ(key().size(), QStringLiteral("auth_data_v1@").size() + 32);
    // Upper-case scheme and host, the default HTTPS port and a trailing slash still name the same
    // server. A different key here would hide a saved session after a mere respelling of the URL.
    baseUrl = QStringLiteral("HTTPS://API.example.test:443/");
    EXPECT_EQ(key(), QStringLiteral("auth_data_v1@") + api::serverScopeKey(kServerA));
}

TEST_F(SessionStorageTest, SaveAndReadBackAndNothingStoredReadsNone)
{
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::none);
    // Looking into an empty store must not create an entry.
    EXPECT_EQ(store->writeCount, 0);
    runTask(service.saveSession("a1", "r1", alice));
    const SessionReadResult read = runTask(service.readSession());
    ASSERT_TRUE(read.isFound());
    EXPECT_EQ(*read.session(), (StoredSession{"a1", "r1", alice}));
}

TEST_F(SessionStorageTest, AnotherServerHasItsOwnSession)
{
    runTask(service.saveSession("a1", "r1", alice));
    baseUrl = kServerB;
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::none);
    baseUrl = kServerA + QStringLiteral("/");
    EXPECT_TRUE(runTask(service.readSession()).isFound());
}

TEST_F(SessionStorageTest, CorruptBlobsAreDeletedWithEveryOlderLayout)
{
    struct Case {
        const char *name;
        QString blob;
    };
    // The blobs fail at successive stages: parsing, the top-level type, a required field, and the
    // conversion of the user.
    const Case cases[] = {
        {"not JSON", QStringLiteral("{oops")},
        {"not an object", QStringLiteral("[1]")},
        {"no refresh_token", QString::fromStdString(
                                 Json{{"access_token", "a"}, {"user", models::toJson(alice)}}.dump())},
        {"user not a User", QString::fromStdString(
                                Json{{"access_token", "a"}, {"refresh_token", "r"}, {"user", {{"id", 1}}}}.dump())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the count of one corrupt line below belongs to this
        // blob alone.
        toolkit::log::Capture log;
        store->values.clear();
        put(key(), c.blob);
        // Leftovers of both older layouts sit beside the corrupt entry. If they stayed, the next
        // read would find no current key and fall back to them. The entry of kServerB must
        // survive, as it belongs to another session.
        put("auth_data_v1", "x");
        put("access_token", "x");
        put(QStringLiteral("auth_data_v1@") + api::serverScopeKey(kServerB), "kept");
        EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::corrupt);
        EXPECT_FALSE(holds(key()));
        EXPECT_FALSE(holds("auth_data_v1"));
        EXPECT_FALSE(holds("access_token"));
        EXPECT_TRUE(holds(QStringLiteral("auth_data_v1@") + api::serverScopeKey(kServerB)));
        EXPECT_EQ(log.lines().filter("[SecureStorage] corrupt auth blob, clearing: ").size(), 1);
    }
}

TEST_F(SessionStorageTest, LogLinesNeverCarryTheStoredTokens)
{
    toolkit::log::Capture log;
    // The text breaks off after the trailing comma, so parsing fails while both tokens are in the
    // input. A log line quoting that input would give them away.
    put(key(), QStringLiteral(R"({"access_token":"SECRET-ACCESS","refresh_token":"SECRET-REFRESH",)"));
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::corrupt);
    // Without a line in the log the loop below would pass without checking anything.
    ASSERT_FALSE(log.lines().isEmpty());
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QLatin1String("SECRET"))) << line.toStdString();
}

TEST_F(SessionStorageTest, AStorageFailureIsUnreadableAndDeletesNothing)
{
    runTask(service.saveSession("a1", "r1", alice));
    // Fails just one read. The entry is intact, so the second read finds it; treating the failure
    // as corruption would have signed the user out.
    store->failReads = 1;
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::unreadable);
    EXPECT_TRUE(holds(key()));
    EXPECT_TRUE(runTask(service.readSession()).isFound());
}

TEST_F(SessionStorageTest, LegacyBlobIsMigratedToTheCurrentKey)
{
    putJson("auth_data_v1", sessionBlob("a0", "r0", alice));
    const SessionReadResult read = runTask(service.readSession());
    ASSERT_TRUE(read.isFound());
    EXPECT_EQ(read.session()->refreshToken, QStringLiteral("r0"));
    EXPECT_FALSE(holds("auth_data_v1"));
    // Compared as parsed JSON, so the order of the fields and the spacing do not matter.
    EXPECT_EQ(toolkit::json::tryParse(store->values[key()].toUtf8()), sessionBlob("a0", "r0", alice));
}

TEST_F(SessionStorageTest, OldestLayoutIsMigratedOrDeletedWhenIncomplete)
{
    const QString userJson = QString::fromStdString(models::toJson(alice).dump());
    // The oldest layout spreads one session over three keys, and all three are needed to build it.
    put("access_token", "a0");
    put("refresh_token", "r0");
    put("user_json", userJson);
    const SessionReadResult read = runTask(service.readSession());
    ASSERT_TRUE(read.isFound());
    EXPECT_EQ(*read.session(), (StoredSession{"a0", "r0", alice}));
    EXPECT_TRUE(holds(key()));
    EXPECT_FALSE(holds("access_token") || holds("refresh_token") || holds("user_json"));

    store->values.clear();
    put("access_token", "a0");
    put("refresh_token", "r0");
    // Two of the three keys count as corrupt, not as none, and the leftover tokens are removed.
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::corrupt);
    EXPECT_TRUE(store->values.empty());

    toolkit::log::Capture log;
    put("access_token", "a0");
    put("refresh_token", "r0");
    put("user_json", "not json");
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::corrupt);
    EXPECT_TRUE(store->values.empty());
    EXPECT_EQ(log.lines().filter("[SecureStorage] corrupt legacy user_json, clearing: ").size(), 1);
}

// The unscoped layouts came from the built-in server; another server must never receive them.
TEST_F(SessionStorageTest, LegacySessionIsNotHandedToAnotherServer)
{
    putJson("auth_data_v1", sessionBlob("a0", "r0", alice));
    baseUrl = kServerB;
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::none);
    EXPECT_FALSE(holds(key()));
    // The entry is left in place for its own server, which migrates it once baseUrl points back to
    // kServerA.
    EXPECT_TRUE(holds("auth_data_v1"));
    baseUrl = kServerA;
    EXPECT_TRUE(runTask(service.readSession()).isFound());
}

TEST_F(SessionStorageTest, UpdateTokensByWhatIsStored)
{
    // A user other than the stored one, so the user read back tells which source was taken.
    const models::User bob = sampleUser("bob");
    // Found: the stored user is kept even with another fallback user.
    runTask(service.saveSession("a1", "r1", alice));
    EXPECT_EQ(runTask(service.updateTokens("a2", bob, "r2")), TokenPersistOutcome::patched);
    EXPECT_EQ(*runTask(service.readSession()).session(), (StoredSession{"a2", "r2", alice}));

    // Nothing stored: declined, nothing written.
    store->values.clear();
    // Taken after the earlier saves, so the comparison covers just the declined call.
    const int writes = store->writeCount;
    EXPECT_EQ(runTask(service.updateTokens("a3", bob, "r3")), TokenPersistOutcome::declinedNoSession);
    EXPECT_EQ(store->writeCount, writes);

    // Corrupt: rebuilt with the fallback user, or refused without one (the blob is gone).
    put(key(), "{oops");
    EXPECT_EQ(runTask(service.updateTokens("a4", bob, "r4")),
              TokenPersistOutcome::rebuiltAfterCorruption);
    EXPECT_EQ(runTask(service.readSession()).session()->user, bob);
    put(key(), "{oops");
    try {
        runTask(service.updateTokens("a5", std::nullopt, "r5"));
        ADD_FAILURE() << "expected TokenPersistException";
    } catch (const models::TokenPersistException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("auth blob corrupt and no fallback user supplied"));
    }
    // The blob is deleted before the exception leaves, so a failed rebuild does not keep the
    // corrupt entry.
    EXPECT_FALSE(holds(key()));

    // Session over: declined, nothing written.
    runTask(service.saveSession("a1", "r1", alice));
    // The predicate answers that the session is over. The update then leaves the stored entry
    // alone, so r1 is still there and not r6.
    EXPECT_EQ(runTask(service.updateTokens("a6", bob, "r6", [] { return false; })),
              TokenPersistOutcome::declinedStaleSession);
    const SessionReadResult after = runTask(service.readSession());
    ASSERT_TRUE(after.isFound()) << after.kindName().toStdString();
    EXPECT_EQ(after.session()->refreshToken, QStringLiteral("r1"));
}

TEST_F(SessionStorageTest, UpdateTokensRetriesAnUnreadableStoreOnceAfter250ms)
{
    // Must exist before updateTokens starts its wait, so that the 250 ms pass by advance() and not
    // by the real clock.
    toolkit::time::FakeTime time;
    runTask(service.saveSession("a1", "r1", alice));
    const models::User bob = sampleUser("bob");

    struct Case {
        const char *name;
        int failingReads;
        std::optional<models::User> fallback;
        std::optional<TokenPersistOutcome> outcome; // none: throws
        QString storedUser;
    };
    // With one failing read the retry succeeds and alice is kept. With two, the retry fails as
    // well and the result depends on the fallback: bob is written, or without one the call throws.
    const Case cases[] = {
        {"second read finds it", 1, bob, TokenPersistOutcome::patched, "alice"},
        {"still unreadable, fallback user", 2, bob, TokenPersistOutcome::rewroteFromFallback, "bob"},
        {"still unreadable, no fallback", 2, std::nullopt, std::nullopt, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts alice back, since the case before may have left bob in the store.
        runTask(service.saveSession("a1", "r1", alice));
        store->failReads = c.failingReads;
        bool done = false;
        std::optional<TokenPersistOutcome> outcome;
        // A named lambda, because its coroutine uses the captures through the lambda object, which
        // has to live until the task ends.
        auto run = [&]() -> QCoro::Task<> {
            try {
                outcome = co_await service.updateTokens("a2", c.fallback, "r2");
            } catch (const models::TokenPersistException &e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("auth blob unreadable after retry and no fallback user supplied"));
            }
            done = true;
        };
        // A QCoro task starts at once, so the first read has failed and the wait is running before
        // time moves. At 249 ms nothing may have finished; one more millisecond reaches 250.
        auto task = run();
        time.advance(std::chrono::milliseconds(249));
        EXPECT_FALSE(done);
        time.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(waitUntil([&] { return done; }));
        // In the throwing case both sides are empty.
        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome) {
            EXPECT_EQ(runTask(service.readSession()).session()->user.id, c.storedUser);
        }
    }
}

TEST_F(SessionStorageTest, AFailedWriteIsATokenPersistExceptionWithItsCause)
{
    runTask(service.saveSession("a1", "r1", alice));
    // Set after the save, so the write that is refused is the one made by updateTokens.
    store->failWrites = 1;
    try {
        runTask(service.updateTokens("a2", alice, "r2"));
        ADD_FAILURE() << "expected TokenPersistException";
    } catch (const models::TokenPersistException &e) {
        // The text in brackets is the store's own error, kept as the cause.
        EXPECT_EQ(e.toString(),
                  QStringLiteral("TokenPersistException: auth blob write failed (keyring refused the write)"));
    }
}

TEST_F(SessionStorageTest, ClearKeepsOtherServersSessions)
{
    runTask(service.saveSession("a1", "r1", alice));
    baseUrl = kServerB;
    runTask(service.saveSession("b1", "rb", alice));
    // An unscoped leftover. The clear removes it even though kServerB, not the legacy server, is
    // selected.
    put("user_json", "x");
    runTask(service.clear());
    EXPECT_EQ(runTask(service.readSession()).kind(), SessionReadResult::Kind::none);
    EXPECT_FALSE(holds("user_json"));
    baseUrl = kServerA;
    EXPECT_TRUE(runTask(service.readSession()).isFound());
}

} // namespace
