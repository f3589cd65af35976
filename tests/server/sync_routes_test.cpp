// The change feed and the realtime event stream over HTTP: paging and cursors, last operation
// per id, per-user isolation, resync, stream frames, pings, the stream cap and ending on stop.
#include "tests/server/account_client.h"
#include "tests/server/event_stream_connection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace server_tests {
namespace {

using namespace std::chrono_literals;
using testing_support::ServerTest;
using testing_support::TestServer;
using Clock = std::chrono::steady_clock;

// The tests write to the feed through /_test/change, so each one decides exactly which keys, ids
// and operations are in it and in what order.
class SyncRoutesTest : public SignedInServerTest {
protected:
    SyncRoutesTest() : SignedInServerTest(true) {}

    testing_support::TestServer::Options serverOptions() const override
    {
        auto options = SignedInServerTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_TEST_ROUTES", "1");
        // Pings every second keep the tests short that wait for a ping or for a dead connection to
        // be noticed.
        options.environment.insert("VARNOSET_SERVER_SSE_PING_SECONDS", "1");
        return options;
    }

    // Adds one entry to the account's feed. ASSERT_EQ leaves only this helper, not the calling
    // test, which goes on with the failure recorded.
    void change(const Account &account, const std::string &key, const std::string &id,
                bool deleted = false)
    {
        const Reply reply = sendJson(*m_client, "POST", "/_test/change",
                                     Json{{"key", key}, {"id", id}, {"deleted", deleted}},
                                     account.auth());
        ASSERT_EQ(reply.status, 200) << reply.body;
    }

    // Returns the body of a feed page. The check is an EXPECT because gtest's ASSERT macros need a
    // function that returns void. It also means that a resync has to come with status 200, not as
    // an error.
    Json feed(const Account &account, const std::string &query)
    {
        const Reply reply = send(*m_client, "GET", "/sync/changes?" + query, {}, account.auth());
        EXPECT_EQ(reply.status, 200) << query << ": " << reply.body;
        return reply.body;
    }

    // The value expected under one key of "changes". Both lists are present even when one is
    // empty.
    static Json entry(std::vector<std::string> upserts, std::vector<std::string> deletes)
    {
        return Json{{"upserts", Json(upserts)}, {"deletes", Json(deletes)}};
    }

};

TEST_F(SyncRoutesTest, NeedsAValidAccessToken)
{
    for (const auto &[method, path] : {std::pair{"GET", "/sync/changes?since=0"},
                                       std::pair{"GET", "/realtime/events"},
                                       std::pair{"POST", "/_test/change"}}) {
        SCOPED_TRACE(std::string(method) + " " + path);
        // No token, a malformed one and Ann's refresh token. The last was issued by this server,
        // but it must not pass as an access token.
        for (const httplib::Headers &headers :
             {httplib::Headers{}, bearer("x.y.z"), bearer(m_ann.refreshToken)}) {
            const Reply reply = send(*m_client, method, path, "{}", headers);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.body, message("Not authenticated"));
        }
    }
    EventStreamConnection anonymous(server().port(), "");
    EXPECT_EQ(anonymous.status(), 401);
}

TEST_F(SyncRoutesTest, PagesFollowTheCursorUntilHasMoreIsFalse)
{
    // A cursor is a string, "0" for an empty feed, and not a JSON number.
    EXPECT_EQ(feed(m_ann, "since=0"),
              (Json{{"changes", Json::object()}, {"next_cursor", "0"}, {"has_more", false},
                    {"resync", false}}));
    for (const char *id : {"t1", "t2", "t3", "t4", "t5"})
        change(m_ann, "tasks", id);

    // Five changes with a limit of 2 make pages of 2, 2 and 1, so has_more must be true, true and
    // false.
    const std::vector<std::vector<std::string>> expectedPages = {{"t1", "t2"}, {"t3", "t4"}, {"t5"}};
    std::string cursor = "0";
    std::vector<long long> cursors;
    for (std::size_t page = 0; page < expectedPages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const Json body = feed(m_ann, "since=" + cursor + "&limit=2");
        EXPECT_EQ(body["changes"], (Json{{"tasks", entry(expectedPages[page], {})}}));
        EXPECT_EQ(body["has_more"], page + 1 < expectedPages.size());
        EXPECT_EQ(body["resync"], false);
        ASSERT_TRUE(body["next_cursor"].is_string());
        cursor = body["next_cursor"].get<std::string>();
        // Compared as numbers, because as strings "10" would sort before "9".
        cursors.push_back(std::stoll(cursor));
        if (page > 0) {
            EXPECT_GT(cursors[page], cursors[page - 1]);
        }
    }
    // At the head: nothing more, and the cursor stays.
    EXPECT_EQ(feed(m_ann, "since=" + cursor + "&limit=2"),
              (Json{{"changes", Json::object()}, {"next_cursor", cursor}, {"has_more", false},
                    {"resync", false}}));
    // The default page and a limit above the maximum both hold all five.
    for (const char *query : {"since=0", "since=0&limit=5000"}) {
        const Json body = feed(m_ann, query);
        EXPECT_EQ(body["changes"], (Json{{"tasks", entry({"t1", "t2", "t3", "t4", "t5"}, {})}}))
            << query;
        // Reading in one go must end at the same cursor as reading page by page.
        EXPECT_EQ(body["next_cursor"], cursor) << query;
        EXPECT_EQ(body["has_more"], false) << query;
    }
    // Unlike a limit that is too large, which is still served, one that is not a positive whole
    // number is refused. An empty value counts as wrong too, not as left out.
    for (const char *limit : {"0", "-1", "abc", "2.5", ""}) {
        const Reply reply =
            send(*m_client, "GET", std::string("/sync/changes?since=0&limit=") + limit, {}, m_ann.auth());
        EXPECT_EQ(reply.status, 400) << "limit=" << limit;
        EXPECT_TRUE(reply.body.contains("message")) << reply.body;
    }
}

TEST_F(SyncRoutesTest, EachIdIsListedOnceUnderItsLastOperation)
{
    // Entries in order: a set, b set, a deleted, n set, n deleted, b set, x deleted, x set. The
    // last operation decides, so b and x end up as upserts, and a and n as deletes.
    change(m_ann, "tasks", "a");
    change(m_ann, "tasks", "b");
    change(m_ann, "tasks", "a", true);
    change(m_ann, "notes", "n");
    change(m_ann, "notes", "n", true);
    change(m_ann, "tasks", "b");
    change(m_ann, "areas", "x", true);
    change(m_ann, "areas", "x");
    const Json body = feed(m_ann, "since=0");
    EXPECT_EQ(body["changes"], (Json{{"areas", entry({"x"}, {})},
                                     {"notes", entry({}, {"n"})},
                                     {"tasks", entry({"b"}, {"a"})}}));
    // Paged, the last operation is the one within each page.
    const Json first = feed(m_ann, "since=0&limit=3");
    // The limit counts entries, not ids: the first three are a set, b set and a deleted, which
    // leaves b as an upsert and a as a delete.
    EXPECT_EQ(first["changes"], (Json{{"tasks", entry({"b"}, {"a"})}}));
    // The next three are n set, n deleted and b set. So b is listed again, although the first page
    // already had it: each id is unique within a page, not across pages.
    const Json second = feed(m_ann, "since=" + first["next_cursor"].get<std::string>() + "&limit=3");
    EXPECT_EQ(second["changes"], (Json{{"notes", entry({}, {"n"})}, {"tasks", entry({"b"}, {})}}));
}

TEST_F(SyncRoutesTest, TheTestRouteRejectsBadChanges)
{
    // A body of the right shape with an unacceptable value, such as an unknown key or an empty id,
    // gives 422. A missing member or a wrong type gives 400.
    const std::pair<Json, int> cases[] = {
        {Json{{"key", "widgets"}, {"id", "a"}}, 422},
        {Json{{"key", "tasks"}, {"id", ""}}, 422},
        {Json{{"key", "tasks"}}, 400},
        {Json{{"key", 3}, {"id", "a"}}, 400},
        {Json{{"key", "tasks"}, {"id", "a"}, {"deleted", "yes"}}, 400},
        {Json::array(), 400},
    };
    for (const auto &[body, status] : cases)
        EXPECT_EQ(sendJson(*m_client, "POST", "/_test/change", body, m_ann.auth()).status, status) << body;
    // None of the refused changes may have left an entry behind.
    EXPECT_EQ(feed(m_ann, "since=0")["changes"], Json::object());
}

TEST_F(SyncRoutesTest, EachUserSeesOnlyTheirOwnChanges)
{
    // Bob's write comes last on purpose of the final check: his newest cursor has to lie above
    // Ann's for it to be foreign to her.
    change(m_ann, "tasks", "ann-1");
    change(m_bob, "tasks", "bob-1");
    change(m_ann, "notes", "ann-2");
    change(m_bob, "people", "bob-2", true);

    const Json ann = feed(m_ann, "since=0");
    EXPECT_EQ(ann["changes"], (Json{{"notes", entry({"ann-2"}, {})}, {"tasks", entry({"ann-1"}, {})}}));
    const Json bob = feed(m_bob, "since=0");
    EXPECT_EQ(bob["changes"], (Json{{"people", entry({}, {"bob-2"})}, {"tasks", entry({"bob-1"}, {})}}));
    // Bob's newest cursor lies beyond Ann's newest entry: for Ann it is not a cursor of hers.
    EXPECT_EQ(feed(m_ann, "since=" + bob["next_cursor"].get<std::string>())["resync"], true);
}

TEST_F(SyncRoutesTest, ACursorNotHandedOutAsksForAResync)
{
    change(m_ann, "tasks", "a");
    change(m_ann, "tasks", "b");
    const std::string head = feed(m_ann, "since=0")["next_cursor"].get<std::string>();
    // Well formed, but one past the newest entry, so no page can have handed it out.
    const std::string future = std::to_string(std::stoll(head) + 1);
    // Signs, a leading space, a fraction and an empty value are all refused, and so is a number
    // too large for 64 bits. c_str() gives the last item the same type as the literals, which the
    // braced list needs.
    for (const std::string cursor : {"abc", "-1", "+1", "", "1.5", " 1", "99999999999999999999", future.c_str()}) {
        SCOPED_TRACE("since=" + cursor);
        // Encoded so that "+1" and " 1" arrive as written; a bare plus in a query is commonly read
        // as a space. The reply names the current head as next_cursor, which gives the client a
        // valid place to go on from after its resync.
        EXPECT_EQ(feed(m_ann, "since=" + httplib::detail::encode_query_param(cursor)),
                  (Json{{"changes", Json::object()}, {"next_cursor", head}, {"has_more", false},
                        {"resync", true}}));
    }
    // A new user's only valid cursor is "0".
    const Account cid = signUp(*m_client, "cid@example.com", "Cid");
    // Ann's entries are there already, but Cid's own feed is empty, so 1 lies beyond its head of
    // "0".
    EXPECT_EQ(feed(cid, "since=1"),
              (Json{{"changes", Json::object()}, {"next_cursor", "0"}, {"has_more", false},
                    {"resync", true}}));
}

TEST_F(SyncRoutesTest, StreamSendsPingsAndInvalidatesAfterTheUsersWrites)
{
    EventStreamConnection ann(server().port(), m_ann.accessToken);
    EventStreamConnection bob(server().port(), m_bob.accessToken);
    ASSERT_EQ(ann.status(), 200);
    ASSERT_EQ(bob.status(), 200);
    EXPECT_EQ(ann.header("content-type"), "text/event-stream");
    EXPECT_EQ(ann.header("cache-control"), "no-cache");

    // With a 1-s interval, pings keep coming while nothing happens.
    const auto started = Clock::now();
    // Two pings at one per second take about 2 s, so the limit of 3.5 s below leaves room for
    // delay but would catch a much longer interval.
    const std::vector<std::string> idle = ann.frames(2, 4s);
    // A line that starts with a colon is a comment in an event stream: it keeps the connection
    // busy without reaching the client as an event.
    EXPECT_EQ(idle, (std::vector<std::string>{": ping\n\n", ": ping\n\n"}));
    EXPECT_LT(Clock::now() - started, 3500ms);

    change(m_ann, "tasks", "a");
    change(m_ann, "notes", "n");
    std::set<std::string> entities;
    const auto deadline = Clock::now() + 5s;
    // The two writes may be announced in one event or in two, so the keys are gathered in a set
    // until both have been seen. Pings can arrive in between, which is why a deadline bounds the
    // loop and not a number of frames.
    while (entities.size() < 2 && Clock::now() < deadline) {
        for (const Json &event : EventStreamConnection::events(ann.frames(1, 1s))) {
            ASSERT_EQ(event.value("type", ""), "sync_invalidate") << event;
            ASSERT_TRUE(event.contains("entities") && event["entities"].is_array()) << event;
            for (const Json &key : event["entities"])
                entities.insert(key.get<std::string>());
        }
    }
    EXPECT_EQ(entities, (std::set<std::string>{"notes", "tasks"}));
    // Frames must end in plain newlines, without carriage returns.
    EXPECT_FALSE(ann.sawCarriageReturnInBody());

    // Bob's stream only pinged.
    for (const std::string &frame : bob.frames(3, 2s))
        EXPECT_EQ(frame, ": ping\n\n");
}

TEST_F(SyncRoutesTest, StreamsPerUserAreCappedAndFreedWhenClientsLeave)
{
    std::vector<std::unique_ptr<EventStreamConnection>> streams;
    // Eight open streams are allowed for one user, and the ninth is refused with 429. The vector
    // holds on to them, so they still count when that one is tried.
    for (int i = 0; i < 8; ++i) {
        streams.push_back(std::make_unique<EventStreamConnection>(server().port(), m_ann.accessToken));
        ASSERT_EQ(streams.back()->status(), 200) << "stream " << i;
    }
    EventStreamConnection refused(server().port(), m_ann.accessToken);
    EXPECT_EQ(refused.status(), 429);
    EXPECT_FALSE(refused.header("retry-after").empty());
    EXPECT_TRUE(refused.header("x-ratelimit-scope").empty());
    // Others are still served: another user's stream and ordinary requests.
    EventStreamConnection bob(server().port(), m_bob.accessToken);
    EXPECT_EQ(bob.status(), 200);
    EXPECT_EQ(send(*m_client, "GET", "/sync/changes?since=0", {}, m_ann.auth()).status, 200);

    // A client that hangs up frees its slot once the server's next writes fail.
    streams.front()->close();
    int status = 0;
    // The server notices the hang-up only when it writes, and pings go out once a second, so the
    // slot comes free after a delay. Trying every 250 ms for up to 6 s allows for that; status
    // starts at 0 so that the loop is entered.
    for (const auto deadline = Clock::now() + 6s; status != 200 && Clock::now() < deadline;) {
        std::this_thread::sleep_for(250ms);
        // The connection is a temporary that lasts for this one statement. The loop ends with the
        // first 200, so no more than one attempt is ever accepted.
        status = EventStreamConnection(server().port(), m_ann.accessToken).status();
    }
    EXPECT_EQ(status, 200);
}

// Pings far apart, so only the stop itself can end the streams in time.
class SyncStopTest : public SyncRoutesTest {
protected:
    TestServer::Options serverOptions() const override
    {
        TestServer::Options options = SyncRoutesTest::serverOptions();
        // Replaces the 1 that the base class has put in and keeps the rest of its settings. The
        // next ping is then far beyond the 3 s allowed for the stop.
        options.environment["VARNOSET_SERVER_SSE_PING_SECONDS"] = "60";
        return options;
    }
};

TEST_F(SyncStopTest, OpenStreamsDoNotHoldUpAStop)
{
    EventStreamConnection ann(server().port(), m_ann.accessToken);
    EventStreamConnection bob(server().port(), m_bob.accessToken);
    ASSERT_EQ(ann.status(), 200);
    ASSERT_EQ(bob.status(), 200);
    const auto started = Clock::now();
    ASSERT_EQ(::kill(pid_t(server().processId()), SIGTERM), 0);
    ASSERT_TRUE(server().waitForExit(3s)) << "still running with open streams";
    EXPECT_LT(Clock::now() - started, 3s);
    // Open streams must not turn the stop into a failure: the exit code is the same as without
    // any.
    EXPECT_EQ(server().exitCode(), 0);
    // The clients must see their connections end as well, and not be left waiting on a server that
    // is gone.
    EXPECT_TRUE(ann.waitForEnd(2s));
    EXPECT_TRUE(bob.waitForEnd(2s));
}

} // namespace
} // namespace server_tests
