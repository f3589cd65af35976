/*
 * Drives the client's bearer-token link against a running server and checks which requests carry
 * the token, when it is refreshed and when the session ends. Each test registers an account, puts
 * its session into a TestTokenSource through signedIn() and sends requests with sharedClient().
 * The verdict comes from two sides: the token source's counters and the Authorization values the
 * server recorded under a unique key. A spoiled access token brings on the refresh after a 401,
 * while the short-lived suite brings on the refresh before sending.
 */
#include "api_test_support.h"

#include "app/core/api/api_error.h"
#include "app/core/api/auth_interceptor.h"
#include "toolkit/log/log.h"

#include <QTcpServer>

namespace {

using namespace api_test;
using api::ApiResponse;
using api::HttpError;
using testing_support::runTask;

// A token the server refuses but whose expiry reads as far away: the signature is spoiled.
QString spoiled(const QString &token)
{
    QString copy = token;
    // The last character of unpadded Base64url may hold unused bits, so changing it could decode
    // to the same signature; the one before it is fully used. "...xAQ" becomes "...xBQ". The
    // payload is untouched, so jwtExpiry() still reads the real expiry and only the server's 401
    // can start a refresh.
    copy[copy.size() - 2] = copy[copy.size() - 2] == QLatin1Char('A') ? QLatin1Char('B')
                                                                      : QLatin1Char('A');
    return copy;
}

// Reads only the first request recorded under the key, so each check needs a fresh uniqueKey(). A
// request that came without the header reads as an empty string.
QString authorizationSeen(const Json &seen)
{
    return QString::fromStdString(seen["authorizations"][0].get<std::string>());
}

QString unusedPortUrl()
{
    // listen() without a port lets the system pick a free one. The probe closes it on return, so a
    // later connection finds no listener and fails without any HTTP status.
    QTcpServer probe;
    (void)probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:") + QString::number(probe.serverPort());
}

class AuthInterceptorTest : public ApiServerTest {
protected:
    // refreshUrl redirects the refresh requests alone: sharedClient() still sends everything else
    // to the suite's server. That lets a test break the refresh while the API keeps answering.
    std::shared_ptr<TestTokenSource> signedIn(const Session &session, QString refreshUrl = {})
    {
        auto tokens = std::make_shared<TestTokenSource>(refreshUrl.isEmpty() ? baseUrl() : refreshUrl);
        tokens->access = session.accessToken;
        tokens->refresh = session.refreshToken;
        return tokens;
    }
};

TEST_F(AuthInterceptorTest, RequestsCarryTheBearerTokenExceptOnAuthPaths)
{
    const Session session = registerAndLogin(baseUrl());
    auto tokens = signedIn(session);
    auto client = sharedClient(tokens);
    const QString key = uniqueKey();
    // The caller's own Authorization header must lose: the server is expected to see the session's
    // token instead of "Bearer caller".
    api::RequestOptions own;
    own.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer caller"));
    runTask(client->get(respondPath(key), own));
    EXPECT_EQ(authorizationSeen(hits(key)), QStringLiteral("Bearer ") + session.accessToken);
    EXPECT_EQ(runTask(client->get(QStringLiteral("/users/me"))).statusCode, 200);

    // The third path shows that an exempt path also matches behind a leading "/x" and with a
    // query. Being under "/auth/" is not enough, as the Google start path below shows.
    for (const char *path : {"/auth/login", "/auth/refresh", "/x/auth/logout?y=1"})
        EXPECT_TRUE(api::isAuthExemptPath(QString::fromUtf8(path))) << path;
    EXPECT_FALSE(api::isAuthExemptPath(QStringLiteral("/auth/google/start")));
    // Called directly, with the session still signed in, so the missing header can only be due to
    // the path.
    api::AuthInterceptor interceptor(tokens);
    api::ApiRequest login;
    login.path = QStringLiteral("/auth/login");
    EXPECT_FALSE(runTask(interceptor.onRequest(login)).request->headers.contains(
        QStringLiteral("Authorization")));

    // The same client is used on purpose: the token is asked for per request, so signing out takes
    // effect without a rebuild.
    tokens->access.reset();
    const QString anonymous = uniqueKey();
    runTask(client->get(respondPath(anonymous)));
    EXPECT_EQ(authorizationSeen(hits(anonymous)), QString());
}

TEST_F(AuthInterceptorTest, ConcurrentUnauthorizedRequestsShareOneRefresh)
{
    const Session session = registerAndLogin(baseUrl());
    auto tokens = signedIn({spoiled(session.accessToken), session.refreshToken});
    // The leader holds back its refresh until 20 callers have joined. A caller that came after the
    // flight had ended would open a new one in refreshOnce() and spoil the count of one.
    tokens->holdForCallers = 20;
    auto client = sharedClient(tokens);

    std::vector<QCoro::Task<ApiResponse>> running;
    // Each query differs, or the identical GETs would be coalesced and fewer than 20 requests
    // would meet a 401. The tasks start when created, so all are under way before the first is
    // awaited.
    for (int i = 0; i < 20; ++i)
        running.push_back(client->get(QStringLiteral("/users/me?n=") + QString::number(i)));
    for (auto &task : running)
        EXPECT_EQ(runTask(std::move(task), std::chrono::seconds(15)).statusCode, 200);

    EXPECT_EQ(tokens->refreshCalls, 20);
    EXPECT_EQ(tokens->refreshRequests, 1);
    EXPECT_EQ(tokens->updateCalls, 1); // the others found the pair already adopted
    EXPECT_NE(tokens->refresh, session.refreshToken);
    EXPECT_EQ(tokens->logoutCalls, 0);
}

TEST_F(AuthInterceptorTest, RejectedRefreshSignsOutAndReturnsThe401)
{
    const Session session = registerAndLogin(baseUrl());
    // The server refuses this refresh token, which TestTokenSource reports as rejected. That
    // outcome ends the session, and the caller still gets the 401 of the request itself.
    auto tokens = signedIn({spoiled(session.accessToken), QStringLiteral("not-a-refresh-token")});
    auto client = sharedClient(tokens);
    const HttpError error = expectHttpError(client->get(QStringLiteral("/users/me")));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(tokens->logoutCalls, 1);
    EXPECT_FALSE(tokens->access);
    EXPECT_FALSE(api::ApiRequestError::fromTransportError(error).authRefreshTransient());
}

TEST_F(AuthInterceptorTest, UnauthorizedWithoutRefreshTokenSignsOut)
{
    const Session session = registerAndLogin(baseUrl());
    auto tokens = signedIn({spoiled(session.accessToken), QString()});
    // signedIn() stores even an empty string as a present token; only reset() makes refreshToken()
    // answer nullopt, the case tested here.
    tokens->refresh.reset();
    auto client = sharedClient(tokens);
    EXPECT_EQ(expectHttpError(client->get(QStringLiteral("/users/me"))).statusCode(), 401);
    EXPECT_EQ(tokens->logoutCalls, 1);
    EXPECT_EQ(tokens->refreshCalls, 0);
}

TEST_F(AuthInterceptorTest, TransientRefreshKeepsTheSessionAndMarksTheError)
{
    const Session session = registerAndLogin(baseUrl());
    // Nothing listens at the refresh address, so the HttpError has no status, value_or(0) gives 0
    // and the outcome is transient. The session must survive this, and the mark on the error tells
    // it apart from a rejected one.
    auto tokens = signedIn({spoiled(session.accessToken), session.refreshToken}, unusedPortUrl());
    auto client = sharedClient(tokens);
    const HttpError error = expectHttpError(client->get(QStringLiteral("/users/me")));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_TRUE(api::ApiRequestError::fromTransportError(error).authRefreshTransient());
    EXPECT_EQ(tokens->logoutCalls, 0);
    EXPECT_EQ(tokens->refresh, session.refreshToken);
}

// The token is the API's: a request for an absolute address on another origin goes without it,
// and that origin's 401 neither refreshes the session nor signs it out. The other origin here is
// the same server under another host name.
TEST_F(AuthInterceptorTest, TheTokenGoesOnlyToTheApisOrigin)
{
    const Session session = registerAndLogin(baseUrl());
    auto tokens = signedIn(session);
    auto client = sharedClient(tokens);
    const QString port = QString::number(s_server->port());
    const QString elsewhere = QStringLiteral("http://localhost:") + port;
    const struct {
        const char *what;
        QString origin;
        QString authorization;
    } cases[] = {
        {"the API's origin written out", QStringLiteral("http://127.0.0.1:") + port,
         QStringLiteral("Bearer ") + session.accessToken},
        {"another host", elsewhere, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = uniqueKey();
        runTask(client->get(c.origin + respondPath(key)));
        EXPECT_EQ(authorizationSeen(hits(key)), c.authorization);
    }

    // The test route answers 401 by request, whatever the token. The single empty entry below
    // proves one request without the header and no second try.
    const QString refused = uniqueKey();
    const HttpError error = expectHttpError(
        client->get(elsewhere + respondPath(refused, QStringLiteral("status=401"))));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(hits(refused)["authorizations"], Json::array({""}));
    EXPECT_EQ(tokens->refreshCalls, 0);
    EXPECT_EQ(tokens->logoutCalls, 0);
}

// Needs a server of its own, because the token lifetime is set through the environment before the
// start. The variable is removed right after, so suites started later keep the normal lifetime;
// the inherited teardown deletes this server.
class ShortLivedTokenTest : public AuthInterceptorTest {
protected:
    static void SetUpTestSuite()
    {
        // Tokens that always expire within the proactive window.
        qputenv("VARNOSET_SERVER_ACCESS_TTL_SECONDS", "60");
        ApiServerTest::SetUpTestSuite();
        qunsetenv("VARNOSET_SERVER_ACCESS_TTL_SECONDS");
    }
};

TEST_F(ShortLivedTokenTest, TokenAboutToExpireIsRefreshedFirst)
{
    const Session session = registerAndLogin(baseUrl());
    auto tokens = signedIn(session);
    auto client = sharedClient(tokens);
    const QString key = uniqueKey();
    runTask(client->get(respondPath(key)));
    // One refresh for one request, and the recorded header below holds the new token, so the
    // refresh came before the sending.
    EXPECT_EQ(tokens->refreshRequests, 1);
    ASSERT_TRUE(tokens->access);
    // The rotated refresh token is kept even when the new access token reads the same.
    EXPECT_NE(tokens->refresh, session.refreshToken);
    EXPECT_EQ(tokens->updateCalls, 1);
    EXPECT_EQ(authorizationSeen(hits(key)), QStringLiteral("Bearer ") + *tokens->access);
}

TEST_F(ShortLivedTokenTest, FailedProactiveRefreshSendsTheOldTokenAndLeavesABreadcrumb)
{
    const Session session = registerAndLogin(baseUrl());
    auto tokens = signedIn(session, unusedPortUrl());
    auto client = sharedClient(tokens);
    const QString key = uniqueKey();
    runTask(client->get(respondPath(key)));
    // A token close to its expiry is still valid, so a transient failure must not stop the
    // request: it goes out with the old token and the session stays.
    EXPECT_EQ(authorizationSeen(hits(key)), QStringLiteral("Bearer ") + session.accessToken);
    EXPECT_EQ(tokens->breadcrumbs, QStringList({"proactive token refresh failed: transient"}));
    EXPECT_EQ(tokens->logoutCalls, 0);
}

} // namespace
