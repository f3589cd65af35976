/*
 * Reduces an HTTP exchange to a status, a JSON body and headers, and builds accounts on top of
 * that. Registration and login go through sendJson to send, and accountFrom picks the id and
 * tokens out of the answer. The resulting Account then makes the bearer header for later requests.
 * Failures along the way are recorded as test failures or as status 0, and the helpers still
 * return a value. The fixture does this once in SetUp, so its tests start with a usable account.
 */
#pragma once
// Signing up and calling the server as a user, for tests of the account routes.

#include "tests/server/server_client.h"
#include "tests/support/server_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace server_tests {

// Shared by signUp and logIn, so an account made by the one can log in through the other without
// naming a password.
inline const std::string defaultPassword = "correct horse 1";

// A status of 0 means no answer arrived, and body then holds the error as text. An answer without
// content leaves body null.
struct Reply final {
    int status = 0;
    Json body;
    httplib::Headers headers;
};

// Sends method path with body (JSON text, or none when empty) and extra headers.
inline Reply send(httplib::Client &client, const std::string &method, const std::string &path,
                  const std::string &body = {}, httplib::Headers headers = {})
{
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = std::move(headers);
    if (!body.empty()) {
        request.body = body;
        request.set_header("Content-Type", "application/json");
    }
    const httplib::Result result = client.send(request);
    // Without an answer the result holds no response to read. Status 0 matches no expected code,
    // so the caller's check fails and can print the reason from the body.
    if (!result)
        return {0, Json("no reply: " + httplib::to_string(result.error())), {}};
    Reply reply{result->status, Json(), result->headers};
    if (!result->body.empty())
        reply.body = jsonBody(result);
    return reply;
}

inline Reply sendJson(httplib::Client &client, const std::string &method, const std::string &path,
                      const Json &body, httplib::Headers headers = {})
{
    return send(client, method, path, toolkit::json::dump(body), std::move(headers));
}

inline httplib::Headers bearer(const std::string &accessToken, httplib::Headers more = {})
{
    more.emplace("Authorization", "Bearer " + accessToken);
    return more;
}

// A signed-up user: its AuthResponse parts.
struct Account final {
    std::string id;
    std::string email;
    std::string accessToken;
    std::string refreshToken;
    [[nodiscard]] httplib::Headers auth(httplib::Headers more = {}) const
    {
        return bearer(accessToken, std::move(more));
    }
};

// Anything without a user object, such as an error answer, yields an account with only the email
// set. The checks come first because [] on a const Json needs the key to exist and value() throws
// on a non-object.
inline Account accountFrom(const Json &authResponse, const std::string &email)
{
    Account account;
    account.email = email;
    if (authResponse.is_object() && authResponse.contains("user")
        && authResponse["user"].is_object()) {
        account.id = authResponse["user"].value("id", std::string());
        account.accessToken = authResponse.value("access_token", std::string());
        account.refreshToken = authResponse.value("refresh_token", std::string());
    }
    return account;
}

// Registers email with defaultPassword; fails the test when that does not answer 201.
inline Account signUp(httplib::Client &client, const std::string &email,
                      const std::string &displayName = "Tester")
{
    const Reply reply = sendJson(client, "POST", "/auth/register",
                             Json{{"email", email}, {"password", defaultPassword},
                                  {"display_name", displayName}});
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
    // failure the account comes back without tokens.
    EXPECT_EQ(reply.status, 201) << reply.body;
    return accountFrom(reply.body, email);
}

inline Account logIn(httplib::Client &client, const std::string &email,
                     const std::string &password = defaultPassword)
{
    const Reply reply = sendJson(client, "POST", "/auth/login",
                             Json{{"email", email}, {"password", password}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return accountFrom(reply.body, email);
}

inline Json message(const std::string &text)
{
    return Json{{"message", text}};
}


// A server per test with Ann signed up (and Bob when asked), a client, and call() as Ann or as
// another account. The sign-in limit is raised so that set-ups never meet it.
class SignedInServerTest : public testing_support::ServerTest {
protected:
    explicit SignedInServerTest(bool withBob = false) : m_withBob(withBob) {}

    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_AUTH_RATE_LIMIT", "1000"}};
        return options;
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // checked here before the server is used.
        if (HasFatalFailure())
            return;
        m_client = clientFor(server());
        m_ann = signUp(*m_client, "ann@example.com", "Ann");
        if (m_withBob)
            m_bob = signUp(*m_client, "bob@example.com", "Bob");
    }

    // A null body means no body at all, and then no Content-Type is set either.
    Reply callAs(const Account &account, const std::string &method, const std::string &path,
                 const Json &body = nullptr, httplib::Headers extra = {})
    {
        return send(*m_client, method, path, body.is_null() ? std::string() : body.dump(),
                    account.auth(std::move(extra)));
    }

    std::unique_ptr<httplib::Client> m_client;
    Account m_ann;
    // Stays empty, without tokens, unless the fixture was constructed with withBob.
    Account m_bob;

private:
    bool m_withBob;
};

} // namespace server_tests
