// Sign-up, sign-in, token refresh and sign-out over HTTP, and the rules access tokens obey.
#include "tests/server/account_client.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace server_tests {
namespace {

using testing_support::ServerTest;
using testing_support::TestServer;

// Encodes with the URL alphabet and without "=" padding, the form each part of a JWT takes. A
// 32-byte signature thus comes out as 43 characters, where padded base64 would have 44.
std::string base64Url(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

// Decodes one part of a token without checking the signature: index 0 is the header, 1 the
// payload. The index is not checked, so it must stay within 0 to 2. A token that can't be read
// yields a JSON string naming the trouble in place of an object.
Json jwtPart(const std::string &token, int index)
{
    const QList<QByteArray> parts = QByteArray::fromStdString(token).split('.');
    // An empty part still counts, so "header.payload." splits into three and passes this check.
    if (parts.size() != 3)
        return "not three parts";
    return toolkit::json::tryParse(QByteArray::fromBase64(parts[index], QByteArray::Base64UrlEncoding))
        .value_or(Json("not JSON"));
}

// Makes a token the way the server does, so that tests can forge ones that are right in all but
// one respect. The signature is HMAC-SHA256 whatever `alg` the header claims; the HS512 case
// relies on that to differ from a good token in its header alone.
std::string signWith(const QByteArray &secret, const std::string &header, const std::string &payload)
{
    const std::string input = base64Url(header) + '.' + base64Url(payload);
    // The signature covers the encoded text with its dot, not the raw JSON. Signing the raw parts
    // would give tokens that the server refuses for the wrong reason.
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArray::fromStdString(input), secret,
                                                            QCryptographicHash::Sha256);
    return input + '.' + base64Url(mac.toStdString());
}

// Whole seconds, the unit of the `exp` claim. This is the test process's own clock, so comparisons
// with times the server wrote need some slack.
std::int64_t nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Runs the server with room for 1000 sign-in attempts, so the long case tables below meet the
// answer under test and not a 429. The limiter itself is tested with its own fixture further down.
class AuthRoutesTest : public ServerTest {
protected:
    TestServer::Options serverOptions() const override
    {
        return {.environment = {{"VARNOSET_SERVER_AUTH_RATE_LIMIT", "1000"},
                                {"VARNOSET_SERVER_ACCESS_TTL_SECONDS", ""}}};
    }

    // Reads the server's signing key as raw bytes from its data folder. If the file can't be
    // opened the expectation fails but the test runs on with an empty key, which is why callers
    // check for 32 bytes.
    QByteArray secret()
    {
        QFile file(server().dataDir() + "/token_secret");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

// The address is sent with blanks around it and capitals inside, so the reply also shows that it
// is trimmed and lowercased before it is stored.
TEST_F(AuthRoutesTest, RegisterAnswersTheNewUserAndAWorkingTokenPair)
{
    auto client = clientFor(server());
    const Reply reply = sendJson(*client, "POST", "/auth/register",
                             Json{{"email", "  Ann.Lee@Example.COM "},
                                  {"password", defaultPassword},
                                  {"display_name", "Ann"}});
    // Fatal checks, because everything below indexes into the body and would only add noise after
    // a failed sign-up.
    ASSERT_EQ(reply.status, 201) << reply.body;
    ASSERT_TRUE(reply.body.is_object());
    std::vector<std::string> topKeys;
    for (const auto &[key, value] : reply.body.items())
        topKeys.push_back(key);
    // The keys are compared as a list, so a field that is added, dropped or moved fails here, as
    // it does for the user's keys below. A new field of the API has to be entered in these lists.
    EXPECT_EQ(topKeys, (std::vector<std::string>{"user", "access_token", "refresh_token"}));

    const Json &user = reply.body["user"];
    std::vector<std::string> keys;
    for (const auto &[key, value] : user.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id", "email", "display_name", "avatar_url", "timezone", "email_verified",
                        "has_password", "ai_include_tasks", "ai_include_notes",
                        "ai_include_knowledge", "ai_include_calendar", "ai_include_people",
                        "created_at", "updated_at", "last_login_at"}));
    EXPECT_EQ(user["email"], "ann.lee@example.com");
    EXPECT_EQ(user["display_name"], "Ann");
    EXPECT_EQ(user["timezone"], "UTC");
    EXPECT_EQ(user["avatar_url"], nullptr);
    EXPECT_EQ(user["has_password"], true);
    EXPECT_EQ(user["email_verified"], false);
    EXPECT_EQ(user["ai_include_tasks"], true);
    EXPECT_EQ(user["ai_include_people"], false);
    // UTC with exactly three digits of milliseconds: "2026-03-02T07:00:00.000Z" matches,
    // "2026-03-02T07:00:00Z" does not.
    const QRegularExpression iso(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)");
    EXPECT_TRUE(iso.match(QString::fromStdString(user["created_at"].get<std::string>())).hasMatch())
        << user;
    EXPECT_EQ(user["created_at"], user["updated_at"]);

    const std::string access = reply.body["access_token"];
    EXPECT_EQ(jwtPart(access, 0)["alg"], "HS256");
    const Json payload = jwtPart(access, 1);
    EXPECT_EQ(payload["sub"], user["id"]);
    ASSERT_TRUE(payload["exp"].is_number_integer()) << payload;
    // The lifetime is 900 seconds. The 5 seconds of slack cover the time between the server
    // issuing the token and this line reading the clock.
    EXPECT_NEAR(double(payload["exp"].get<std::int64_t>() - nowSeconds()), 900.0, 5.0);
    // The refresh token is no JWT but 32 bytes in URL base64, so the check decodes it and counts
    // bytes, not characters.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(reply.body["refresh_token"]),
                                     QByteArray::Base64UrlEncoding)
                  .size(),
              32);

    const Reply me = send(*client, "GET", "/users/me", "", bearer(access));
    EXPECT_EQ(me.status, 200);
    // Sign-up and the profile route must describe the user identically, down to the timestamps. A
    // request that touched `updated_at` or `last_login_at` on the way would break this.
    EXPECT_EQ(me.body, user);
}

// Every body in the table is refused before an account exists, and the sign-up after the loop
// proves it by using the address that several of those bodies carried.
TEST_F(AuthRoutesTest, RegisterRejectsBadInputAndDuplicates)
{
    struct Case {
        const char *name;
        std::string body;
        int status;
        const char *message; // empty: any text
    };
    // Past the first two, each body has one thing wrong. The password is "12345678" wherever it is
    // not the point, exactly the 8 characters required, so that the length rule can't be what
    // refuses the other cases; "1234567" is one short.
    const Case cases[] = {
        {"not JSON", "{", 400, ""},
        {"an array", "[]", 400, "Request body must be a JSON object."},
        {"no email", R"({"password":"12345678","display_name":"A"})", 400, "email is required."},
        {"email not text", R"({"email":5,"password":"12345678","display_name":"A"})", 400,
         "email must be a string."},
        {"no at sign", R"({"email":"ann.example.com","password":"12345678","display_name":"A"})",
         400, "Enter a valid email address."},
        {"no dotted domain", R"({"email":"ann@example","password":"12345678","display_name":"A"})",
         400, "Enter a valid email address."},
        {"blank inside", R"({"email":"an n@example.com","password":"12345678","display_name":"A"})",
         400, "Enter a valid email address."},
        {"7-character password", R"({"email":"a@example.com","password":"1234567","display_name":"A"})",
         400, "Password must be at least 8 characters."},
        {"no password", R"({"email":"a@example.com","display_name":"A"})", 400,
         "password is required."},
        {"no display name", R"({"email":"a@example.com","password":"12345678"})", 400,
         "display_name is required."},
        {"blank display name", R"({"email":"a@example.com","password":"12345678","display_name":"  "})",
         400, "display_name must not be empty."},
    };
    auto client = clientFor(server());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*client, "POST", "/auth/register", c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        // Fatal, since the next check reads `message`. Even a body that is not JSON has to be
        // answered with a JSON object carrying a text.
        ASSERT_TRUE(reply.body.is_object() && reply.body["message"].is_string()) << reply.body;
        // Looks at the first character: an empty text starts with its terminator, which counts as
        // false, and the wording is then left open.
        if (*c.message) {
            EXPECT_EQ(reply.body["message"], std::string(c.message));
        }
    }
    // None of them made an account: the address is still free.
    signUp(*client, "a@example.com");
    const Reply again = sendJson(*client, "POST", "/auth/register",
                             Json{{"email", " A@EXAMPLE.com"}, {"password", "another pass"},
                                  {"display_name", "B"}});
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.body, message("An account with this email already exists."));
}

// A wrong password and an unknown address must get the same status and the same body, so that the
// answer doesn't tell whether an account exists.
TEST_F(AuthRoutesTest, LoginChecksEmailAndPassword)
{
    auto client = clientFor(server());
    const Account account = signUp(*client, "bo@example.com");
    struct Case {
        const char *name;
        Json body;
        int status;
    };
    // The table draws the line between 401 and 400: an empty password is a text that doesn't
    // match, hence 401, while a missing one or a number is a malformed request, hence 400.
    // Addresses ignore case, passwords don't.
    const Case cases[] = {
        {"right", Json{{"email", "bo@example.com"}, {"password", defaultPassword}}, 200},
        {"e-mail in another case", Json{{"email", " BO@Example.com "}, {"password", defaultPassword}}, 200},
        {"wrong password", Json{{"email", "bo@example.com"}, {"password", "wrong password"}}, 401},
        {"password in another case",
         Json{{"email", "bo@example.com"}, {"password", "CORRECT HORSE 1"}}, 401},
        {"unknown e-mail", Json{{"email", "nobody@example.com"}, {"password", defaultPassword}}, 401},
        {"empty password", Json{{"email", "bo@example.com"}, {"password", ""}}, 401},
        {"no password", Json{{"email", "bo@example.com"}}, 400},
        {"password not text", Json{{"email", "bo@example.com"}, {"password", 12345678}}, 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = sendJson(*client, "POST", "/auth/login", c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.status == 200) {
            EXPECT_EQ(reply.body["user"]["id"], account.id);
            EXPECT_TRUE(reply.body["user"]["last_login_at"].is_string()) << reply.body;
            // Signing in opens a session with its own refresh token; it must not hand out the one
            // from sign-up again.
            EXPECT_NE(reply.body["refresh_token"], account.refreshToken);
            EXPECT_EQ(send(*client, "GET", "/users/me", "",
                           bearer(reply.body["access_token"]))
                          .status,
                      200);
        } else if (c.status == 401) {
            EXPECT_EQ(reply.body, message("Invalid email or password."));
        }
    }
}

// Follows one session through two rotations: sign-up gives the first token, the first refresh
// swaps it for `next`, and `next` is good for a single swap too.
TEST_F(AuthRoutesTest, RefreshRotatesThePairAndRejectsUsedTokens)
{
    auto client = clientFor(server());
    const Account account = signUp(*client, "cy@example.com");

    const Reply first = sendJson(*client, "POST", "/auth/refresh",
                             Json{{"refresh_token", account.refreshToken}});
    ASSERT_EQ(first.status, 200) << first.body;
    std::vector<std::string> keys;
    for (const auto &[key, value] : first.body.items())
        keys.push_back(key);
    // Unlike sign-up, a refresh answers the pair alone, with no user object. The client keeps the
    // one it has.
    EXPECT_EQ(keys, (std::vector<std::string>{"access_token", "refresh_token"}));
    const std::string next = first.body["refresh_token"];
    EXPECT_NE(next, account.refreshToken);
    EXPECT_EQ(jwtPart(first.body["access_token"], 1)["sub"], account.id);
    EXPECT_EQ(send(*client, "GET", "/users/me", "", bearer(first.body["access_token"])).status, 200);

    // The old token was used up by the rotation; the new one works exactly once as well.
    const Reply reused = sendJson(*client, "POST", "/auth/refresh",
                              Json{{"refresh_token", account.refreshToken}});
    EXPECT_EQ(reused.status, 401);
    EXPECT_TRUE(reused.body["message"].is_string()) << reused.body;
    EXPECT_EQ(sendJson(*client, "POST", "/auth/refresh", Json{{"refresh_token", next}}).status, 200);
    EXPECT_EQ(sendJson(*client, "POST", "/auth/refresh", Json{{"refresh_token", next}}).status, 401);

    struct Case {
        const char *name;
        std::string body;
        int status;
    };
    // A text that matches no live session gets 401, and that includes a perfectly valid access
    // token: the two kinds are not interchangeable. A body without a usable text gets 400.
    const Case cases[] = {
        {"unknown token", R"({"refresh_token":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})", 401},
        {"the access token", Json{{"refresh_token", account.accessToken}}.dump(), 401},
        {"missing", "{}", 400},
        {"empty", R"({"refresh_token":""})", 400},
        {"not text", R"({"refresh_token":7})", 400},
        {"not JSON", "refresh", 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*client, "POST", "/auth/refresh", c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.body.is_object() && reply.body["message"].is_string()) << reply.body;
    }
}

// Six requests present the same token at once. Checking the token and using it up must be one step
// on the server; if they were two, several racers could pass the check before the first one spent
// it.
TEST_F(AuthRoutesTest, ConcurrentRefreshesOfOneTokenRotateItOnce)
{
    auto client = clientFor(server());
    const Account account = signUp(*client, "cat@example.com");
    constexpr int racers = 6;
    // Each thread writes its own element and the array is read only after the joins, so no lock is
    // needed.
    std::array<int, racers> statuses{};
    std::vector<std::thread> threads;
    for (int i = 0; i < racers; ++i) {
        // `i` is captured by value because the loop goes on changing it. The rest may be captured
        // by reference, as all threads are joined before those variables go away.
        threads.emplace_back([&, i] {
            // A client of its own for each thread, so that the requests don't queue up behind one
            // shared connection.
            auto own = clientFor(server());
            statuses[std::size_t(i)] = sendJson(*own, "POST", "/auth/refresh",
                                                Json{{"refresh_token", account.refreshToken}})
                                           .status;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // One 200 and five 401 add up to all six racers, so together the two counts also rule out any
    // other answer, such as a 500 from a busy database.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), racers - 1);
}

// Two sessions of one user are opened, one by sign-up and one by sign-in. After one is signed out,
// a refresh with each token shows which of them is still alive.
TEST_F(AuthRoutesTest, LogoutRevokesItsRefreshTokenAndAlwaysSucceeds)
{
    auto client = clientFor(server());
    const Account account = signUp(*client, "di@example.com");
    const Account other = logIn(*client, "di@example.com");

    const Reply out = sendJson(*client, "POST", "/auth/logout", Json{{"refresh_token", account.refreshToken}});
    EXPECT_EQ(out.status, 204);
    EXPECT_EQ(sendJson(*client, "POST", "/auth/refresh", Json{{"refresh_token", account.refreshToken}}).status,
              401);
    // Only that session ended.
    EXPECT_EQ(sendJson(*client, "POST", "/auth/refresh", Json{{"refresh_token", other.refreshToken}}).status,
              200);

    // Signing out has nothing to report to the client: an unknown token, a missing field, text
    // that is not JSON and no body at all are answered with 204 like a real sign-out.
    for (const std::string &body : {std::string(R"({"refresh_token":"unknown"})"), std::string("{}"),
                                   std::string("not json"), std::string()}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(send(*client, "POST", "/auth/logout", body).status, 204);
    }
}

// The reply must not give away who has an account, so status and text are compared for a known
// address, the same one in capitals and an unknown one. Only a request without an address gets a
// 400, and blanks count as none.
TEST_F(AuthRoutesTest, ForgotPasswordAnswersAlikeForKnownAndUnknownAccounts)
{
    auto client = clientFor(server());
    signUp(*client, "ed@example.com");
    for (const char *email : {"ed@example.com", "ED@example.com", "nobody@example.com"}) {
        SCOPED_TRACE(email);
        const Reply reply = sendJson(*client, "POST", "/auth/forgot-password", Json{{"email", email}});
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, message("If the account exists, we sent a link."));
    }
    EXPECT_EQ(send(*client, "POST", "/auth/forgot-password", "{}").status, 400);
    EXPECT_EQ(send(*client, "POST", "/auth/forgot-password", R"({"email":"  "})").status, 400);
}

TEST_F(AuthRoutesTest, GoogleSignInIsNotAvailable)
{
    // The temporary client lives until the end of this statement, and the reply is kept by value,
    // so nothing dangles afterwards.
    const Reply reply = send(*clientFor(server()), "GET", "/auth/google/health");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, Json({{"enabled", false}}));
}

// Starts from a token that is known to be accepted, then sends variants that must all be refused,
// each both as a read and as a write with an idempotency key.
TEST_F(AuthRoutesTest, AccessTokensAreCheckedStrictly)
{
    auto client = clientFor(server());
    const Account account = signUp(*client, "fay@example.com");
    const Account other = signUp(*client, "gil@example.com");
    const QByteArray key = secret();
    ASSERT_EQ(key.size(), 32);
    // Ten minutes ahead, so that a slow run can't let the tokens expire and be refused for a
    // reason other than the one under test.
    const std::string future = std::to_string(nowSeconds() + 600);
    const std::string past = std::to_string(nowSeconds() - 10);
    const std::string hs256 = R"({"alg":"HS256","typ":"JWT"})";
    // Put together as text so that `exp` stays a bare number, as in
    // {"sub":"<id>","exp":1772435400}. The "exp as text" case differs from it by two quotes.
    const std::string payload = R"({"sub":")" + account.id + R"(","exp":)" + future + "}";

    // Our own signature over a good header and payload is accepted: the cases below differ
    // from it in one thing each.
    ASSERT_EQ(send(*client, "GET", "/users/me", "", bearer(signWith(key, hs256, payload))).status, 200);

    const QList<QByteArray> parts = QByteArray::fromStdString(account.accessToken).split('.');
    const std::string otherPayload =
        base64Url(R"({"sub":")" + other.id + R"(","exp":)" + future + "}");
    // Gives a token of the same length that is sure to differ: a final "A" becomes "B", any other
    // final character becomes "A".
    std::string flipped = account.accessToken;
    flipped.back() = flipped.back() == 'A' ? 'B' : 'A';

    struct Case {
        const char *name;
        httplib::Headers headers;
    };
    // The first cases break the header or the shape of the token, the middle ones the signature or
    // the algorithm. From "expired" on, the signature is made with the real key, so only the check
    // of the claims can refuse them.
    const Case cases[] = {
        {"no header", {}},
        {"no scheme", {{"Authorization", account.accessToken}}},
        {"basic scheme", {{"Authorization", "Basic " + account.accessToken}}},
        {"bearer without token", {{"Authorization", "Bearer "}}},
        {"garbage", bearer("not.a.jwt")},
        {"two parts", bearer(parts[0].toStdString() + "." + parts[1].toStdString())},
        {"changed signature", bearer(flipped)},
        {"payload swapped for another user's",
         bearer(parts[0].toStdString() + "." + otherPayload + "." + parts[2].toStdString())},
        {"alg none, no signature",
         bearer(base64Url(R"({"alg":"none","typ":"JWT"})") + "." + base64Url(payload) + ".")},
        {"alg none with the old signature",
         bearer(base64Url(R"({"alg":"none"})") + "." + parts[1].toStdString() + "."
                + parts[2].toStdString())},
        {"alg HS512 signed with the key", bearer(signWith(key, R"({"alg":"HS512"})", payload))},
        {"no alg", bearer(signWith(key, R"({"typ":"JWT"})", payload))},
        {"signed with another key",
         bearer(signWith(QByteArray(32, 'k'), hs256, payload))},
        {"expired", bearer(signWith(key, hs256, R"({"sub":")" + account.id + R"(","exp":)" + past + "}"))},
        {"no exp", bearer(signWith(key, hs256, R"({"sub":")" + account.id + R"("})"))},
        {"exp as text",
         bearer(signWith(key, hs256, R"({"sub":")" + account.id + R"(","exp":")" + future + "\"}"))},
        {"no sub", bearer(signWith(key, hs256, R"({"exp":)" + future + "}"))},
        {"unknown user",
         bearer(signWith(key, hs256, R"({"sub":"00000000-0000-0000-0000-000000000000","exp":)" + future + "}"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*client, "GET", "/users/me", "", c.headers);
        EXPECT_EQ(reply.status, 401) << reply.body;
        // One text for all cases: the reply doesn't say which check failed.
        EXPECT_EQ(reply.body, message("Not authenticated"));
        // A write with a key is checked inside its own transaction: refused alike, and its key
        // keeps no reply for a retry.
        httplib::Headers keyed = c.headers;
        keyed.emplace("Idempotency-Key", "0123456789abcdef0123456789abcdef");
        // All cases share this task id and the key above, so the owner's single create after the
        // loop answers for every refused write. Had one been kept, its title "Not mine" or a clash
        // would show there.
        const std::string task = R"({"id":"6f1c2b9e-3d4a-4e5f-8a7b-9c0d1e2f3a4b","title":"Not mine"})";
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Reply write = send(*client, "POST", "/tasks", task, keyed);
            EXPECT_EQ(write.status, 401) << write.body;
            EXPECT_EQ(write.body, message("Not authenticated"));
        }
    }
    // Nothing of the refused writes was kept: the same key and task go through for the owner.
    httplib::Headers owner = bearer(account.accessToken);
    owner.emplace("Idempotency-Key", "0123456789abcdef0123456789abcdef");
    const Reply created = send(*client, "POST", "/tasks",
                               R"({"id":"6f1c2b9e-3d4a-4e5f-8a7b-9c0d1e2f3a4b","title":"Mine"})", owner);
    EXPECT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.body["title"], "Mine");
}

TEST_F(AuthRoutesTest, TokenSecretIsPrivateToTheOwner)
{
    const QFile::Permissions permissions = QFile::permissions(server().dataDir() + "/token_secret");
    // Masks out reading and writing by the owner; whatever bit is left fails the test. Mode 0600
    // leaves nothing, 0640 would leave the group's read bit. Qt reports the current user and the
    // owner separately, so both are allowed for.
    EXPECT_EQ(permissions & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFile::Permissions());
    // Also shows that the file is there and readable, which the mask alone would not.
    EXPECT_EQ(secret().size(), 32);
}

TEST_F(AuthRoutesTest, BodiesOver10MegabytesAnswer413)
{
    auto client = clientFor(server());
    // Past the room an attachment of 10 MiB leaves for its form.
    const std::string huge = "{\"email\":\"" + std::string(10 * 1024 * 1024 + 64 * 1024, 'a') + "\"}";
    // Posted through the HTTP client directly, with a text of 10,551,296 letters in it. The result
    // is tested first because it holds no response when the connection fails, and `result->status`
    // would then be invalid.
    const httplib::Result result = client->Post("/auth/login", huge, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
    EXPECT_EQ(jsonBody(result), message("Request body too large"));
    // After turning away the large body the server still serves the next request.
    EXPECT_EQ(send(*client, "GET", "/health").status, 200);
}

// Access tokens live for one second here, and the test routes are switched on so that the clock
// can be moved instead of waited for.
class ShortLivedTokensTest : public ServerTest {
protected:
    TestServer::Options serverOptions() const override
    {
        return {.environment = {{"VARNOSET_SERVER_ACCESS_TTL_SECONDS", "1"},
                                {"VARNOSET_SERVER_AUTH_RATE_LIMIT", "1000"},
                                {"VARNOSET_SERVER_TEST_ROUTES", "1"}}};
    }
};

TEST_F(ShortLivedTokensTest, ExpiredAccessTokenAnswers401AndRefreshRenewsIt)
{
    auto client = clientFor(server());
    const Account account = signUp(*client, "hal@example.com");
    const Json payload = jwtPart(account.accessToken, 1);
    // Both times come from the token itself, so the difference is exact and needs no slack.
    EXPECT_EQ(payload["exp"].get<std::int64_t>() - payload["iat"].get<std::int64_t>(), 1);
    // The server's clock a second past the expiry, and held there (a real wait of seconds ran
    // late or early on a busy machine).
    const std::int64_t past = (payload["exp"].get<std::int64_t>() + 1) * 1000;
    // The route takes milliseconds, the claims are seconds. A token issued at second 100 expires
    // at 101, and the clock is put to 102000.
    ASSERT_EQ(sendJson(*client, "POST", "/_test/clock", Json{{"now_ms", past}}).status, 200);
    const Reply expired = send(*client, "GET", "/users/me", "", account.auth());
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body, message("Not authenticated"));
    const Reply renewed = sendJson(*client, "POST", "/auth/refresh",
                               Json{{"refresh_token", account.refreshToken}});
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    // The new token also lives for one second, but it is issued and checked on the held clock, so
    // a slow machine can't make it expire before this request.
    EXPECT_EQ(send(*client, "GET", "/users/me", "", bearer(renewed.body["access_token"])).status, 200);
}

// Three attempts in a window of 120 seconds; the fourth is refused. `expectLimited` takes the
// window as the longest wait it accepts, so the two numbers must change together.
class AuthRateLimitTest : public ServerTest {
protected:
    TestServer::Options serverOptions() const override
    {
        return {.environment = {{"VARNOSET_SERVER_AUTH_RATE_LIMIT", "3"},
                                {"VARNOSET_SERVER_AUTH_RATE_WINDOW_SECONDS", "120"}}};
    }
};

// Checks a refusal by the limiter. The fatal checks end this helper only, not the test that called
// it; they keep the missing headers from being dereferenced.
void expectLimited(const Reply &reply)
{
    EXPECT_EQ(reply.status, 429) << reply.body;
    EXPECT_TRUE(reply.body.is_object() && reply.body["message"].is_string()) << reply.body;
    const auto scope = reply.headers.find("x-ratelimit-scope");
    ASSERT_NE(scope, reply.headers.end());
    EXPECT_EQ(scope->second, "auth");
    const auto retry = reply.headers.find("retry-after");
    ASSERT_NE(retry, reply.headers.end());
    bool ok = false;
    // The conversion fails on anything but a whole number, so a date, which HTTP also permits in
    // this header, would not pass.
    const int seconds = QString::fromStdString(retry->second).toInt(&ok);
    EXPECT_TRUE(ok) << retry->second;
    EXPECT_GE(seconds, 1);
    EXPECT_LE(seconds, 120);
}

// Sign-up and sign-in draw on the same allowance: one sign-up and two wrong passwords use up all
// three attempts, and the right password then no longer helps.
TEST_F(AuthRateLimitTest, RepeatedAttemptsForOneEmailAnswer429EvenWithTheRightPassword)
{
    auto client = clientFor(server());
    signUp(*client, "ivy@example.com"); // attempt 1
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(sendJson(*client, "POST", "/auth/login",
                       Json{{"email", "ivy@example.com"}, {"password", "wrong password"}})
                      .status,
                  401);
    expectLimited(sendJson(*client, "POST", "/auth/login",
                       Json{{"email", "IVY@example.com"}, {"password", defaultPassword}}));
    expectLimited(sendJson(*client, "POST", "/auth/register",
                       Json{{"email", "ivy@example.com"}, {"password", defaultPassword},
                            {"display_name", "Ivy"}}));
}

// Each address is used once, so no count kept for an e-mail can reach three. The fourth request is
// refused by the count for the network address, though "j4" was never tried before.
TEST_F(AuthRateLimitTest, RepeatedAttemptsFromOneAddressAnswer429ForAnyEmail)
{
    auto client = clientFor(server());
    for (const char *email : {"j1@example.com", "j2@example.com", "j3@example.com"})
        EXPECT_EQ(sendJson(*client, "POST", "/auth/login",
                       Json{{"email", email}, {"password", "whatever pass"}})
                      .status,
                  401);
    expectLimited(sendJson(*client, "POST", "/auth/login",
                       Json{{"email", "j4@example.com"}, {"password", "whatever pass"}}));
    // Other routes are not limited.
    EXPECT_EQ(sendJson(*client, "POST", "/auth/forgot-password", Json{{"email", "j4@example.com"}}).status,
              200);
}

} // namespace
} // namespace server_tests
