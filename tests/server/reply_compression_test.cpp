// Compressed replies: the encoding the client's Accept-Encoding prefers, decoding to the JSON
// an uncompressing client gets, and idempotent replays compressed for each repeat's own client.
#include "tests/server/account_client.h"

#include <gtest/gtest.h>

#include <string>

namespace server_tests {
namespace {

// Sends the same content under different Accept-Encoding headers and checks both the encoding
// chosen and the JSON that comes out. The first test uses the echo test route, which is why the
// fixture turns test routes on, and compares Content-Length with the plain text's size to see that
// compression really took place. The second repeats one idempotent write with one key, so the
// stored answer has to be encoded afresh for each request.
class ReplyCompressionTest : public SignedInServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_TEST_ROUTES", "1");
        return options;
    }
};

// A list as large as a long list reply, ~60 KB.
Json largeList()
{
    Json rows = Json::array();
    // Keys and most texts repeat from row to row, which lets the list shrink below a quarter of
    // its size, while the ids differ: i = 2 gives "3f1c115838-row".
    for (int i = 0; i < 300; ++i)
        rows.push_back(Json{{"id", "3f1c" + std::to_string(100000 + i * 7919) + "-row"},
                            {"title", "Row number " + std::to_string(i)},
                            {"user_agent", "Mozilla/5.0 (Windows NT 10.0) Chrome/120.0"},
                            {"created_at", "2024-03-01T10:00:00.000Z"},
                            {"position", i * 1.5},
                            {"done", i % 3 == 0}});
    return rows;
}

TEST_F(ReplyCompressionTest, AReplyTakesTheEncodingTheClientPrefersAndDecodesToItsJson)
{
    struct EncodingCase {
        const char *offered; // Accept-Encoding; none when empty
        const char *encoding;
    };
    // With equal weights br wins over gzip. Otherwise the higher weight does, so gzip at 0.8 beats
    // br at 0.4, and deflate is passed over even at its default weight of 1. A weight of 0,
    // however many decimals it has, rules a coding out.
    const EncodingCase cases[] = {
        {"", ""},
        {"identity", ""},
        {"deflate", ""},
        {"br", "br"},
        {"gzip", "gzip"},
        {"gzip, deflate, br", "br"},
        {"BR", "br"}, // coding names have no case
        {"deflate, gzip;q=0.8, br;q=0.4", "gzip"},
        {"br;q=0, gzip", "gzip"},
        {"gzip;q=0", ""},
        {"br;q=0.0, gzip;q=0.000", ""},
    };
    const Json list = largeList();
    const std::string text = toolkit::json::dump(list);
    // Guards the size checks below: a short list might not compress to a quarter.
    ASSERT_GT(text.size(), 50000u);
    for (const EncodingCase &c : cases) {
        SCOPED_TRACE(std::string("Accept-Encoding: ") + c.offered);
        httplib::Headers headers;
        if (*c.offered)
            headers.emplace("Accept-Encoding", c.offered);
        // The client decodes what it is sent; Content-Length is what went over the wire.
        const Reply reply = send(*m_client, "POST", "/_test/echo", text, headers);
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.body, list);
        // equal_range also covers the missing header, which is read as the empty string the table
        // uses for no encoding.
        const auto encoding = reply.headers.equal_range("Content-Encoding");
        EXPECT_EQ(encoding.first == encoding.second ? "" : encoding.first->second, c.encoding);
        // A second Content-Type, added while the body is encoded, would show here as 2.
        EXPECT_EQ(reply.headers.count("Content-Type"), 1u);
        const auto length = reply.headers.find("Content-Length");
        ASSERT_NE(length, reply.headers.end());
        if (*c.encoding)
            EXPECT_LT(std::stoul(length->second), text.size() / 4);
        else
            EXPECT_EQ(std::stoul(length->second), text.size());
    }

    // A short reply and an error must also come out as their usual JSON for a client that offers
    // br; whether they are compressed is left open.
    const httplib::Headers brotli = {{"Accept-Encoding", "br"}};
    const Reply small = send(*m_client, "GET", "/health", {}, brotli);
    EXPECT_EQ(small.status, 200);
    EXPECT_EQ(small.body, Json({{"status", "ok"}}));
    const Reply refused = send(*m_client, "GET", "/nope", {}, brotli);
    EXPECT_EQ(refused.status, 404);
    EXPECT_EQ(refused.body, message("Not found"));
}

TEST_F(ReplyCompressionTest, AReplayOfAnIdempotentWriteIsEncodedForItsOwnClient)
{
    // All three requests carry this key and the same body, so the first creates the tag and the
    // others get its reply again, status 201 included.
    const std::string key = "0123456789abcdef0123456789abcdef";
    const Reply first = callAs(m_ann, "POST", "/tags", Json{{"name", "Once"}},
                               {{"Idempotency-Key", key}, {"Accept-Encoding", "br"}});
    ASSERT_EQ(first.status, 201) << first.body;
    const Reply plain =
        callAs(m_ann, "POST", "/tags", Json{{"name", "Once"}}, {{"Idempotency-Key", key}});
    EXPECT_EQ(plain.status, 201);
    EXPECT_EQ(plain.body, first.body);
    // The first client took br, this one offers nothing: a replay of the stored encoded bytes
    // would fail here.
    EXPECT_EQ(plain.headers.count("Content-Encoding"), 0u);
    const Reply gzip = callAs(m_ann, "POST", "/tags", Json{{"name", "Once"}},
                              {{"Idempotency-Key", key}, {"Accept-Encoding", "gzip"}});
    EXPECT_EQ(gzip.body, first.body);
    const auto encoding = gzip.headers.find("Content-Encoding");
    ASSERT_NE(encoding, gzip.headers.end());
    EXPECT_EQ(encoding->second, "gzip");
}

} // namespace
} // namespace server_tests
