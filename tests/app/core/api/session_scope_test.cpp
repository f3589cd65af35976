// The shared client under a session scope, against the real server: work of a session that
// ended while it was on its way is dropped, never re-sent, shared or given another session's
// token.
#include "api_test_support.h"

#include "toolkit/log/log.h"

namespace {

using namespace api_test;
using api::HttpError;
using testing_support::runTask;
using namespace std::chrono;

// An access token the client reads as expiring in ten seconds; the test routes never check it.
QString tokenExpiringSoon()
{
    const QByteArray payload = toolkit::json::dumpBytes(
        Json{{"sub", "a"}, {"exp", QDateTime::currentSecsSinceEpoch() + 10}});
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(
            bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + QLatin1Char('.') + part(payload)
           + QStringLiteral(".c2lnbmF0dXJl");
}

class SessionScopeTest : public ApiServerTest {
protected:
    void SetUp() override
    {
        ApiServerTest::SetUp();
        m_session->setServer(api::sessionServer([] { return baseUrl(); }));
        m_session->startSession(QStringLiteral("a"));
    }
    std::unique_ptr<api::HttpClient> client(std::shared_ptr<api::AccessTokenSource> tokens = {})
    {
        api::ApiClientDependencies dependencies;
        dependencies.baseUrl = baseUrl();
        dependencies.tokens = std::move(tokens);
        dependencies.session = m_session;
        return api::createApiClient(std::move(dependencies));
    }
    // Runs the task to its end; it must end as the drop of an ended session.
    static void expectSessionEnded(QCoro::Task<api::ApiResponse> task)
    {
        const HttpError error = expectHttpError(std::move(task));
        EXPECT_TRUE(error.isSessionEnded()) << error.toString().toStdString();
        EXPECT_EQ(error.kind(), api::HttpErrorKind::cancel);
    }

    toolkit::time::FakeTime m_time;
    std::shared_ptr<session::SessionScopeSource> m_session =
        std::make_shared<session::SessionScopeSource>();
};

TEST_F(SessionScopeTest, ReplyLandingAfterTheSessionEndedIsDropped)
{
    struct Case {
        const char *name;
        std::function<void(session::SessionScopeSource &)> end;
    };
    const Case cases[] = {
        {"another user signed in", [](auto &s) { s.startSession(QStringLiteral("b")); }},
        {"the same user signed in again", [](auto &s) { s.startSession(QStringLiteral("a")); }},
        {"signed out", [](auto &s) { s.endSession(); }},
        {"another server", [](auto &s) {
             s.setServer(api::sessionServer([] { return QStringLiteral("http://127.0.0.1:1"); }));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto shared = client();
        const QString key = uniqueKey();
        HeldReply held(baseUrl(), "GET", "/_test/respond");
        QCoro::Task<api::ApiResponse> asking = shared->get(respondPath(key));
        ASSERT_TRUE(held.waitUntilCaught());
        c.end(*m_session);
        toolkit::log::Capture log;
        held.release();
        expectSessionEnded(std::move(asking));
        EXPECT_TRUE(
            log.contains("[Session] reply of an ended session dropped: GET /_test/respond"));
        EXPECT_EQ(hitCount(key), 1);
    }
}

TEST_F(SessionScopeTest, RetryBackingOffWhenTheSessionEndsIsNotSent)
{
    auto shared = client();
    const QString key = uniqueKey();
    // The first hit fails with 503: a keyed write is retried after a back-off.
    QCoro::Task<api::ApiResponse> posting =
        shared->post(respondPath(key, QStringLiteral("fail=1")), Json::object());
    ASSERT_TRUE(testing_support::waitUntil([&] {
        const std::int64_t due = m_time.nextDueIn();
        return due > 0 && due <= 3'000'000;
    }));
    EXPECT_EQ(hitCount(key), 1);
    m_session->startSession(QStringLiteral("b"));
    toolkit::log::Capture log;
    m_time.advance(seconds(3));
    expectSessionEnded(std::move(posting));
    EXPECT_TRUE(
        log.contains("[Session] re-send of an ended session refused: POST /_test/respond"));
    EXPECT_EQ(hitCount(key), 1);
}

TEST_F(SessionScopeTest, GetOfTheNextSessionDoesNotShareTheEndedOnesReply)
{
    auto shared = client();
    const QString key = uniqueKey();
    HeldReply held(baseUrl(), "GET", "/_test/respond");
    QCoro::Task<api::ApiResponse> first = shared->get(respondPath(key));
    ASSERT_TRUE(held.waitUntilCaught());
    m_session->startSession(QStringLiteral("b"));
    // The same GET, made now: it goes out on its own instead of waiting for the held one.
    const api::ApiResponse second = runTask(shared->get(respondPath(key)));
    EXPECT_EQ(second.body()["hits"], Json(2));
    held.release();
    expectSessionEnded(std::move(first));
}

TEST_F(SessionScopeTest, TokenRefreshedWhileTheSessionEndedGoesOnNoRequest)
{
    struct Case {
        const char *name;
        bool expiringSoon; // refreshed before sending; otherwise after a 401
        int hits;
        const char *logged;
    };
    const Case cases[] = {
        {"refresh before sending", true, 0,
         "[Session] request of an ended session refused: GET /_test/respond"},
        {"refresh after a 401", false, 1,
         "[Session] re-send of an ended session refused: GET /_test/respond"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Session session = registerAndLogin(baseUrl());
        auto tokens = std::make_shared<TestTokenSource>(baseUrl());
        tokens->access = c.expiringSoon ? tokenExpiringSoon() : session.accessToken;
        tokens->refresh = session.refreshToken;
        auto shared = client(tokens);
        const QString key = uniqueKey();
        HeldReply held(baseUrl(), "POST", "/auth/refresh");
        const QString query = c.expiringSoon ? QString() : QStringLiteral("status=401");
        QCoro::Task<api::ApiResponse> asking = shared->get(respondPath(key, query));
        ASSERT_TRUE(held.waitUntilCaught());
        m_session->startSession(QStringLiteral("b"));
        toolkit::log::Capture log;
        held.release();
        expectSessionEnded(std::move(asking));
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged)));
        EXPECT_EQ(hitCount(key), c.hits);
        EXPECT_EQ(tokens->refreshRequests, 1);
        EXPECT_EQ(tokens->updateCalls, 0); // the ended session's pair is not adopted
        EXPECT_EQ(tokens->logoutCalls, 0);
    }
}

} // namespace
