// The JSON helpers every route uses.
#include "server/http/json_reply.h"

#include <httplib.h>
#include <gtest/gtest.h>

namespace server_tests {
namespace {

using server::Json;

httplib::Request requestWithBody(std::string body)
{
    httplib::Request request;
    request.method = "POST";
    request.path = "/x";
    request.body = std::move(body);
    return request;
}

TEST(JsonReply, ReadingAValidBodyLeavesTheReplyUntouched)
{
    httplib::Response response;
    const std::optional<Json> body =
        server::readJsonBody(requestWithBody(R"({"b": [1, {"c": null}], "a": "x"})"), response);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(toolkit::json::dump(*body), R"({"b":[1,{"c":null}],"a":"x"})");
    // The route still decides the status and body.
    EXPECT_EQ(response.status, -1);
    EXPECT_EQ(response.body, "");
    EXPECT_FALSE(response.has_header("Content-Type"));
}

TEST(JsonReply, ReadingAnInvalidBodyWrites400WithAMessage)
{
    httplib::Response response;
    const std::optional<Json> body = server::readJsonBody(requestWithBody("{\"a\": tru}"), response);
    EXPECT_FALSE(body.has_value());
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(response.get_header_value("Content-Type"), "application/json");
    const std::optional<Json> reply = toolkit::json::tryParse(std::string_view(response.body));
    ASSERT_TRUE(reply.has_value()) << response.body;
    ASSERT_TRUE(reply->is_object());
    const std::string message = reply->value("message", "");
    EXPECT_TRUE(message.starts_with("Request body is not valid JSON: ")) << message;
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << "the parser's internal tag leaked: " << message;
}

TEST(JsonReply, ErrorMessagesOfAnyTextStayValidJson)
{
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
        const std::optional<Json> reply = toolkit::json::tryParse(std::string_view(response.body));
        ASSERT_TRUE(reply.has_value()) << response.body;
        EXPECT_EQ(*reply, Json({{"message", c.expected}}));
    }
}

TEST(JsonReply, WritingKeepsKeyOrderAndStatus)
{
    httplib::Response response;
    Json value = Json::object();
    value["zeta"] = 1;
    value["alpha"] = Json::array({true, nullptr});
    server::writeJson(response, value, 201);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, R"({"zeta":1,"alpha":[true,null]})");
    EXPECT_EQ(response.get_header_value("Content-Type"), "application/json");
}

} // namespace
} // namespace server_tests
