// The JSON helpers every route uses.
#include "server/http/json_reply.h"
#include "server/http/request_body.h"
#include "server/http/route_error.h"

#include <httplib.h>
#include <gtest/gtest.h>

namespace server_tests {
namespace {

using server::Json;

// Exercises body parsing and reply writing directly on httplib request and response objects, with
// no server running. Input is wrapped in a minimal POST request, and written replies are checked
// by status, content type and body.
httplib::Request requestWithBody(std::string body)
{
    httplib::Request request;
    request.method = "POST";
    request.path = "/x";
    request.body = std::move(body);
    return request;
}

// Comparing the dumped text, not the parsed value, makes the key order part of the check: "b" must
// stay ahead of "a".
TEST(JsonReply, ReadingAValidBodyKeepsItsKeyOrder)
{
    const Json body = server::parseJsonBody(requestWithBody(R"({"b": [1, {"c": null}], "a": "x"})"));
    EXPECT_EQ(toolkit::json::dump(body), R"({"b":[1,{"c":null}],"a":"x"})");
}

TEST(JsonReply, ReadingAnInvalidBodyRefusesWith400AndAMessage)
{
    try {
        (void)server::parseJsonBody(requestWithBody("{\"a\": tru}"));
        // Reached only if no exception was thrown; without it the test would pass when the bad
        // body was accepted.
        FAIL() << "an invalid body was read";
    } catch (const server::RouteError &error) {
        EXPECT_EQ(error.status, 400);
        EXPECT_TRUE(error.message.starts_with("Request body is not valid JSON: ")) << error.message;
        EXPECT_EQ(error.message.find("json.exception"), std::string::npos)
            << "the parser's internal tag leaked: " << error.message;
    }
}

TEST(JsonReply, ErrorMessagesOfAnyTextStayValidJson)
{
    // The two texts differ only where the message is not valid UTF-8: the lone byte 0xFF comes
    // back as U+FFFD, written EF BF BD.
    struct MessageCase {
        std::string message;
        std::string expected;
    };
    const MessageCase cases[] = {
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash and\nnewline\ttab", "back\\slash and\nnewline\ttab"},
        {"é ✓ 日本", "é ✓ 日本"},
        {"bad \xff byte", "bad \xEF\xBF\xBD byte"}, // replaced, not thrown on
        {"", ""},
    };
    for (const MessageCase &c : cases) {
        SCOPED_TRACE(c.expected);
        httplib::Response response;
        server::writeError(response, 409, c.message);
        EXPECT_EQ(response.status, 409);
        EXPECT_EQ(response.get_header_value("Content-Type"), "application/json");
        // Parsing the body back checks the text a client would see, whichever way quotes and
        // newlines were escaped.
        const std::optional<Json> reply = toolkit::json::tryParse(std::string_view(response.body));
        ASSERT_TRUE(reply.has_value()) << response.body;
        EXPECT_EQ(*reply, Json({{"message", c.expected}}));
    }
}

TEST(JsonReply, WritingKeepsKeyOrderAndStatus)
{
    httplib::Response response;
    Json value = Json::object();
    // Inserted against alphabetical order, so an object that sorted its keys would fail the
    // comparison.
    value["zeta"] = 1;
    value["alpha"] = Json::array({true, nullptr});
    server::writeJson(response, value, 201);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, R"({"zeta":1,"alpha":[true,null]})");
    EXPECT_EQ(response.get_header_value("Content-Type"), "application/json");
}

} // namespace
} // namespace server_tests
