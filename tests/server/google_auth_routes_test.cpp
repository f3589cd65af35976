// Sign-in with Google over HTTP: disabled without the stand-in, and with it the state, nonce and
// code checks of the completion.
#include "server/context/server_options.h"
#include "tests/server/account_client.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace server_tests {
namespace {

using testing_support::ServerTest;
using testing_support::TestServer;

TEST(GoogleStandInOption, OnlyAnExplicitOneEnablesIt)
{
    const struct {
        const char *value;
        bool expected;
    } cases[] = {{nullptr, false}, {"1", true}, {"yes", false}, {"", false}, {"0", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        QProcessEnvironment environment;
        if (c.value)
            environment.insert(QStringLiteral("VARNOSET_SERVER_GOOGLE_STAND_IN"),
                               QString::fromLatin1(c.value));
        const server::ParsedOptions parsed = server::parseServerOptions(
            {QStringLiteral("varnoset-server"), QStringLiteral("--data-dir"), QStringLiteral("/tmp/x")},
            environment);
        ASSERT_EQ(parsed.outcome, server::ParsedOptions::Outcome::Run);
        EXPECT_EQ(parsed.options.googleStandIn, c.expected);
    }
}

TEST(GoogleSignInDisabled, HealthSaysSoAndTheFlowIsRefused)
{
    TestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    auto client = clientFor(server);
    EXPECT_EQ(send(*client, "GET", "/auth/google/health").body, Json({{"enabled", false}}));
    const Reply started =
        sendJson(*client, "POST", "/auth/google/start", Json{{"client_nonce", "n"}});
    EXPECT_EQ(started.status, 404);
    EXPECT_EQ(started.body, message("Google sign-in is not available."));
    EXPECT_EQ(sendJson(*client, "POST", "/auth/google/complete",
                       Json{{"code", "c"}, {"state", "s"}, {"client_nonce", "n"}})
                  .status,
              404);
    EXPECT_EQ(send(*client, "GET", "/auth/google/stand-in/authorize?state=x").status, 404);
}

// What the browser ends on: the callback link's query, or the status when it was no redirect.
struct Callback final {
    int status = 0;
    // Stays empty when the reply had no Location header, and item() then gives an empty string for
    // any key.
    QUrl link;
    [[nodiscard]] std::string item(const char *key) const
    {
        return QUrlQuery(link).queryItemValue(QString::fromLatin1(key)).toStdString();
    }
};

// The fixture splits the sign-in into the steps its tests combine: start() opens an attempt for a
// nonce, visit() plays the browser on the consent page and catches the callback, complete() trades
// the code and state for a session. Tests spoil or repeat one step and check what becomes of the
// attempt.
class GoogleAuthRoutesTest : public ServerTest {
protected:
    TestServer::Options serverOptions() const override
    {
        // The raised limit keeps the many auth calls of a test from being throttled, so a refusal
        // comes from the flow under test.
        return {.environment = {{"VARNOSET_SERVER_GOOGLE_STAND_IN", "1"},
                                {"VARNOSET_SERVER_AUTH_RATE_LIMIT", "1000"}}};
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal assertion in the base class returns only from the base SetUp, so it is checked
        // here before a client is made for a server that may not be running.
        if (HasFatalFailure())
            return;
        m_client = clientFor(server());
    }

    // The authorization address for nonce, checked to be on this server.
    std::string start(const std::string &nonce)
    {
        const Reply reply =
            sendJson(*m_client, "POST", "/auth/google/start", Json{{"client_nonce", nonce}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        const std::string url = reply.body.value("authorization_url", std::string());
        // rfind with position 0 matches only at the very start. The added slash ends the port: a
        // base on port 808 must not accept an address on port 8080.
        EXPECT_EQ(url.rfind(server().baseUrlText().toStdString() + "/", 0), 0u) << url;
        return url;
    }

    Callback visit(const std::string &authorizationUrl, const std::string &extraQuery = {})
    {
        // Only path and query are taken from the address; the request goes to the test server
        // through m_client whatever host it names. Both stay percent-encoded, and extraQuery is
        // appended as it is, so it has to start with an ampersand and be encoded by the caller.
        const QUrl url(QString::fromStdString(authorizationUrl));
        const std::string path = url.path(QUrl::FullyEncoded).toStdString() + "?"
                                 + url.query(QUrl::FullyEncoded).toStdString() + extraQuery;
        const Reply reply = send(*m_client, "GET", path);
        Callback callback{reply.status, {}};
        const auto location = reply.headers.find("Location");
        if (location != reply.headers.end())
            callback.link = QUrl(QString::fromStdString(location->second));
        return callback;
    }

    Reply complete(const std::string &code, const std::string &state, const std::string &nonce)
    {
        return sendJson(*m_client, "POST", "/auth/google/complete",
                        Json{{"code", code}, {"state", state}, {"client_nonce", nonce}});
    }

    std::unique_ptr<httplib::Client> m_client;
};

const std::string kNonce = "bm9uY2Utb2YtdGhpcy1hcHAtaW5zdGFuY2UtMzItYnl0ZXM=";

TEST_F(GoogleAuthRoutesTest, ConsentLeadsToASessionForTheGoogleAccount)
{
    EXPECT_EQ(send(*m_client, "GET", "/auth/google/health").body, Json({{"enabled", true}}));
    const std::string url = start(kNonce);
    const Callback callback = visit(url, "&email=Gia%40Example.com&name=Gia");
    ASSERT_EQ(callback.status, 302);
    EXPECT_EQ(callback.link.scheme(), QStringLiteral("varnoset"));
    // QUrl takes the first part after the scheme, "auth", as the host and the rest as the path, so
    // the two are joined for the comparison.
    EXPECT_EQ(callback.link.host() + callback.link.path(), QStringLiteral("auth/google/callback"));
    EXPECT_EQ(callback.item("state"),
              QUrlQuery(QUrl(QString::fromStdString(url))).queryItemValue("state").toStdString());
    ASSERT_FALSE(callback.item("code").empty());

    const Reply done = complete(callback.item("code"), callback.item("state"), kNonce);
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_EQ(done.body["user"]["email"], "gia@example.com");
    EXPECT_EQ(done.body["user"]["display_name"], "Gia");
    EXPECT_EQ(done.body["outcome"], "signed_in");
    const Account account = accountFrom(done.body, "gia@example.com");
    EXPECT_EQ(send(*m_client, "GET", "/users/me", {}, account.auth()).body["id"], account.id);
    // The refresh token is a real session's.
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/refresh",
                       Json{{"refresh_token", account.refreshToken}})
                  .status,
              200);

    // The same link again: the attempt is spent.
    EXPECT_EQ(complete(callback.item("code"), callback.item("state"), kNonce).status, 401);
}

TEST_F(GoogleAuthRoutesTest, AnAccountWithTheSameEmailIsSignedInNotDuplicated)
{
    const Account existing = signUp(*m_client, "hal@example.com", "Hal");
    const Callback callback = visit(start(kNonce), "&email=hal@example.com&name=Someone");
    const Reply done = complete(callback.item("code"), callback.item("state"), kNonce);
    ASSERT_EQ(done.status, 200) << done.body;
    // The email alone ties the Google identity to the account from signUp: the id is the same, and
    // the name given there wins over the "Someone" sent from the consent page.
    EXPECT_EQ(done.body["user"]["id"], existing.id);
    EXPECT_EQ(done.body["user"]["display_name"], "Hal");
}

TEST_F(GoogleAuthRoutesTest, ACompletionThatDoesNotMatchItsAttemptIsRefusedAndSpendsIt)
{
    struct Case {
        const char *name;
        bool wrongCode, wrongState, wrongNonce;
    };
    for (const Case c : {Case{"wrong nonce", false, false, true},
                         Case{"wrong code", true, false, false},
                         Case{"unknown state", false, true, false}}) {
        SCOPED_TRACE(c.name);
        // A new attempt for each row, as the refusal before may have spent the last one.
        const Callback callback = visit(start(kNonce));
        ASSERT_EQ(callback.status, 302);
        const std::string code = callback.item("code");
        const std::string state = callback.item("state");
        const Reply refused = complete(c.wrongCode ? code + "x" : code,
                                       c.wrongState ? "x" + state : state,
                                       c.wrongNonce ? kNonce + "x" : kNonce);
        EXPECT_EQ(refused.status, 401);
        // One message for all three cases, so the reply does not tell which value was wrong.
        EXPECT_EQ(refused.body, message("Google sign-in could not be completed."));
        // An unknown state touched no attempt; any other mismatch used it up.
        EXPECT_EQ(complete(code, state, kNonce).status, c.wrongState ? 200 : 401);
    }
}

TEST_F(GoogleAuthRoutesTest, DeclinedConsentSendsAccessDeniedAndEndsTheAttempt)
{
    const std::string url = start(kNonce);
    const Callback declined = visit(url, "&decision=deny");
    ASSERT_EQ(declined.status, 302);
    EXPECT_EQ(declined.item("error"), "access_denied");
    EXPECT_TRUE(declined.item("code").empty());
    // The consent page cannot be used again for the same attempt.
    EXPECT_EQ(visit(url).status, 400);
}

TEST_F(GoogleAuthRoutesTest, TheConsentPageGivesOneCodePerAttempt)
{
    const std::string url = start(kNonce);
    const Callback first = visit(url);
    ASSERT_EQ(first.status, 302);
    EXPECT_EQ(visit(url).status, 400);
    // The host in this address plays no part, as visit() drops it; the state is what the server
    // does not know.
    EXPECT_EQ(visit("http://127.0.0.1/auth/google/stand-in/authorize?state=unknown").status, 400);
    // The two refused visits left the first code usable.
    EXPECT_EQ(complete(first.item("code"), first.item("state"), kNonce).status, 200);
}

TEST_F(GoogleAuthRoutesTest, MalformedBodiesAreRejected)
{
    // In order: no nonce, a number, an empty text and one of 600 characters, which is too long.
    const Json cases[] = {
        Json::object(),
        Json{{"client_nonce", 5}},
        Json{{"client_nonce", ""}},
        Json{{"client_nonce", std::string(600, 'n')}},
    };
    for (const Json &body : cases) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(sendJson(*m_client, "POST", "/auth/google/start", body).status, 400);
    }
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/google/complete",
                       Json{{"code", "c"}, {"client_nonce", kNonce}})
                  .status,
              400);
    // Sent as raw text, since as a Json value the same words would be a valid JSON string.
    EXPECT_EQ(send(*m_client, "POST", "/auth/google/start", "not json").status, 400);
}

} // namespace
} // namespace server_tests
