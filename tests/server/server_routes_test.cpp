// What varnoset-server answers over HTTP: /health, JSON 404s, 400s for bodies that are not JSON,
// 500s for handlers that throw, the request log, and the test routes' held replies.
#include "tests/server/server_client.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace server_tests {
namespace {

using testing_support::ServerTest;
using testing_support::TestServer;

// Runs the server with its test routes switched on. The echo, throw, hold and release requests
// below get their answers only with this setting.
class ServerRoutesTest : public ServerTest {
protected:
    TestServer::Options serverOptions() const override
    {
        return {.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}}};
    }
};

TEST_F(ServerRoutesTest, HealthAnswersStatusOk)
{
    const httplib::Result result = clientFor(server())->Get("/health");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(jsonBody(result), Json({{"status", "ok"}}));
}

struct RequestCase {
    const char *method;
    const char *path;
};

TEST_F(ServerRoutesTest, UnknownPathsAndMethodsAnswerJsonNotFound)
{
    // The expected answer is 404 throughout, also for a known path with the wrong method, where a
    // server might answer 405 instead.
    const RequestCase cases[] = {
        {"GET", "/"},
        {"GET", "/nope"},
        {"GET", "/health/"},       // no prefix or trailing-slash matching
        {"GET", "/healthz"},
        {"GET", "/health/extra"},
        {"GET", "/HEALTH"},        // paths are case-sensitive
        {"GET", "/auth/login"},
        {"POST", "/health"},       // a known path with another method
        {"PUT", "/health"},
        {"PATCH", "/health"},
        {"DELETE", "/health"},
        {"OPTIONS", "/health"},
        {"POST", "/nope"},
        {"DELETE", "/nowhere/1"},
        {"GET", "/_test/echo"},    // a test route with the wrong method
    };
    auto client = clientFor(server());
    for (const RequestCase &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // The request is built by hand because send() takes the method as a string, so one loop
        // covers all methods, including those for which httplib has a function of its own.
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        // The other methods carry a valid JSON body, which shows that a body does not change the
        // answer.
        if (request.method != "GET" && request.method != "OPTIONS")
            request.body = R"({"title": "x"})";
        const httplib::Result result = client->send(request);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
        // Compared as a whole, so an extra member in the reply fails the test as well.
        EXPECT_EQ(jsonBody(result), Json({{"message", "Not found"}}));
    }
}

TEST_F(ServerRoutesTest, HeadOfUnknownPathAnswersNotFoundWithoutBody)
{
    // A reply to HEAD has the status of the matching GET but never a body, so the JSON message
    // seen in the test above must be missing here.
    const httplib::Result result = clientFor(server())->Head("/nope");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(result->body, "");
}

TEST_F(ServerRoutesTest, BodyThatIsNotJsonAnswers400WithMessage)
{
    // A body must be exactly one JSON value: a valid object followed by more text or by a second
    // object is refused too. The case with the NUL byte passes its length, 9, because a
    // std::string made from a plain literal would end at the NUL and hold only the first four
    // characters.
    const std::string bodies[] = {
        "",
        "   ",
        "{",
        "{\"a\":}",
        "{'a': 1}",
        "not json",
        "[1, 2",
        "nul",
        "{\"a\": 1} trailing",
        "{\"a\": 1}{\"b\": 2}",
        "\"\xff\xfe\"",            // invalid UTF-8 inside a string
        std::string("{\"a\"\0: 1}", 9), // a NUL byte
        std::string(10000, '['),   // deep nesting, never closed
    };
    auto client = clientFor(server());
    for (const std::string &body : bodies) {
        // Cut to 40 characters, or a failure in the case with 10000 brackets would flood the
        // output.
        SCOPED_TRACE("body: " + body.substr(0, 40));
        const httplib::Result result = client->Post("/_test/echo", body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        const Json reply = jsonBody(result);
        ASSERT_TRUE(reply.is_object()) << reply;
        EXPECT_EQ(reply.size(), 1u) << reply;
        const Json *message = toolkit::json::member(reply, "message");
        ASSERT_NE(message, nullptr) << reply;
        ASSERT_TRUE(message->is_string()) << reply;
        // Only the start of the message is fixed. What follows may depend on where and why parsing
        // failed, so it is left open here and printed on failure.
        EXPECT_TRUE(message->get<std::string>().starts_with("Request body is not valid JSON"))
            << reply;
    }
    // The server must have survived all of these bodies, the deeply nested one above all, which
    // could exhaust the stack of a recursive parser.
    const httplib::Result health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(ServerRoutesTest, JsonBodyIsReadAndWrittenWithKeyOrderKept)
{
    // "zeta" stands before "alpha" and "b" before "a", so a parser that sorts its keys would
    // change the text. The body has no spaces between its tokens and contains unescaped non-ASCII
    // characters, so it comes back byte for byte only if the server writes compact JSON and leaves
    // such characters alone.
    const std::string body = R"({"zeta":1,"alpha":{"b":[1,2.5,"x"],"a":null},"mid":"é ✓","t":true})";
    const httplib::Result result =
        clientFor(server())->Post("/_test/echo", body, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(result->body, body);
}

TEST_F(ServerRoutesTest, ThrowingHandlerAnswers500AndServerKeepsServing)
{
    struct ThrowCase {
        const char *kind;
        const char *logged;
    };
    // One exception derived from std::exception and one that is not, since a handler that catches
    // only the first kind would let the second through.
    const ThrowCase cases[] = {
        {"std", "GET /_test/throw failed: test route failure"},
        {"other", "GET /_test/throw failed: non-standard exception"},
    };
    auto client = clientFor(server());
    for (const ThrowCase &c : cases) {
        SCOPED_TRACE(c.kind);
        const httplib::Result result = client->Get(std::string("/_test/throw?kind=") + c.kind);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 500);
        // The reply is the same for both kinds: the text of the exception goes to the log and does
        // not reach the client.
        EXPECT_EQ(jsonBody(result), Json({{"message", "Internal server error"}}));
        // Read without waiting, so the failure has to be logged before the reply goes out. The
        // request log tested further down is different: its lines follow the reply and have to be
        // polled for.
        EXPECT_TRUE(server().stderrText().contains(QString::fromUtf8(c.logged)))
            << server().stderrText().toStdString();
    }
    const httplib::Result health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_TRUE(server().isRunning());
}

TEST_F(ServerRoutesTest, HeldReplyWaitsForItsReleaseWhileOthersAreServed)
{
    // Hold and release go over a client of their own, because the one that sends the held request
    // is blocked until its reply comes.
    auto control = clientFor(server());
    // The hold is known by its key and catches by method and path. The request caught below is
    // "/health?probe=1", so the query takes no part in the match.
    const std::string hold = R"({"key": "h1", "method": "GET", "path": "/health"})";
    ASSERT_EQ(control->Post("/_test/hold", hold, "application/json")->status, 200);

    // Atomic because this thread reads it while the other may be writing. heldStatus can be a
    // plain int, since it is read only after join().
    std::atomic<bool> answered = false;
    int heldStatus = 0;
    std::thread held([&] {
        const httplib::Result result = clientFor(server())->Get("/health?probe=1");
        heldStatus = result ? result->status : -1;
        answered = true;
    });
    // Only the first matching request is held: the route answered it, its reply waits.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return jsonBody(control->Get("/_test/hold?key=h1"))["caught"] == Json(true);
    }));
    // This request would match the hold as well, so it must come after the catch is confirmed.
    // Sent earlier, it could be the one held, and this thread would wait for a release that only
    // it can send.
    const httplib::Result other = control->Get("/health");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    // Shows that the first reply is really still waiting after another request has been served in
    // full.
    EXPECT_FALSE(answered);

    ASSERT_EQ(control->Post("/_test/release", R"({"key": "h1"})", "application/json")->status, 200);
    held.join();
    EXPECT_EQ(heldStatus, 200);
}

TEST(ServerTestRoutes, AreAbsentWithoutTheSetting)
{
    TestServer server;
    // The fixture's own environment may hold the setting; say so explicitly.
    ASSERT_TRUE(server.start({.environment = {{"VARNOSET_SERVER_TEST_ROUTES", ""}}}))
        << server.errorText().toStdString();
    auto client = clientFor(server);
    // With the test routes on, this request answers 500 and the echo below answers 200. A 404 for
    // both therefore means that the routes do not exist.
    const httplib::Result thrown = client->Get("/_test/throw?kind=std");
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->status, 404);
    const httplib::Result echoed = client->Post("/_test/echo", "{}", "application/json");
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->status, 404);
}

TEST(ServerRequestLog, VerboseServerLogsOneLinePerRequest)
{
    TestServer server;
    ASSERT_TRUE(server.start({.environment = {{"VARNOSET_SERVER_VERBOSE", "1"},
                                              {"VARNOSET_SERVER_TEST_ROUTES", "1"}}}))
        << server.errorText().toStdString();
    auto client = clientFor(server);
    ASSERT_TRUE(client->Get("/health"));
    ASSERT_TRUE(client->Delete("/nope"));
    ASSERT_TRUE(client->Post("/_test/echo", "{", "application/json"));
    // The line is written after the reply is sent.
    const QStringList expected = {"GET /health -> 200", "DELETE /nope -> 404",
                                  "POST /_test/echo -> 400"};
    EXPECT_TRUE(testing_support::waitUntil([&] {
        const QString log = server.stderrText();
        // Each line is looked for together with its newline, so a line that has only partly
        // arrived does not count yet. The order of the lines is not checked.
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString &line) { return log.contains(line + u'\n'); });
    })) << server.stderrText().toStdString();
}

TEST(ServerRequestLog, QuietServerLogsNoRequests)
{
    TestServer server;
    ASSERT_TRUE(server.start({.environment = {{"VARNOSET_SERVER_VERBOSE", ""}}}))
        << server.errorText().toStdString();
    auto client = clientFor(server);
    ASSERT_TRUE(client->Get("/health"));
    // A 404 must leave no trace in the log either.
    ASSERT_TRUE(client->Get("/nope"));
    server.stop(); // every reply, and any line after it, is done once the server has ended
    // All of stderr has to be empty, so starting and stopping may not write anything there either.
    EXPECT_EQ(server.stderrText(), "");
}

} // namespace
} // namespace server_tests
