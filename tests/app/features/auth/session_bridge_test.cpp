// A secondary window's container borrows the main window's session over the bridge channel;
// both containers run here on the one thread, as two windows of one process do.

#include "app/features/auth/state/session_bridge.h"

#include "app/features/auth/state/auth_repository.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "auth_test_support.h"

#include "app/core/api/circuit_breaker.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;
namespace engine = toolkit::engine;
namespace ts = toolkit::state;

namespace {

// ---- the secondary side's reading of replies ------------------------------------------

// A stand-in main window that answers every call with one fixed reply (or an error).
class FixedAnswer {
public:
    explicit FixedAnswer(engine::BinaryMessenger *messenger)
        : m_channel(messenger, QString::fromLatin1(kAuthBridgeChannel))
    {
        m_channel.setMethodCallHandler([this](const engine::MethodCall &call,
                                              engine::MethodResult result) {
            calls.push_back(call.method);
            if (fails)
                result.error(QStringLiteral("boom"), QStringLiteral("main window failed"));
            else
                result.success(reply);
        });
    }
    engine::EncodableValue reply;
    bool fails = false;
    std::vector<QString> calls;

private:
    engine::MethodChannel m_channel;
};

engine::EncodableValue refreshReply(engine::EncodableValue outcome, engine::EncodableValue access,
                                    engine::EncodableValue refresh)
{
    engine::EncodableMap map;
    if (!outcome.isNull())
        map[engine::EncodableValue("outcome")] = outcome;
    map[engine::EncodableValue("access_token")] = access;
    map[engine::EncodableValue("refresh_token")] = refresh;
    return engine::EncodableValue(map);
}

TEST(AuthBridgeReplies, RefreshRepliesAreReadByOutcomeNameAndAnythingElseIsTransient)
{
    struct Case {
        const char *name;
        engine::EncodableValue reply;
        bool fails;
        RefreshOutcome expected;
        QString access;
    };
    const Case cases[] = {
        {"refreshed", refreshReply("refreshed", "a2", "r2"), false, RefreshOutcome::refreshed,
         QStringLiteral("a2")},
        {"rejected", refreshReply("rejected", {}, {}), false, RefreshOutcome::rejected, {}},
        {"transient", refreshReply("transient", {}, {}), false, RefreshOutcome::transient, {}},
        {"no outcome", refreshReply({}, "a2", "r2"), false, RefreshOutcome::transient, {}},
        {"empty outcome", refreshReply("", "a2", "r2"), false, RefreshOutcome::transient, {}},
        {"unknown outcome", refreshReply("RefreshOutcome.refreshed", "a2", "r2"), false,
         RefreshOutcome::transient, {}},
        {"refreshed without its pair", refreshReply("refreshed", {}, "r2"), false,
         RefreshOutcome::transient, {}},
        {"not a map", engine::EncodableValue("refreshed"), false, RefreshOutcome::transient, {}},
        {"the main window failed", {}, true, RefreshOutcome::transient, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine::BinaryMessenger messenger;
        FixedAnswer main(&messenger);
        main.reply = c.reply;
        main.fails = c.fails;
        const AuthBridge bridge(&messenger);

        const TokenRefreshResult result = runTask(bridge.refreshSession());

        EXPECT_EQ(result.outcome, c.expected);
        EXPECT_EQ(result.accessToken, c.access);
        EXPECT_EQ(main.calls, std::vector<QString>{QStringLiteral("refresh_session")});
    }
}

TEST(AuthBridgeReplies, SessionRepliesGiveFoundNoneOrUnreadable)
{
    const QString blob = toolkit::json::toQString(
        toolkit::json::dump(sessionBlob(QStringLiteral("a1"), QStringLiteral("r1"),
                                        sampleUser(QStringLiteral("u1")))));
    struct Case {
        const char *name;
        engine::EncodableValue reply;
        bool fails;
        SessionReadResult::Kind expected;
    };
    const Case cases[] = {
        {"a session", engine::EncodableValue(blob), false, SessionReadResult::Kind::found},
        {"none", {}, false, SessionReadResult::Kind::none},
        {"not JSON", engine::EncodableValue("{oops"), false, SessionReadResult::Kind::unreadable},
        {"a blob without user", engine::EncodableValue(R"({"access_token":"a","refresh_token":"r"})"),
         false, SessionReadResult::Kind::unreadable},
        {"not a text", engine::EncodableValue(42), false, SessionReadResult::Kind::unreadable},
        {"the main window failed", {}, true, SessionReadResult::Kind::unreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine::BinaryMessenger messenger;
        FixedAnswer main(&messenger);
        main.reply = c.reply;
        main.fails = c.fails;
        toolkit::log::Capture log;

        const SessionReadResult result = runTask(AuthBridge(&messenger).getSession());

        EXPECT_EQ(result.kind(), c.expected);
        EXPECT_EQ(log.contains(QStringLiteral("[AuthBridge] get_session failed: ")),
                  c.expected == SessionReadResult::Kind::unreadable);
        if (result.isFound()) {
            EXPECT_EQ(*result.session(),
                      (StoredSession{QStringLiteral("a1"), QStringLiteral("r1"),
                                     sampleUser(QStringLiteral("u1"))}));
        }
    }
}

TEST(AuthBridgeReplies, NoMainWindowMeansUnreadableAndTransient)
{
    engine::BinaryMessenger messenger;
    const AuthBridge bridge(&messenger);
    toolkit::log::Capture log;

    EXPECT_EQ(runTask(bridge.getSession()).kind(), SessionReadResult::Kind::unreadable);
    EXPECT_EQ(runTask(bridge.refreshSession()).outcome, RefreshOutcome::transient);
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthBridge] refresh_session failed: ")));
}

TEST(AuthBridgeReplies, SecondaryStorageWritesNothing)
{
    engine::BinaryMessenger messenger;
    FixedAnswer main(&messenger);
    BridgeSessionStorage storage(std::make_shared<const AuthBridge>(&messenger));
    toolkit::log::Capture log;

    runTask(storage.saveSession(QStringLiteral("a"), QStringLiteral("r"),
                                sampleUser(QStringLiteral("u1"))));
    runTask(storage.clear());
    const TokenPersistOutcome outcome = runTask(
        storage.updateTokens(QStringLiteral("a"), std::nullopt, QStringLiteral("r"), {}));

    EXPECT_EQ(outcome, TokenPersistOutcome::declinedNoSession);
    EXPECT_TRUE(main.calls.empty());
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthBridge] saveAuthData ignored in secondary window")));
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthBridge] clearAuthData ignored in secondary window")));
}

// ---- two windows against the server --------------------------------------------------------

class SessionBridgeTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        api::resetRequestGates();
        m_base = server().baseUrlText();
    }
    void TearDown() override
    {
        m_primary.reset();
        drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    void setUpMain()
    {
        AuthEnvironment env;
        env.secureStore = m_mainStore;
        env.baseUrl = [base = m_base] { return base; };
        env.legacyBaseUrl = QString();
        m_main.notifier(authEnvironmentProvider).set(std::move(env));
        useSessionApiClient(m_main);
        m_primary = installPrimaryAuthBridge(&m_messenger, m_main);
    }
    void setUpSecondary()
    {
        AuthEnvironment env;
        env.secureStore = m_secondaryStore;
        env.baseUrl = [base = m_base] { return base; };
        env.legacyBaseUrl = QString();
        useAuthBridge(env, &m_messenger);
        m_secondary.notifier(authEnvironmentProvider).set(std::move(env));
        useSessionApiClient(m_secondary);
    }
    void storeMainSession(const QString &access, const QString &refresh, const models::User &user)
    {
        m_mainStore->values[m_main.read(secureStorageServiceProvider)->currentKey()] =
            toolkit::json::toQString(toolkit::json::dump(sessionBlob(access, refresh, user)));
    }
    std::optional<StoredSession> mainStored()
    {
        return runTask(m_main.read(secureStorageServiceProvider)->readSession()).session();
    }
    AuthState mainState() { return m_main.read(authStateProvider); }
    AuthState secondaryState() { return m_secondary.read(authStateProvider); }
    Account account(const char *email)
    {
        return registerAndLogin(server().baseUrl(), QString::fromLatin1(email));
    }

    // An access token the server refuses though it looks unexpired to the client.
    static QString refusedCopy(const QString &accessToken)
    {
        return accessToken.section(QLatin1Char('.'), 0, 1) + QStringLiteral(".aW52YWxpZA");
    }

    QString m_base;
    engine::BinaryMessenger m_messenger;
    std::shared_ptr<MemorySecureStore> m_mainStore = std::make_shared<MemorySecureStore>();
    std::shared_ptr<MemorySecureStore> m_secondaryStore = std::make_shared<MemorySecureStore>();
    ts::Container m_main;
    ts::Container m_secondary;
    std::unique_ptr<AuthBridgePrimary> m_primary;
};

TEST_F(SessionBridgeTest, SecondaryWaitsForTheMainRestoreAndBorrowsItsSession)
{
    const Account ada = account("ada@example.test");
    setUpMain();
    storeMainSession(ada.accessToken, ada.refreshToken, ada.user);
    setUpSecondary();
    // The main window's authentication state has not been read yet: its restore starts when
    // the secondary window asks, and the answer waits for it.
    ASSERT_FALSE(m_main.exists(authStateProvider));

    runTask(m_secondary.notifier(authStateProvider).restoreResult());

    EXPECT_TRUE(isSignedIn(secondaryState()));
    EXPECT_EQ(secondaryState().accessToken, ada.accessToken);
    EXPECT_EQ(secondaryState().refreshToken, ada.refreshToken);
    EXPECT_EQ(secondaryState().user, ada.user);
    EXPECT_TRUE(isSignedIn(mainState()));
    EXPECT_TRUE(m_secondaryStore->values.empty());
    // The borrowed session works at the server.
    const models::User me = runTask(m_secondary.read(userRepositoryProvider)->fetchCurrentUser());
    EXPECT_EQ(me.id, ada.user.id);
}

TEST_F(SessionBridgeTest, SignedOutMainWindowLeavesTheSecondarySignedOut)
{
    setUpMain();
    runTask(m_main.notifier(authStateProvider).restoreResult());
    setUpSecondary();

    runTask(m_secondary.notifier(authStateProvider).restoreResult());

    EXPECT_EQ(secondaryState().status, AuthStatus::unauthenticated);
}

TEST_F(SessionBridgeTest, UnknownMethodFailsWithItsName)
{
    setUpMain();
    const engine::MethodChannel channel(&m_messenger, QString::fromLatin1(kAuthBridgeChannel));
    QString message;
    try {
        (void)runTask(channel.invokeMethod(QStringLiteral("sign_out")));
    } catch (const engine::MethodCallException &e) {
        message = e.message();
    }
    EXPECT_EQ(message, QStringLiteral("auth bridge: sign_out"));
}

TEST_F(SessionBridgeTest, RefreshThroughTheBridgeUpdatesBothWindowsAndLogoutRevokesTheNewToken)
{
    const Account ada = account("ada@example.test");
    setUpMain();
    // The access token is already refused at the server, so the secondary window's first
    // request needs a refresh.
    storeMainSession(refusedCopy(ada.accessToken), ada.refreshToken, ada.user);
    runTask(m_main.notifier(authStateProvider).restoreResult());
    setUpSecondary();
    runTask(m_secondary.notifier(authStateProvider).restoreResult());
    ASSERT_TRUE(isSignedIn(secondaryState()));
    const int secondaryWrites = m_secondaryStore->writeCount;

    const models::User me = runTask(m_secondary.read(userRepositoryProvider)->fetchCurrentUser());

    EXPECT_EQ(me.id, ada.user.id);
    const QString rotated = *secondaryState().refreshToken;
    EXPECT_NE(rotated, ada.refreshToken);
    ASSERT_TRUE(waitUntil([&] { return mainState().refreshToken == rotated; }));
    EXPECT_EQ(mainState().accessToken, secondaryState().accessToken);
    ASSERT_TRUE(waitUntil([&] { return mainStored() && mainStored()->refreshToken == rotated; }));
    EXPECT_EQ(m_secondaryStore->writeCount, secondaryWrites);
    EXPECT_TRUE(m_secondaryStore->values.empty());

    // The main window signs out: the token it revokes is the live one.
    runTask(m_main.notifier(authStateProvider).logout());
    EXPECT_EQ(refreshStatus(server().baseUrl(), rotated), 401);
}

TEST_F(SessionBridgeTest, RejectedRefreshSignsOnlyTheSecondaryOutLocally)
{
    const Account ada = account("ada@example.test");
    setUpMain();
    storeMainSession(refusedCopy(ada.accessToken), ada.refreshToken, ada.user);
    runTask(m_main.notifier(authStateProvider).restoreResult());
    setUpSecondary();
    runTask(m_secondary.notifier(authStateProvider).restoreResult());
    // The refresh token dies at the server (another device used it).
    ASSERT_EQ(refreshStatus(server().baseUrl(), ada.refreshToken), 200);
    toolkit::log::Capture log;

    EXPECT_ANY_THROW(runTask(m_secondary.read(userRepositoryProvider)->fetchCurrentUser()));

    EXPECT_TRUE(waitUntil([&] { return secondaryState().status == AuthStatus::unauthenticated; }));
    EXPECT_TRUE(waitUntil(
        [&] { return log.contains(QStringLiteral("clearAuthData ignored in secondary window")); }));
    // The main window keeps its stored session until it meets the rejection itself.
    EXPECT_TRUE(mainStored().has_value());
}

} // namespace
