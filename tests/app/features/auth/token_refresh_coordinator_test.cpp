#include "app/features/auth/state/token_refresh_coordinator.h"
#include "auth_test_support.h"

#include "app/core/api/api_client.h"
#include "app/features/auth/state/jwt.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::time::FakeTime;

namespace {

template<typename T>
std::shared_ptr<std::optional<T>> startTask(QCoro::Task<T> task)
{
    auto out = std::make_shared<std::optional<T>>();
    auto run = [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> {
        o->emplace(co_await std::move(t));
    };
    toolkit::async::runDetached(run(std::move(task), out), QStringLiteral("[test] "));
    return out;
}

class TokenRefreshCoordinatorTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        base = server().baseUrlText();
        service = std::make_shared<SecureStorageService>(store, [this] { return base; }, QString());
        coordinator = std::make_shared<TokenRefreshCoordinator>(
            std::make_shared<api::AuthRefreshClient>(base), service);
    }

    void TearDown() override
    {
        drainDeferredDeletes();
        ServerTest::TearDown();
    }

    Account signIn(const QString &email)
    {
        return registerAndLogin(server().baseUrl(), email);
    }
    void storeSession(const Account &account)
    {
        store->values[service->currentKey()] = QString::fromStdString(
            sessionBlob(account.accessToken, account.refreshToken, account.user).dump());
    }
    std::optional<StoredSession> stored()
    {
        return runTask(service->readSession()).session();
    }
    TokenRefreshResult refresh(std::optional<QString> token, std::optional<models::User> user = {})
    {
        return runTask(coordinator->refreshOnce(std::move(token), std::move(user)));
    }

    std::optional<FakeTime> time; // outlives the client's timers
    QString base;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SecureStorageService> service;
    std::shared_ptr<TokenRefreshCoordinator> coordinator;
};

TEST_F(TokenRefreshCoordinatorTest, RefreshRotatesThePairAndStoresIt)
{
    const Account alice = signIn("alice@example.test");
    storeSession(alice);
    const TokenRefreshResult result = refresh(alice.refreshToken, alice.user);
    ASSERT_EQ(result.outcome, RefreshOutcome::refreshed);
    EXPECT_NE(result.refreshToken, alice.refreshToken);
    EXPECT_EQ(jwtSubject(result.accessToken), alice.user.id);
    EXPECT_EQ(stored(), (StoredSession{result.accessToken, result.refreshToken, alice.user}));
    EXPECT_EQ(refreshStatus(server().baseUrl(), alice.refreshToken), 401);
    EXPECT_FALSE(coordinator->refreshInFlight());
}

TEST_F(TokenRefreshCoordinatorTest, TheStoredRefreshTokenIsPresentedOverTheCallers)
{
    const Account alice = signIn("alice@example.test");
    storeSession(alice);
    EXPECT_EQ(refresh(QStringLiteral("stale-token-of-the-caller")).outcome,
              RefreshOutcome::refreshed);
}

TEST_F(TokenRefreshCoordinatorTest, ConcurrentCallersShareOneServerRefresh)
{
    const Account alice = signIn("alice@example.test");
    storeSession(alice);
    std::vector<std::shared_ptr<std::optional<TokenRefreshResult>>> pending;
    for (int i = 0; i < 20; ++i)
        pending.push_back(startTask(coordinator->refreshOnce(
            i % 2 ? alice.refreshToken : QStringLiteral("other"), alice.user)));
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(pending.begin(), pending.end(), [](const auto &p) { return p->has_value(); });
    }));
    const TokenRefreshResult first = **pending.front();
    ASSERT_EQ(first.outcome, RefreshOutcome::refreshed);
    for (const auto &p : pending) {
        EXPECT_EQ((*p)->outcome, RefreshOutcome::refreshed);
        EXPECT_EQ((*p)->refreshToken, first.refreshToken);
    }
    // A second server refresh would have revoked the pair the callers were given.
    EXPECT_EQ(refreshStatus(server().baseUrl(), first.refreshToken), 200);
}

TEST_F(TokenRefreshCoordinatorTest, ARejectedTokenIsRememberedFor300Seconds)
{
    time.emplace();
    EXPECT_EQ(refresh(std::nullopt).outcome, RefreshOutcome::rejected); // nothing to present

    EXPECT_EQ(refresh(QStringLiteral("revoked-token")).outcome, RefreshOutcome::rejected);
    // With the server gone, only the memory can still answer rejected.
    server().stop();
    time->advance(std::chrono::seconds(299));
    EXPECT_EQ(refresh(QStringLiteral("revoked-token")).outcome, RefreshOutcome::rejected);
    time->advance(std::chrono::seconds(1));
    toolkit::log::Capture log;
    const TokenRefreshResult afterMemory = refresh(QStringLiteral("revoked-token"));
    EXPECT_EQ(afterMemory.outcome, RefreshOutcome::transient);
    EXPECT_TRUE(afterMemory.accessToken.isEmpty());
    EXPECT_TRUE(log.lines().filter("[TokenRefreshCoordinator]").isEmpty());
}

TEST_F(TokenRefreshCoordinatorTest, AnUnreachableServerIsTransientAndForgetsNoRejection)
{
    time.emplace();
    EXPECT_EQ(refresh(QStringLiteral("revoked-token")).outcome, RefreshOutcome::rejected);
    server().stop();
    EXPECT_EQ(refresh(QStringLiteral("another-token")).outcome, RefreshOutcome::transient);
    EXPECT_EQ(refresh(QStringLiteral("revoked-token")).outcome, RefreshOutcome::rejected);
}

TEST_F(TokenRefreshCoordinatorTest, AFailedWriteIsRetriedAfter250And500ms)
{
    time.emplace();
    const Account alice = signIn("alice@example.test");
    storeSession(alice);
    store->failWrites = 2;
    toolkit::log::Capture log;
    const TokenRefreshResult result = refresh(alice.refreshToken);
    ASSERT_EQ(result.outcome, RefreshOutcome::refreshed);
    EXPECT_EQ(log.lines().filter("[TokenRefreshCoordinator] token persist failed: ").size(), 1);
    EXPECT_EQ(stored()->refreshToken, alice.refreshToken);

    time->advance(std::chrono::milliseconds(250));
    EXPECT_EQ(log.lines().filter("[TokenRefreshCoordinator] token persist retry failed: ").size(), 1);
    time->advance(std::chrono::milliseconds(499));
    EXPECT_EQ(stored()->refreshToken, alice.refreshToken);
    time->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(stored(), (StoredSession{result.accessToken, result.refreshToken, alice.user}));
    EXPECT_EQ(time->pendingTimers(), 0u);
}

TEST_F(TokenRefreshCoordinatorTest, ARetryStopsOnceTheSessionEnded)
{
    time.emplace();
    const Account alice = signIn("alice@example.test");
    storeSession(alice);
    store->failWrites = 1;
    ASSERT_EQ(refresh(alice.refreshToken).outcome, RefreshOutcome::refreshed);
    const int writes = store->writeCount;
    coordinator->invalidate(); // signed out
    time->advance(std::chrono::seconds(60));
    EXPECT_EQ(store->writeCount, writes);
    EXPECT_EQ(stored()->refreshToken, alice.refreshToken);
}

// A refresh started for Alice must not hand her pair to Bob, who signed in meanwhile, nor
// write it into his stored session.
TEST_F(TokenRefreshCoordinatorTest, ARefreshOfAnEndedSessionNeverLandsInTheNextOne)
{
    const Account alice = signIn("alice@example.test");
    const Account bob = signIn("bob@example.test");
    storeSession(alice);
    auto forAlice = startTask(coordinator->refreshOnce(alice.refreshToken, alice.user));
    ASSERT_TRUE(coordinator->refreshInFlight());

    // Bob signs in before Alice's reply is back.
    coordinator->invalidate();
    storeSession(bob);
    auto forBob = startTask(coordinator->refreshOnce(bob.refreshToken, bob.user));

    ASSERT_TRUE(waitUntil([&] { return forAlice->has_value() && forBob->has_value(); }));
    EXPECT_EQ((*forAlice)->outcome, RefreshOutcome::transient);
    EXPECT_TRUE((*forAlice)->accessToken.isEmpty());
    ASSERT_EQ((*forBob)->outcome, RefreshOutcome::refreshed);
    EXPECT_EQ(jwtSubject((*forBob)->accessToken), bob.user.id);
    ASSERT_TRUE(waitUntil([&] { return !coordinator->refreshInFlight(); }));
    const auto session = stored();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->user.id, bob.user.id);
    EXPECT_EQ(session->refreshToken, (*forBob)->refreshToken);
}

} // namespace
