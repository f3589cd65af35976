// The current user's routes over HTTP: profile, sessions, password, e-mail, preferences,
// account deletion, per-user isolation and Idempotency-Key replay.
#include "tests/server/account_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <thread>

namespace server_tests {
namespace {

using testing_support::ServerTest;
using testing_support::TestServer;

// Sends HTTP requests as Ann, who is already signed in when a test starts, and checks both the
// reply and what later requests read back. call() fills in Ann's headers, while send() also takes
// raw body text and an empty set of headers. Several tests walk a table whose rows share one
// account, so a row sees what earlier rows stored and the order of rows is part of the test. Where
// isolation matters, a second account, Bob, signs up on the same client, and the headers of each
// request decide who is calling.
class UserRoutesTest : public SignedInServerTest {
protected:
    // A null body is sent as no body at all, not as the JSON text null. Empty headers mean Ann's,
    // so a request without credentials cannot be made through here; use send() for that.
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               httplib::Headers headers = {})
    {
        return send(*m_client, method, path, body.is_null() ? std::string() : body.dump(),
                    headers.empty() ? m_ann.auth() : std::move(headers));
    }

};

// The token is checked before anything else about the request: the made-up session id gives 401
// rather than 404, and the empty object gives 401 rather than 400 on routes that need fields.
TEST_F(UserRoutesTest, EveryRouteNeedsAValidAccessToken)
{
    const std::pair<const char *, const char *> routes[] = {
        {"GET", "/users/me"},
        {"PATCH", "/users/me"},
        {"DELETE", "/users/me"},
        {"GET", "/users/me/sessions"},
        {"DELETE", "/users/me/sessions"},
        {"DELETE", "/users/me/sessions/some-id"},
        {"POST", "/users/me/password"},
        {"POST", "/users/me/email"},
        {"POST", "/users/me/resend-verification"},
        {"POST", "/users/me/delete/code"},
        {"GET", "/users/me/preferences"},
        {"PUT", "/users/me/preferences"},
    };
    for (const auto &[method, path] : routes) {
        SCOPED_TRACE(std::string(method) + " " + path);
        // No token, a malformed one, and a genuine refresh token. The last shows that a refresh
        // token does not pass as an access token.
        for (const httplib::Headers &headers :
             {httplib::Headers{}, bearer("x.y.z"), bearer(m_ann.refreshToken)}) {
            // send() and not call(), which would swap the empty headers for Ann's and make the
            // first round succeed.
            const Reply reply = send(*m_client, method, path, "{}", headers);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.body, message("Not authenticated"));
        }
    }
}

// Each row names one field to read back, so a refused row must still show the value left by the
// last accepted row.
TEST_F(UserRoutesTest, PatchChangesOnlyTheGivenFieldsAndEchoesTheZone)
{
    // Taken before any change, as the reference for the fields that no row may alter.
    const Json before = call("GET", "/users/me").body;
    struct Case {
        const char *name;
        Json body;
        int status;
        const char *key;     // the field to check afterwards
        Json expected;       // its value afterwards
    };
    // Keep the order. The first row stores Buenos Aires, and the five refused zones after it
    // expect to find it unchanged; likewise "Ann Lee" must be stored before the blank name is
    // tried. An empty avatar_url is accepted and reads back as null, while an empty timezone is
    // refused.
    const Case cases[] = {
        {"zone", Json{{"timezone", "America/Argentina/Buenos_Aires"}}, 200, "timezone",
         "America/Argentina/Buenos_Aires"},
        {"unknown zone", Json{{"timezone", "Mars/Olympus_Mons"}}, 400, "timezone",
         "America/Argentina/Buenos_Aires"},
        {"zone not text", Json{{"timezone", 3}}, 400, "timezone", "America/Argentina/Buenos_Aires"},
        {"empty zone", Json{{"timezone", ""}}, 400, "timezone", "America/Argentina/Buenos_Aires"},
        {"path as zone", Json{{"timezone", "../../etc/passwd"}}, 400, "timezone",
         "America/Argentina/Buenos_Aires"},
        {"zone in another case", Json{{"timezone", "europe/berlin"}}, 400, "timezone",
         "America/Argentina/Buenos_Aires"},
        {"name", Json{{"display_name", "Ann Lee"}}, 200, "display_name", "Ann Lee"},
        {"blank name", Json{{"display_name", "   "}}, 400, "display_name", "Ann Lee"},
        {"photo", Json{{"avatar_url", "https://example.com/a.png"}}, 200, "avatar_url",
         "https://example.com/a.png"},
        {"photo not text", Json{{"avatar_url", true}}, 400, "avatar_url", "https://example.com/a.png"},
        {"photo removed", Json{{"avatar_url", ""}}, 200, "avatar_url", nullptr},
        {"nothing", Json::object(), 200, "display_name", "Ann Lee"},
        {"not an object", Json::array(), 400, "display_name", "Ann Lee"},
        // One bad field rejects the whole request.
        {"good and bad together", Json{{"display_name", "Zed"}, {"timezone", "Nowhere/City"}}, 400,
         "display_name", "Ann Lee"},
        {"Etc zone", Json{{"timezone", "Etc/GMT+5"}}, 200, "timezone", "Etc/GMT+5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*m_client, "PATCH", "/users/me", c.body.dump(), m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        const Json after = call("GET", "/users/me").body;
        EXPECT_EQ(after[c.key], c.expected) << after;
        // An accepted PATCH answers with the whole profile, equal to what GET returns next, even
        // when the body was an empty object.
        if (c.status == 200) {
            EXPECT_EQ(reply.body, after);
        }
        else
            EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
        EXPECT_EQ(after["email"], before["email"]);
        EXPECT_EQ(after["created_at"], before["created_at"]);
    }
}

// Follows three sessions of one account: the one Ann starts with and two more logins. One is
// revoked by id, then the rest together.
TEST_F(UserRoutesTest, SessionsListMarksTheCurrentOneAndCanBeRevoked)
{
    const Account second = logIn(*m_client, "ann@example.com");
    const Account third = logIn(*m_client, "ann@example.com");
    // The access token is from Ann's first session, but the X-Refresh-Token header names the
    // second. The header alone decides which session is marked current.
    const Reply listed = call("GET", "/users/me/sessions", nullptr,
                              m_ann.auth({{"X-Refresh-Token", second.refreshToken}}));
    ASSERT_EQ(listed.status, 200) << listed.body;
    ASSERT_TRUE(listed.body.is_array());
    ASSERT_EQ(listed.body.size(), 3u) << listed.body;
    std::string secondId;
    for (const Json &session : listed.body) {
        std::vector<std::string> keys;
        for (const auto &[key, value] : session.items())
            keys.push_back(key);
        // Compares the order of the keys as well as their names, so Json has to keep them in the
        // order the server wrote them.
        EXPECT_EQ(keys, (std::vector<std::string>{"id", "user_agent", "ip_address", "created_at",
                                                  "last_used_at", "expires_at", "is_current"}));
        EXPECT_EQ(session["ip_address"], "127.0.0.1");
        EXPECT_TRUE(session["expires_at"].is_string() && session["created_at"].is_string());
        // Compared as text, which matches time order only while both timestamps share one format
        // that sorts by time.
        EXPECT_GT(session["expires_at"].get<std::string>(), session["created_at"].get<std::string>());
        if (session["is_current"] == true)
            secondId = session["id"];
    }
    // With exactly one current session, the id picked up in the loop above is certain to be the
    // second login's.
    EXPECT_EQ(std::count_if(listed.body.begin(), listed.body.end(),
                            [](const Json &s) { return s["is_current"] == true; }),
              1);
    // Stops here if no id was found, since the DELETE below would otherwise go to a path with
    // nothing after the last slash.
    ASSERT_FALSE(secondId.empty());

    // Without the header none is current.
    for (const Json &session : call("GET", "/users/me/sessions").body)
        EXPECT_EQ(session["is_current"], false);

    EXPECT_EQ(call("DELETE", "/users/me/sessions/" + secondId).status, 204);
    // Revoking a session also ends its refresh token, although that token has not been used
    // before.
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/refresh", Json{{"refresh_token", second.refreshToken}}).status,
              401);
    // Three sessions less the revoked one; it leaves the list instead of staying there marked as
    // revoked.
    EXPECT_EQ(call("GET", "/users/me/sessions").body.size(), 2u);
    EXPECT_EQ(call("DELETE", "/users/me/sessions/no-such-session").status, 404);

    EXPECT_EQ(call("DELETE", "/users/me/sessions").status, 204);
    // Ann's access token still works after all her sessions are revoked. Only the refresh tokens
    // stop at once.
    EXPECT_EQ(call("GET", "/users/me/sessions").body, Json::array());
    for (const std::string &token : {m_ann.refreshToken, third.refreshToken})
        EXPECT_EQ(sendJson(*m_client, "POST", "/auth/refresh", Json{{"refresh_token", token}}).status, 401);
}

// Bob's session id gets the same 404 status as an id that does not exist, so the status does not
// tell Ann that the session is real.
TEST_F(UserRoutesTest, AnotherUsersSessionIsNotFound)
{
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    const Reply bobs = call("GET", "/users/me/sessions", nullptr, bob.auth());
    // Signing up opens one session by itself, without a separate login.
    ASSERT_EQ(bobs.body.size(), 1u) << bobs.body;
    const std::string bobSession = bobs.body[0]["id"];
    for (const Json &session : call("GET", "/users/me/sessions").body)
        EXPECT_NE(session["id"], bobSession);

    const Reply reply = call("DELETE", "/users/me/sessions/" + bobSession);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, message("Not found"));
    // The refused DELETE must also have had no effect, which only Bob's own list can show.
    EXPECT_EQ(call("GET", "/users/me/sessions", nullptr, bob.auth()).body.size(), 1u);
    // Revoking all of Ann's sessions leaves Bob's.
    EXPECT_EQ(call("DELETE", "/users/me/sessions").status, 204);
    // A working refresh shows that Bob's session is still usable, not just listed.
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/refresh", Json{{"refresh_token", bob.refreshToken}}).status,
              200);
}

// A wrong old password gives 400, not 401, because the access token itself is valid.
TEST_F(UserRoutesTest, PasswordChangeNeedsTheOldPassword)
{
    struct Case {
        const char *name;
        Json body;
        int status;
    };
    // The accepted row has to stay last: it replaces defaultPassword, which the rows before it
    // send as the old password.
    const Case cases[] = {
        {"wrong old", Json{{"old_password", "not my password"}, {"new_password", "brand new pass"}}, 400},
        {"short new", Json{{"old_password", defaultPassword}, {"new_password", "short"}}, 400},
        {"no new", Json{{"old_password", defaultPassword}}, 400},
        {"no old", Json{{"new_password", "brand new pass"}}, 400},
        {"right", Json{{"old_password", defaultPassword}, {"new_password", "brand new pass"}}, 204},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("POST", "/users/me/password", c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        // Only refusals carry a message; success is a 204, which has no body.
        if (c.status == 400) {
            EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
        }
    }
    // Both halves are needed: the old password must stop working and the new one must log in.
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/login",
                   Json{{"email", "ann@example.com"}, {"password", defaultPassword}})
                  .status,
              401);
    logIn(*m_client, "ann@example.com", "brand new pass");
}

// Addresses are trimmed and lowercased before they are compared or stored.
TEST_F(UserRoutesTest, EmailChangeNeedsThePasswordAndAFreeAddress)
{
    signUp(*m_client, "taken@example.com");
    struct Case {
        const char *name;
        Json body;
        int status;
    };
    const Case cases[] = {
        {"wrong password", Json{{"password", "not my password"}, {"new_email", "new@example.com"}}, 400},
        {"invalid address", Json{{"password", defaultPassword}, {"new_email", "new-at-example"}}, 400},
        {"taken address", Json{{"password", defaultPassword}, {"new_email", " Taken@Example.com"}}, 409},
        {"no address", Json{{"password", defaultPassword}}, 400},
        {"right", Json{{"password", defaultPassword}, {"new_email", "New@Example.com"}}, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("POST", "/users/me/email", c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.status == 409) {
            EXPECT_EQ(reply.body, message("An account with this email already exists."));
        }
    }
    // The access token issued under the old address still identifies the account, which now shows
    // the normalised address.
    EXPECT_EQ(call("GET", "/users/me").body["email"], "new@example.com");
    logIn(*m_client, "new@example.com");
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/login",
                   Json{{"email", "ann@example.com"}, {"password", defaultPassword}})
                  .status,
              401);
}

// Neither route fails when no mail goes out: the first answers an empty 204, the second says so in
// its body.
TEST_F(UserRoutesTest, VerificationAndDeletionCodeAreNotSent)
{
    EXPECT_EQ(call("POST", "/users/me/resend-verification").status, 204);
    const Reply code = call("POST", "/users/me/delete/code");
    EXPECT_EQ(code.status, 200);
    EXPECT_EQ(code.body, Json({{"sent", false}}));
}

TEST_F(UserRoutesTest, DeletingTheAccountNeedsThePasswordAndRemovesEverything)
{
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    struct Case {
        const char *name;
        // Raw text instead of Json, so that a request with no body at all can be a row.
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"no body", "", 400},
        {"empty object", "{}", 400},
        {"code only", R"({"code":"123456"})", 400},
        {"wrong password", R"({"password":"not my password"})", 400},
        {"password not text", R"({"password":12345678})", 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*m_client, "DELETE", "/users/me", c.body, m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
        // After each refusal the account must still be there, or the later rows would get 401
        // instead of 400.
        EXPECT_EQ(call("GET", "/users/me").status, 200);
    }

    EXPECT_EQ(call("DELETE", "/users/me", Json{{"password", defaultPassword}}).status, 204);
    // Here the access token stops working at once, unlike after revoking sessions, because its
    // user no longer exists.
    EXPECT_EQ(call("GET", "/users/me").status, 401);
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/refresh", Json{{"refresh_token", m_ann.refreshToken}}).status,
              401);
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/login",
                   Json{{"email", "ann@example.com"}, {"password", defaultPassword}})
                  .status,
              401);
    // The address is free again, and the other account is untouched.
    signUp(*m_client, "ann@example.com");
    EXPECT_EQ(call("GET", "/users/me", nullptr, bob.auth()).body["email"], "bob@example.com");
}

// PUT merges into what is stored. Entries inside sidebar_config are merged one by one, any other
// top-level key is replaced whole, and null removes at both levels.
TEST_F(UserRoutesTest, PreferencesMergeSidebarEntriesOneByOne)
{
    // A new account already has an empty sidebar_config, so readers find the key before anything
    // is stored.
    EXPECT_EQ(call("GET", "/users/me/preferences").body, Json({{"sidebar_config", Json::object()}}));

    struct Step {
        const char *name;
        Json body;
        Json expected;
    };
    // Each step starts from the previous result. The second sends only list_today and order, yet
    // list_done and theme survive; the third then drops list_done alone.
    const Step steps[] = {
        {"first entries",
         Json{{"sidebar_config", {{"list_today", "compact"}, {"list_done", true}}}, {"theme", "dark"}},
         Json{{"sidebar_config", {{"list_today", "compact"}, {"list_done", true}}}, {"theme", "dark"}}},
        {"one entry changed, one added",
         Json{{"sidebar_config", {{"list_today", "full"}, {"order", Json::array({"a", "b"})}}}},
         Json{{"sidebar_config",
               {{"list_today", "full"}, {"list_done", true}, {"order", Json::array({"a", "b"})}}},
              {"theme", "dark"}}},
        {"null removes an entry", Json{{"sidebar_config", {{"list_done", nullptr}}}},
         Json{{"sidebar_config", {{"list_today", "full"}, {"order", Json::array({"a", "b"})}}},
              {"theme", "dark"}}},
        {"top-level key replaced", Json{{"theme", Json{{"mode", "light"}}}},
         Json{{"sidebar_config", {{"list_today", "full"}, {"order", Json::array({"a", "b"})}}},
              {"theme", Json{{"mode", "light"}}}}},
        {"top-level null removes", Json{{"theme", nullptr}},
         Json{{"sidebar_config", {{"list_today", "full"}, {"order", Json::array({"a", "b"})}}}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const Reply reply = call("PUT", "/users/me/preferences", step.body);
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.body, step.expected);
        EXPECT_EQ(call("GET", "/users/me/preferences").body, step.expected);
    }

    const Json stored = call("GET", "/users/me/preferences").body;
    // A sidebar_config that is text or an array, a body that is not an object, and broken JSON.
    // The last cannot be built as a Json value, so all four are sent as text.
    for (const std::string &body : {std::string(R"({"sidebar_config":"x"})"),
                                   std::string(R"({"sidebar_config":[1]})"), std::string("[]"),
                                   std::string("{")}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(send(*m_client, "PUT", "/users/me/preferences", body, m_ann.auth()).status, 400);
    }
    // Compared with the copy taken before the loop, so a refused body that was partly stored would
    // show.
    EXPECT_EQ(call("GET", "/users/me/preferences").body, stored);

    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    EXPECT_EQ(call("GET", "/users/me/preferences", nullptr, bob.auth()).body,
              Json({{"sidebar_config", Json::object()}}));
}

TEST_F(UserRoutesTest, RepeatedIdempotencyKeyReplaysTheFirstReplyWithoutWritingAgain)
{
    const std::string key = "0123456789abcdef0123456789abcdef";
    const Reply first = call("PATCH", "/users/me", Json{{"display_name", "First"}},
                             m_ann.auth({{"Idempotency-Key", key}}));
    ASSERT_EQ(first.status, 200) << first.body;
    // The same key with a different body: the reply still carries "First", so the key decides on
    // the replay and the new body is ignored.
    const Reply replay = call("PATCH", "/users/me", Json{{"display_name", "Second"}},
                              m_ann.auth({{"Idempotency-Key", key}}));
    EXPECT_EQ(replay.status, 200);
    EXPECT_EQ(replay.body, first.body);
    EXPECT_EQ(call("GET", "/users/me").body["display_name"], "First");

    // Keys belong to one user: Bob's same key runs his own write.
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    const Reply bobs = call("PATCH", "/users/me", Json{{"display_name", "Bobby"}},
                            bob.auth({{"Idempotency-Key", key}}));
    EXPECT_EQ(bobs.status, 200);
    EXPECT_EQ(bobs.body["display_name"], "Bobby");
    // The id shows that Bob got a reply about himself, not Ann's stored one.
    EXPECT_EQ(bobs.body["id"], bob.id);

    // Another key, or none, writes.
    EXPECT_EQ(call("PATCH", "/users/me", Json{{"display_name", "Third"}},
                   m_ann.auth({{"Idempotency-Key", "ffffffffffffffffffffffffffffffff"}}))
                  .body["display_name"],
              "Third");

    // A replayed delete answers as the first time, not 404.
    const Account other = logIn(*m_client, "ann@example.com");
    std::string sessionId;
    // The new login's refresh token marks its session as current, which is how its id is found
    // among Ann's sessions.
    for (const Json &s : call("GET", "/users/me/sessions", nullptr,
                              m_ann.auth({{"X-Refresh-Token", other.refreshToken}}))
                             .body)
        if (s["is_current"] == true)
            sessionId = s["id"];
    ASSERT_FALSE(sessionId.empty());
    const httplib::Headers deleteKey = m_ann.auth({{"Idempotency-Key", "1111"}});
    EXPECT_EQ(call("DELETE", "/users/me/sessions/" + sessionId, nullptr, deleteKey).status, 204);
    EXPECT_EQ(call("DELETE", "/users/me/sessions/" + sessionId, nullptr, deleteKey).status, 204);
    // Without a key, deleting a session that is already revoked also gives 204; the 404 is for ids
    // that never belonged to the caller.
    EXPECT_EQ(call("DELETE", "/users/me/sessions/" + sessionId).status, 204);

    // A rejected write is replayed as rejected too: a retry gives the same answer.
    const httplib::Headers badKey = m_ann.auth({{"Idempotency-Key", "2222"}});
    EXPECT_EQ(call("PUT", "/users/me/preferences", Json{{"sidebar_config", 1}}, badKey).status, 400);
    // This body is valid and would be accepted under a fresh key, so the 400 can only be the
    // stored reply.
    EXPECT_EQ(call("PUT", "/users/me/preferences", Json{{"sidebar_config", {{"a", 1}}}}, badKey).status,
              400);

    // An empty PATCH is otherwise accepted with 200, so the refusal comes from the 201-character
    // key.
    EXPECT_EQ(call("PATCH", "/users/me", Json::object(),
                   m_ann.auth({{"Idempotency-Key", std::string(201, 'k')}}))
                  .status,
              400);
}

// Five requests race with five different names under one key. Any of them may win, so the replies
// are compared with the stored profile, not with a fixed name.
TEST_F(UserRoutesTest, ConcurrentRequestsWithOneKeyWriteOnce)
{
    constexpr int racers = 5;
    std::array<Reply, racers> replies;
    std::vector<std::thread> threads;
    for (int i = 0; i < racers; ++i) {
        // i is captured by value because the loop variable moves on while the threads run. Each
        // thread writes only its own slot of the array, so no lock is needed, and has its own
        // client so that requests can overlap.
        threads.emplace_back([&, i] {
            auto own = clientFor(server());
            replies[std::size_t(i)] =
                sendJson(*own, "PATCH", "/users/me", Json{{"display_name", "Racer " + std::to_string(i)}},
                         m_ann.auth({{"Idempotency-Key", "abababababababababababababababab"}}));
        });
    }
    // The replies may be read only after every thread has ended.
    for (std::thread &thread : threads)
        thread.join();
    const Json stored = call("GET", "/users/me").body;
    for (const Reply &reply : replies) {
        // The losers get 200 and the winner's body, not a conflict; a second write would show as a
        // different name.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, stored);
    }
}

} // namespace
} // namespace server_tests
