// Sign-in with Google end to end: the real controller, the shared client and a real server whose
// stand-in plays Google's consent page. The "browser" is the test: it records the address the
// controller opens, visits it and hands the callback link back as the launch-link service would.

#include "app/features/auth/state/google_sign_in.h"

#include "app/core/api/api_error.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/sync/offline_queue_interceptor.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "auth_test_support.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

namespace ts = toolkit::state;

// Visits the authorization address as a browser would, up to the link it is sent to.
QCoro::Task<QUrl> visit(QUrl address)
{
    // Shared by later calls and owned by the application object, so it is not destroyed with the
    // coroutine that created it.
    static QNetworkAccessManager *network = new QNetworkAccessManager(qApp);
    QNetworkRequest request(address);
    // The redirect ends in a varnoset: link that the network stack cannot fetch, so it is left
    // unfollowed and read from the reply's header.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    co_await reply;
    // Only schedules the deletion; the reply stays readable below because control has not yet gone
    // back to the event loop.
    reply->deleteLater();
    // Without a Location header this is an empty URL, which the callers then fail to recognise as
    // a callback link.
    QUrl link(QString::fromUtf8(reply->rawHeader("Location")));
    co_return link;
}

// Replaces a parameter instead of adding a second one: "code=c1&state=s1" with state set to "x"
// becomes "code=c1&state=x". The URL is taken by value, so the caller's link stays as it was.
QUrl withQuery(QUrl url, const QString &key, const QString &value)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(key);
    query.addQueryItem(key, value);
    url.setQuery(query);
    return url;
}

// Joins a real server, the session units, a fake clock and a recorded browser. SetUp leaves
// configure to the test, so that a test can stop the server or prepare its own client parts first.
class GoogleSignInTest : public testing_support::ServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        if (standIn())
            options.environment.insert(QStringLiteral("VARNOSET_SERVER_GOOGLE_STAND_IN"),
                                       QStringLiteral("1"));
        return options;
    }
    // A subclass changes the server's environment by overriding this alone, since serverOptions
    // asks it.
    virtual bool standIn() const { return true; }

    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // The gates are reached through a free function and not through the container, so a new
        // container does not renew them. They are reset before and after a test to keep one test's
        // failures out of the next.
        api::resetRequestGates();
    }
    void TearDown() override
    {
        // The order matters: the controller's listener goes first, then pending replies are freed
        // while the fake clock their timers use still lives, and the server goes last.
        m_controllerWatch = {};
        drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    void configure(std::optional<QString> base = std::nullopt,
                   std::function<void(api::ApiClientDependencies &, const ts::Ref &)> more = {})
    {
        AuthEnvironment env;
        env.secureStore = m_store;
        // The address is copied into the lambda now, so stopping the server later does not change
        // where requests go.
        env.baseUrl = [text = base.value_or(server().baseUrlText())] { return text; };
        env.legacyBaseUrl = QString();
        m_container.notifier(authEnvironmentProvider).set(std::move(env));
        useSessionApiClient(m_container, std::move(more));
        // Waits until the empty store has settled to signed out, so no restore is still running
        // when an attempt begins.
        runTask(m_container.notifier(authStateProvider).restoreResult());
        // As the sign-in screen's block does.
        m_controllerWatch = m_container.listen(
            googleSignInControllerProvider,
            [](const GoogleSignInState *, const GoogleSignInState &) {});
    }

    // Passes the fixture's clock along with the task, for work that waits on fake time; runTask is
    // given no clock to move.
    template<typename T>
    T runAdvancing(QCoro::Task<T> task)
    {
        return api_test::runAdvancing(m_time, std::move(task));
    }

    bool available()
    {
        std::optional<bool> value;
        const ts::Subscription watch = m_container.listen(
            googleSignInAvailableProvider,
            [&value](const ts::AsyncValue<bool> *, const ts::AsyncValue<bool> &next) {
                // Loading and error values are passed over, so the wait ends only on a real yes or
                // no.
                if (next.isData())
                    value = next.value();
            },
            true);
        const bool answered = testing_support::waitUntil([&] {
            // Fake time moves only while no request is in flight, as a jump could expire a request
            // that the real server is about to answer. In the gaps, 250 ms per poll lets waits
            // between tries run out.
            if (api::requestsInFlight() == 0)
                m_time.advance(std::chrono::milliseconds(250));
            return value.has_value();
        });
        // Fails the test when no answer came, so the false returned below cannot pass for a hidden
        // block.
        EXPECT_TRUE(answered);
        return value.value_or(false);
    }

    // Starts an attempt and visits its address; the link the browser comes back with.
    QUrl startAndConsent(const QString &decision = QString())
    {
        EXPECT_TRUE(runTask(controller().start()));
        // Expects exactly one address, so a test that starts a second attempt has to clear
        // m_opened first.
        EXPECT_EQ(m_opened.size(), 1u);
        // The expectation above does not stop the helper, and back() on an empty vector is
        // undefined.
        if (m_opened.empty())
            return {};
        QUrl address = m_opened.back();
        if (!decision.isEmpty())
            address = withQuery(address, QStringLiteral("decision"), decision);
        return runTask(visit(address));
    }

    // Hands the link over as the launch-link service does and waits until it was dealt with.
    void deliver(const QUrl &link)
    {
        // True means the link was taken as a Google callback, not that it signed anyone in: links
        // with no attempt pending pass here too.
        ASSERT_TRUE(handleGoogleLaunchLink(m_container, &m_root, toast(), link));
        ASSERT_TRUE(waitUntil([&] { return !sheet().busy; }));
        // Lets work queued behind the state change run, so the checks that follow see the settled
        // result.
        testing_support::processEvents();
    }

    services::ErrorToast toast()
    {
        return [this](const QString &text, std::chrono::milliseconds duration) {
            m_toasts.push_back(text);
            // The duration is checked here for every toast, so the tests need to compare only the
            // texts.
            EXPECT_EQ(duration, std::chrono::milliseconds(4000));
        };
    }

    GoogleSignInController &controller() { return m_container.notifier(googleSignInControllerProvider); }
    GoogleSignInState sheet() { return m_container.read(googleSignInControllerProvider); }
    AuthState session() { return m_container.read(authStateProvider); }

    // Before the container, which goes first: the units' timers belong to this clock.
    toolkit::time::FakeTime m_time;
    QTemporaryDir m_prefsDir;
    // Opened by the offline-queue test alone. The queue there works on this object by reference,
    // so it stands before the container and is destroyed after it.
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::vector<QUrl> m_opened;
    bool m_browserOpens = true;
    services::UrlLauncherOverride m_browser{[this](const QUrl &url) {
        // Recorded even when the open is told to fail, so a test can tell a failed open from one
        // that was never tried.
        m_opened.push_back(url);
        return m_browserOpens;
    }};
    QObject m_root;
    std::vector<QString> m_toasts;
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    ts::Container m_container;
    // Keeps the controller listened to from configure until TearDown; the callback is empty
    // because tests read the state through sheet().
    ts::Subscription m_controllerWatch;
};

class GoogleSignInDisabledTest : public GoogleSignInTest {
protected:
    bool standIn() const override { return false; }
};

// ---- availability --------------------------------------------------------------------------

TEST_F(GoogleSignInDisabledTest, ServerWithoutGoogleHidesTheBlockAndRefusesAStart)
{
    configure();
    EXPECT_FALSE(available());

    // A start made in spite of the hidden block is refused too, and leaves no attempt that could
    // claim a later link.
    EXPECT_FALSE(runTask(controller().start()));
    EXPECT_EQ(sheet(), (GoogleSignInState{false, QStringLiteral("Google sign-in is not available.")}));
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(controller().hasPendingAttempt());
}

TEST_F(GoogleSignInDisabledTest, UnreachableServerHidesTheBlock)
{
    server().stop();
    configure();
    // available() accepts data only, so the failed request has to surface as a plain false and not
    // as an error.
    EXPECT_FALSE(available());
}

TEST_F(GoogleSignInTest, ServerWithTheStandInShowsTheBlock)
{
    configure();
    EXPECT_TRUE(available());
}

// ---- the whole flow ------------------------------------------------------------------------

TEST_F(GoogleSignInTest, ConsentSignsInAndStoresTheSession)
{
    configure();
    const QUrl link = startAndConsent();
    // The visit to the consent page changes nothing in the app: it stays busy, with its attempt
    // pending, until the link is handed over.
    EXPECT_EQ(sheet(), (GoogleSignInState{true, std::nullopt}));
    EXPECT_TRUE(controller().hasPendingAttempt());
    ASSERT_TRUE(parseGoogleCallbackLink(link).has_value()) << link.toString().toStdString();

    deliver(link);

    EXPECT_EQ(sheet(), GoogleSignInState());
    const AuthState now = session();
    ASSERT_TRUE(isSignedIn(now));
    EXPECT_EQ(now.user->email, QStringLiteral("google.user@example.test"));
    // The write may finish after the sheet is idle, hence a wait and not a direct check.
    EXPECT_TRUE(waitUntil([&] { return m_store->writeCount > 0; }));
    EXPECT_TRUE(m_toasts.empty());
    EXPECT_FALSE(controller().hasPendingAttempt());

    // The same link again finds nothing pending and sends nothing.
    deliver(link);
    EXPECT_EQ(sheet(), (GoogleSignInState{false, kGoogleForeignLinkText}));
    EXPECT_EQ(m_toasts, std::vector<QString>{kGoogleForeignLinkText});
}

TEST_F(GoogleSignInTest, LinkWithAnotherStateIsRejectedByTheServer)
{
    configure();
    const QUrl link = startAndConsent();

    // An attempt is pending, so the link is sent on, and the wrong state is found out by the
    // server. The refusal still ends the attempt.
    deliver(withQuery(link, QStringLiteral("state"), QStringLiteral("not-the-one-we-were-given")));

    EXPECT_EQ(sheet(), (GoogleSignInState{false, kGoogleRejectedText}));
    EXPECT_EQ(m_toasts, std::vector<QString>{kGoogleRejectedText});
    EXPECT_EQ(session().status, AuthStatus::unauthenticated);
    EXPECT_FALSE(controller().hasPendingAttempt());
}

TEST_F(GoogleSignInTest, ErrorLinksEndTheAttempt)
{
    configure();
    struct Case {
        const char *name;
        bool started;
        QString error;
        std::optional<QString> shown;
    };
    // The cases share one container. The ignored link comes first, while the sheet holds no error
    // left by another case.
    const Case cases[] = {
        {"no attempt: ignored", false, QStringLiteral("server_error"), std::nullopt},
        {"declined at Google: silent", true, QStringLiteral("access_denied"), std::nullopt},
        {"another error", true, QStringLiteral("server_error"), kGoogleCallbackErrorText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // startAndConsent expects a single opened address, so those of the previous case must go.
        m_opened.clear();
        QUrl link(QStringLiteral("varnoset://auth/google/callback?error=") + c.error);
        if (c.started) {
            // The declined case goes through the stand-in's own consent page.
            const QUrl consented =
                startAndConsent(c.error == QLatin1String("access_denied") ? QStringLiteral("deny")
                                                                          : QString());
            if (c.error == QLatin1String("access_denied"))
                link = consented;
        }
        ASSERT_EQ(parseGoogleCallbackLink(link)->error, c.error);

        deliver(link);

        EXPECT_EQ(sheet(), (GoogleSignInState{false, c.shown}));
        EXPECT_FALSE(controller().hasPendingAttempt());
        }
    // Error links speak through the sheet alone, unlike rejected and foreign links, which also
    // raise a toast.
    EXPECT_TRUE(m_toasts.empty());
    EXPECT_EQ(session().status, AuthStatus::unauthenticated);
}

TEST_F(GoogleSignInTest, NoCallbackWithinFifteenMinutesEndsTheAttempt)
{
    configure();
    const QUrl link = startAndConsent();

    // Fifteen minutes are 900 s: at 899 s the attempt is still alive, and one more second ends it.
    m_time.advance(std::chrono::seconds(899));
    EXPECT_TRUE(sheet().busy);
    m_time.advance(std::chrono::seconds(1));
    EXPECT_EQ(sheet(), (GoogleSignInState{false, kGoogleTimedOutText}));
    EXPECT_FALSE(controller().hasPendingAttempt());

    // The link that comes afterwards is not ours any more.
    deliver(link);
    EXPECT_EQ(sheet(), (GoogleSignInState{false, kGoogleForeignLinkText}));
    EXPECT_EQ(m_toasts, std::vector<QString>{kGoogleForeignLinkText});
    EXPECT_EQ(session().status, AuthStatus::unauthenticated);
}

TEST_F(GoogleSignInTest, CancelWhileStartingOpensNoBrowser)
{
    configure();
    // Runs up to its first wait before returning, so the sheet is already busy while the server's
    // answer is outstanding.
    auto starting = controller().start();
    EXPECT_TRUE(sheet().busy);

    controller().cancel();
    EXPECT_EQ(sheet(), GoogleSignInState());

    // The cancelled start is still run to its end: when its answer arrives it must return false
    // and leave the browser and the sheet alone.
    EXPECT_FALSE(runTask(std::move(starting)));
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(sheet(), GoogleSignInState());
    EXPECT_FALSE(controller().hasPendingAttempt());
}

TEST_F(GoogleSignInTest, BrowserThatCannotOpenEndsTheAttempt)
{
    configure();
    m_browserOpens = false;

    EXPECT_FALSE(runTask(controller().start()));

    // The open was tried once; its failure ends the attempt at once instead of leaving it to the
    // time limit.
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(sheet(), (GoogleSignInState{false, kGoogleBrowserFailedText}));
    EXPECT_FALSE(controller().hasPendingAttempt());
}

TEST_F(GoogleSignInTest, StartingAgainReplacesTheFirstAttempt)
{
    configure();
    const QUrl first = startAndConsent();
    m_opened.clear();
    // Started while the first attempt is still pending: the new nonce takes the place of the old
    // one.
    const QUrl second = startAndConsent();

    // The server knows the first attempt's state with the first nonce only.
    deliver(first);
    EXPECT_EQ(sheet(), (GoogleSignInState{false, kGoogleRejectedText}));
    // One attempt at a time: that link used up the pending nonce.
    deliver(second);
    EXPECT_EQ(sheet(), (GoogleSignInState{false, kGoogleForeignLinkText}));
    EXPECT_EQ(session().status, AuthStatus::unauthenticated);
}

TEST_F(GoogleSignInTest, CompletionIsNeverQueuedOffline)
{
    m_prefs = toolkit::prefs::PreferenceStore::open(m_prefsDir.filePath(QStringLiteral("p.json")));
    auto queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);
    auto connectivity =
        std::make_shared<core::sync::ConnectivityService>(std::make_unique<NeverOnline>());
    connectivity->start();
    configure(std::nullopt, [&](api::ApiClientDependencies &deps, const ts::Ref &) {
        // The interceptor and the write adapter share one queue, so a completion queued by either
        // would show in the check below.
        deps.offlineQueueInterceptor =
            std::make_shared<core::sync::OfflineQueueInterceptor>(connectivity, queue);
        deps.offlineQueue = std::make_shared<core::sync::OfflineWriteQueueAdapter>(queue);
    });
    const QUrl link = startAndConsent();
    // Stopped after the consent, so that the completing request is the one that fails.
    server().stop();
    const auto callback = parseGoogleCallbackLink(link);
    ASSERT_TRUE(callback && callback->completes());

    // deliver waits without moving the fake clock, so the completion is called directly and run
    // while the clock advances.
    EXPECT_FALSE(runAdvancing(controller().completeFromLink(*callback->code, *callback->state)));

    ASSERT_TRUE(sheet().error.has_value());
    // The text must tell what went wrong: neither the general failure text nor the queue's
    // internal marker may reach the user.
    EXPECT_NE(*sheet().error, kGoogleFinishFailedText);
    EXPECT_NE(*sheet().error, QStringLiteral("OFFLINE_QUEUED"));
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_EQ(session().status, AuthStatus::unauthenticated);
}

// ---- pieces --------------------------------------------------------------------------------

TEST(GoogleCallbackLinks, OnlyTheCallbackPathWithItsParametersIsRecognised)
{
    struct Case {
        const char *link;
        bool recognised;
        bool completes;
    };
    // A link is recognised with an error, or with both code and state, and completes only without
    // an error. So "code=c1&error=server_error" is recognised but does not complete, while
    // "code=c1" alone is not recognised. Trailing slashes, an upper-case scheme and a missing "//"
    // make no difference.
    const Case cases[] = {
        {"varnoset://auth/google/callback?code=c1&state=s1", true, true},
        {"varnoset://auth/google/callback/?code=c1&state=s1", true, true},
        {"varnoset://auth/google/callback//?code=c1&state=s1", true, true},
        {"VARNOSET://auth/google/callback?code=c1&state=s1", true, true},
        {"varnoset:auth/google/callback?code=c1&state=s1", true, true},
        {"varnoset://auth/google/callback?error=access_denied&state=s1", true, false},
        {"varnoset://auth/google/callback?code=c1&error=server_error", true, false},
        {"varnoset://auth/google/callback?code=c1", false, false},
        {"varnoset://auth/google/callback", false, false},
        {"varnoset://auth/google/other?code=c1&state=s1", false, false},
        {"varnoset://tasks/abc?code=c1&state=s1", false, false},
        {"https://auth/google/callback?code=c1&state=s1", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const auto parsed = parseGoogleCallbackLink(QUrl(QString::fromLatin1(c.link)));
        // Must be fatal: the check below covers a parsed link only, so a wrongly refused one would
        // otherwise slip past it.
        ASSERT_EQ(parsed.has_value(), c.recognised);
        if (parsed) {
            EXPECT_EQ(parsed->completes(), c.completes);
        }
    }
    // Both values must come out percent-decoded: "a%2Fb%3D" as "a/b=" and "x%20y" as "x y".
    const auto encoded = parseGoogleCallbackLink(
        QUrl(QStringLiteral("varnoset://auth/google/callback?code=a%2Fb%3D&state=x%20y")));
    ASSERT_TRUE(encoded && encoded->completes());
    EXPECT_EQ(*encoded->code, QStringLiteral("a/b="));
    EXPECT_EQ(*encoded->state, QStringLiteral("x y"));
}

TEST(GoogleClientNonce, IsFortyFourCharactersOfBase64UrlAndNeverRepeats)
{
    const QString first = makeClientNonce();
    // 32 bytes make ten groups of three and two bytes over, so eleven groups of four characters,
    // 44 in all, the last one being "=" padding.
    EXPECT_EQ(first.size(), 44);
    // The abort flag makes a character outside the URL alphabet fail the decoding; by default Qt
    // would skip it.
    EXPECT_EQ(QByteArray::fromBase64(first.toLatin1(), QByteArray::Base64UrlEncoding
                                                           | QByteArray::AbortOnBase64DecodingErrors)
                  .size(),
              32);
    EXPECT_NE(makeClientNonce(), first);
}

} // namespace
