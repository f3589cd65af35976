/*
 * Checks how the controller decides whether an account has finished onboarding, from a flag in a
 * local preference file, the account's preferences on a real server and whether the session was
 * restored. A test signs an account in through a container, and the first read of the controller
 * gives a state at once while the comparison with the server goes on in the event loop, so later
 * results are waited for. An interceptor in the client counts, holds or refuses the preference
 * calls. The test's own reads and writes use a separate client and leave those counts alone.
 */
#include "app/features/onboarding/state/onboarding_controller.h"

#include "app/core/api/interceptor.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/log/log.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <coroutine>
#include <utility>
#include <vector>

using namespace onboarding;
using models::AuthState;
using models::AuthStatus;
using toolkit::prefs::PreferenceStore;

namespace {

// Stands in for the real sign-in state: tests switch accounts by calling set(), with no login flow
// behind it. It starts as a default AuthState until then.
class TestAuth final : public toolkit::state::Notifier<AuthState> {
public:
    void set(AuthState state) { setState(std::move(state)); }

protected:
    AuthState build() override { return {}; }
};

const toolkit::state::NotifierUnit<TestAuth> testAuthProvider(QStringLiteral("testAuthProvider"),
                                                              toolkit::state::Life::Kept);

// Counts the preference calls; can hold the answers of GETs until released.
class PreferencesProbe final : public api::Interceptor {
public:
    // Both counters run for the whole test, across all containers it makes, since the fixture has
    // one probe.
    int gets = 0;
    int puts = 0;
    // Looked at when a reply arrives, not when the request leaves. Turning it off lets later
    // replies through but does not free those already held; that takes release().
    bool holdGets = false;
    // Counts the replies held so far and does not go down on release, so tests wait for it to
    // reach 1.
    int held = 0;
    // Writes are answered as the offline queue answers one it keeps for later.
    bool queuePutsOffline = false;

    // Resumes, on the next turn of the event loop, every reply held at that moment.
    void release()
    {
        // The list is emptied before anything is resumed. A resumed coroutine may come back and be
        // held again, and adding to the vector being walked would break the loop; such a reply
        // waits for the next release() instead.
        QTimer::singleShot(0, [this] {
            for (std::coroutine_handle<> waiting : std::exchange(m_held, {}))
                waiting.resume();
        });
    }

    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        if (request.method == QLatin1String("PUT")) {
            // Counted before the refusal below, so a queued write also shows in puts although it
            // never reaches the server.
            ++puts;
            if (queuePutsOffline)
                co_return api::RequestStep::fail(api::HttpError::offlineQueued(request));
        }
        if (request.method == QLatin1String("GET"))
            ++gets;
        co_return api::RequestStep::next(request);
    }

    // The server has already answered when a reply is held here, so what is released later is the
    // answer as it was then, even if the account has changed since.
    QCoro::Task<api::ReplyStep> onResponse(api::ApiResponse response) override
    {
        if (holdGets && response.request.method == QLatin1String("GET")) {
            ++held;
            // Our own awaiter: awaiting QTimer::timeout through QCoro binds its private-signal
            // argument to null, which the undefined-behaviour sanitizer reports.
            HoldAwaiter hold{this};
            co_await hold;
        }
        co_return api::ReplyStep::next(response);
    }

private:
    // Always suspends and hands its handle to the probe; nothing but release() resumes it. The
    // pointer requires the probe to outlive the wait.
    struct HoldAwaiter {
        PreferencesProbe *owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { owner->m_held.push_back(handle); }
        void await_resume() const noexcept {}
    };

    std::vector<std::coroutine_handle<>> m_held;
};

class OnboardingControllerTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Assertions in the base SetUp return from that function only, so a server that failed to
        // start has to be noticed here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
    }

    // A container signed in as `account` (no client call is made for a base URL left empty).
    std::unique_ptr<toolkit::state::Container> container(const auth_testing::Account &account,
                                                         QString baseUrl)
    {
        auto c = std::make_unique<toolkit::state::Container>();
        api::BaseOptions options;
        options.baseUrl = baseUrl;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + account.accessToken);
        options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        // Shared, because the lambda stored in the wiring keeps the client alive after this
        // function returns.
        auto client = std::make_shared<api::HttpClient>(
            options, std::vector<std::shared_ptr<api::Interceptor>>{m_probe});
        OnboardingWiring wiring;
        // Watching makes the controller depend on the sign-in state, so a change of account
        // rebuilds it; readAuth takes the current value without that tie.
        wiring.watchAuth = [](const Ref &ref) { return ref.watch(testAuthProvider); };
        wiring.readAuth = [](const Ref &ref) { return ref.read(testAuthProvider); };
        // Reads the member when called, so a test sets m_restored before it first reads the
        // controller.
        wiring.sessionRestored = [this](const Ref &) { return m_restored; };
        wiring.client = [client](const Ref &) { return client; };
        PreferenceStore *store = m_store.get();
        // The return type is spelled out because a lambda would otherwise deduce a plain
        // PreferenceStore and try to return a copy.
        wiring.store = [store](const Ref &) -> PreferenceStore & { return *store; };
        // Account and wiring are both set before the container is handed out, so the first read of
        // the controller already sees them.
        c->notifier(testAuthProvider).set(signedIn(account));
        c->notifier(onboardingWiringProvider).set(std::move(wiring));
        return c;
    }

    static AuthState signedIn(const auth_testing::Account &account)
    {
        AuthState auth;
        auth.status = AuthStatus::authenticated;
        auth.user = account.user;
        auth.accessToken = account.accessToken;
        auth.refreshToken = account.refreshToken;
        return auth;
    }

    // The name becomes the local part of an address, so it must have no spaces. The tests use
    // different names, which keeps their accounts apart.
    auth_testing::Account account(const QString &name)
    {
        return auth_testing::registerAndLogin(server().baseUrl(), name + QStringLiteral("@example.test"));
    }

    // What the server holds for the account, read without the client under test.
    Json serverPreferences(const auth_testing::Account &who)
    {
        api::BaseOptions options;
        options.baseUrl = server().baseUrlText();
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + who.accessToken);
        // No interceptors, so this GET is neither counted nor held, even while holdGets is on.
        api::HttpClient plain(options, {});
        const api::ApiResponse reply =
            testing_support::runTask(plain.get(QStringLiteral("/users/me/preferences")));
        return reply.body();
    }

    // Sends the argument as "sidebar_config", so it can carry a true flag, one of the wrong type
    // or an unrelated entry. It too bypasses the probe, which lets a test prepare the server and
    // still expect puts to be 0.
    void putServerFlag(const auth_testing::Account &who, Json sidebarConfig)
    {
        api::BaseOptions options;
        options.baseUrl = server().baseUrlText();
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + who.accessToken);
        options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        api::HttpClient plain(options, {});
        Json body = Json::object();
        body["sidebar_config"] = std::move(sidebarConfig);
        testing_support::runTask(plain.put(QStringLiteral("/users/me/preferences"), body));
    }

    // Three answers: nullopt when nothing is stored for the account, otherwise the stored true or
    // false. Several tests depend on telling nullopt from false.
    std::optional<bool> localFlag(const auth_testing::Account &who) const
    {
        return OnboardingLocalFlag(*m_store).read(who.user.id);
    }

    // False when the wait runs out, so callers wrap it in ASSERT_TRUE. The user id is part of the
    // condition: a state settled for another account does not end the wait.
    static bool settledFor(toolkit::state::Container &c, const auth_testing::Account &who)
    {
        return testing_support::waitUntil(
            [&] { return c.read(onboardingControllerProvider).settledFor(who.user.id); });
    }

    // Declared before the store, so it is destroyed after it and the directory outlasts the store
    // that uses a file in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_store;
    std::shared_ptr<PreferencesProbe> m_probe = std::make_shared<PreferencesProbe>();
    bool m_restored = false;
};

// A port nothing listens on.
QString unreachable()
{
    return QStringLiteral("http://127.0.0.1:9");
}

} // namespace

TEST(OnboardingRules, ServerFlagCountsOnlyAnExactTrueInsideAnObject)
{
    struct Case {
        const char *name;
        Json preferences;
        bool finished;
    };
    // Everything but a JSON true inside an object counts as not finished, including the text
    // "true" and the number 1, and a wrong shape at either level must give false and not throw.
    const Case cases[] = {
        {"true", Json::parse(R"({"sidebar_config":{"onboarding_completed":true}})"), true},
        {"no sidebar_config", Json::parse(R"({"theme_mode":"dark"})"), false},
        {"missing key", Json::parse(R"({"sidebar_config":{"list_x":"y"}})"), false},
        {"null", Json::parse(R"({"sidebar_config":{"onboarding_completed":null}})"), false},
        {"false", Json::parse(R"({"sidebar_config":{"onboarding_completed":false}})"), false},
        {"text", Json::parse(R"({"sidebar_config":{"onboarding_completed":"true"}})"), false},
        {"number", Json::parse(R"({"sidebar_config":{"onboarding_completed":1}})"), false},
        {"config not an object", Json::parse(R"({"sidebar_config":"onboarding_completed"})"), false},
        {"reply not an object", Json::array(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(serverSaysCompleted(c.preferences), c.finished) << c.name;
    // Ties both directions together: the body the client sends on finishing must be one it would
    // itself read as finished.
    EXPECT_TRUE(serverSaysCompleted(completedBody()));
}

TEST(OnboardingRules, PrintedFormAndUsageEvents)
{
    EXPECT_EQ(OnboardingState{}.toString(), QStringLiteral("OnboardingState(completed: false, forUserId: null)"));
    EXPECT_EQ((OnboardingState{true, QStringLiteral("u1")}).toString(),
              QStringLiteral("OnboardingState(completed: true, forUserId: u1)"));
    EXPECT_EQ(usageEvent(QStringLiteral("onboarding_completed")),
              Json::parse(R"({"feature":"onboarding_completed"})"));
    // A property named "feature" replaces the name.
    EXPECT_EQ(usageEvent(QStringLiteral("a"), Json::parse(R"({"feature":"b","step":2})")),
              Json::parse(R"({"feature":"b","step":2})"));
    // A finished state belongs to one account and says nothing about the next one to sign in.
    EXPECT_FALSE((OnboardingState{true, QStringLiteral("u1")}).settledFor(QStringLiteral("u2")));
    // Both ids are absent here, and two absent ids must not pass as a match.
    EXPECT_FALSE(OnboardingState{}.settledFor(std::nullopt));
}

TEST_F(OnboardingControllerTest, SignedOutIsUndecidedAndAsksNothing)
{
    const auth_testing::Account who = account(QStringLiteral("out"));
    auto c = container(who, server().baseUrlText());
    // Replaces the signed-in state from container() before the controller is first read, so the
    // controller never sees the account.
    c->notifier(testAuthProvider).set(AuthState{AuthStatus::unauthenticated});
    EXPECT_EQ(c->read(onboardingControllerProvider), OnboardingState{});
    // Gives a request started by mistake a turn to reach the probe; without it the zero below
    // would prove little.
    testing_support::processEvents();
    EXPECT_EQ(m_probe->gets, 0);
}

TEST_F(OnboardingControllerTest, FirstSignInTakesTheServersAnswer)
{
    const auth_testing::Account fresh = account(QStringLiteral("fresh"));
    const auth_testing::Account done = account(QStringLiteral("done"));
    putServerFlag(done, Json::parse(R"({"onboarding_completed":true})"));
    const auth_testing::Account texty = account(QStringLiteral("texty"));
    putServerFlag(texty, Json::parse(R"({"onboarding_completed":"true"})"));

    struct Case {
        const auth_testing::Account &who;
        bool finished;
    };
    // The three accounts share one preference file, so this also shows that the flag is kept by
    // user id: "done" stores true between two accounts that store false.
    for (const Case &k : {Case{fresh, false}, Case{done, true}, Case{texty, false}}) {
        auto c = container(k.who, server().baseUrlText());
        // Undecided until the server has answered.
        EXPECT_EQ(c->read(onboardingControllerProvider), OnboardingState{});
        ASSERT_TRUE(settledFor(*c, k.who)) << k.who.user.email.toStdString();
        EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{k.finished, k.who.user.id}));
        // The server's "no" is stored as well: for the fresh account this is false, not nullopt.
        EXPECT_EQ(localFlag(k.who), k.finished);
    }
    // Taking over the server's answer must not write it back. The writes that prepared the
    // accounts went through the plain client and are not in this count.
    EXPECT_EQ(m_probe->puts, 0);
}

TEST_F(OnboardingControllerTest, ServerTurnsALocalFalseIntoTrueButNeverTheOtherWay)
{
    const auth_testing::Account who = account(QStringLiteral("mixed"));
    // With a local answer present the controller is settled on its first read, here as not
    // finished, and the server's true corrects it later.
    OnboardingLocalFlag(*m_store).markNotCompletedIfAbsent(who.user.id);
    putServerFlag(who, Json::parse(R"({"onboarding_completed":true})"));
    {
        auto c = container(who, server().baseUrlText());
        EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{false, who.user.id}));
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return c->read(onboardingControllerProvider).completed; }));
        // The correction has to reach the file too, or the next start would begin from false
        // again.
        EXPECT_EQ(localFlag(who), true);
    }

    // Local true and a server without the flag: the server is told, the value stays.
    const auth_testing::Account other = account(QStringLiteral("pushes"));
    OnboardingLocalFlag(*m_store).markCompleted(other.user.id);
    auto c = container(other, server().baseUrlText());
    EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{true, other.user.id}));
    // The probe is shared with the first container above, so a total of 1 also means that one sent
    // no write.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_probe->puts == 1; }));
    // The count goes up before the request leaves, so the server is asked until the write has
    // arrived.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return serverSaysCompleted(serverPreferences(other)); }));
    EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{true, other.user.id}));
}

TEST_F(OnboardingControllerTest, RestoredSessionOfflineIsNotSentToOnboarding)
{
    const auth_testing::Account who = account(QStringLiteral("restored"));
    m_restored = true;
    // Started before the container, since the failed comparison shows only as a log line.
    toolkit::log::Capture log;
    auto c = container(who, unreachable());
    // With no local flag, a restored session is taken as finished at once, so someone offline is
    // not sent through onboarding again.
    EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{true, who.user.id}));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return log.contains(QStringLiteral("OnboardingController: reconcile failed: ")); }));
    EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{true, who.user.id}));
    // The assumption is not stored. A stored true would count as a real finish later and be pushed
    // to the server.
    EXPECT_EQ(localFlag(who), std::nullopt);
}

TEST_F(OnboardingControllerTest, AnAccountChangeDuringTheFetchDropsTheOldAnswer)
{
    const auth_testing::Account first = account(QStringLiteral("first"));
    const auth_testing::Account second = account(QStringLiteral("second"));
    m_probe->holdGets = true;
    auto c = container(first, server().baseUrlText());
    (void)c->read(onboardingControllerProvider);
    // From here the first account's answer exists but has not been delivered, which is the moment
    // the account is changed.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_probe->held == 1; }));
    // The read that follows makes the controller take up the second account before the old reply
    // is let go.
    c->notifier(testAuthProvider).set(signedIn(second));
    (void)c->read(onboardingControllerProvider);
    // Turned off before the event loop runs again, so the second account's reply passes while the
    // first one's is still held.
    m_probe->holdGets = false;
    m_probe->release();
    ASSERT_TRUE(settledFor(*c, second));
    testing_support::processEvents();
    // Both accounts are new, so the server says "not finished" for each and the state alone could
    // not show whose answer was used. A missing flag for the first account proves that its late
    // answer was dropped.
    EXPECT_EQ(localFlag(first), std::nullopt);
    EXPECT_EQ(localFlag(second), false);
    EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{false, second.user.id}));
}

TEST_F(OnboardingControllerTest, FinishingWhileAReconciliationRunsIsNeverUndone)
{
    const auth_testing::Account who = account(QStringLiteral("quick"));
    m_probe->holdGets = true;
    auto c = container(who, server().baseUrlText());
    (void)c->read(onboardingControllerProvider);
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_probe->held == 1; }));
    // Finishing completes while the GET is still held, so it does not wait for the running
    // comparison.
    testing_support::runTask(c->notifier(onboardingControllerProvider).complete());
    EXPECT_EQ(m_probe->puts, 1);
    // The held answer said "not finished"; it arrives after the finish and must not count.
    m_probe->release();
    // The first pass lets the timer in release() resume the held reply, the second runs what that
    // reply sets off in turn.
    testing_support::processEvents();
    testing_support::processEvents();
    EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{true, who.user.id}));
    EXPECT_EQ(localFlag(who), true);
    // The late "no" must not have reached the server either, so all three places agree on
    // finished.
    EXPECT_TRUE(serverSaysCompleted(serverPreferences(who)));
}

TEST_F(OnboardingControllerTest, FinishWithTheServerUnreachableStaysFinishedLocally)
{
    const auth_testing::Account who = account(QStringLiteral("offline"));
    toolkit::log::Capture log;
    auto c = container(who, unreachable());
    (void)c->read(onboardingControllerProvider);
    // A failed send does not take back the local finish; the checks below expect both the state
    // and the file to say true.
    testing_support::runTask(c->notifier(onboardingControllerProvider).complete());
    EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{true, who.user.id}));
    EXPECT_EQ(localFlag(who), true);
    // The comparison begun by the first read fails here too, under another message, so the text is
    // matched to be sure that the finish itself tried to send.
    EXPECT_TRUE(log.contains(QStringLiteral("OnboardingController: server sync failed: ")));
}

// The finish goes out through the preference map's one write: the server merges the flag into the
// account's "sidebar_config" beside what other settings keep there, and a write the offline
// queue keeps counts as sent, not as a failure.
TEST_F(OnboardingControllerTest, FinishWritesTheFlagBesideTheOtherSidebarEntries)
{
    struct Case {
        const char *name;
        bool queued;
        bool serverFinished; // the server holds the flag afterwards
    };
    // In the queued case the probe stops the write inside the client. The server therefore lacks
    // the flag, yet the account counts as finished and no failed sync is logged.
    const Case cases[] = {
        {"sent", false, true},
        {"queued offline", true, false},
    };
    for (const Case &k : cases) {
        // The case name goes into an address, so "queued offline" becomes "queued-offline".
        const auth_testing::Account who = account(QString::fromLatin1(k.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        Json kept = Json::object();
        kept["list_task_sort_inbox"] = "alphabetical";
        // An entry unrelated to onboarding, put there first, so a finish that replaced the whole
        // "sidebar_config" would be noticed.
        putServerFlag(who, kept);
        m_probe->queuePutsOffline = k.queued;
        toolkit::log::Capture log;
        auto c = container(who, server().baseUrlText());
        // Waits for the server's "not finished" first, so the finish below does not run alongside
        // the opening comparison.
        ASSERT_TRUE(settledFor(*c, who)) << k.name;
        testing_support::runTask(c->notifier(onboardingControllerProvider).complete());
        EXPECT_EQ(c->read(onboardingControllerProvider), (OnboardingState{true, who.user.id})) << k.name;
        EXPECT_FALSE(log.contains(QStringLiteral("OnboardingController: server sync failed: "))) << k.name;
        const Json stored = serverPreferences(who);
        EXPECT_EQ(serverSaysCompleted(stored), k.serverFinished) << k.name;
        // The default of "" turns a lost entry into a failed comparison instead of an exception.
        // This must hold in the queued case too, where the server's copy was not touched.
        EXPECT_EQ(stored["sidebar_config"].value("list_task_sort_inbox", ""), "alphabetical") << k.name;
        m_probe->queuePutsOffline = false;
    }
}
