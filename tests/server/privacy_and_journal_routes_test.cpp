// The assistant's data-access map and the journal area over HTTP: defaults, partial writes, the
// refusals naming their key, isolation between users, and one journal however often asked.
#include "tests/server/account_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace server_tests {
namespace {

const Json kDefaultPrivacy = {{"include_tasks", true},   {"include_notes", true},
                              {"include_knowledge", true}, {"include_people", false},
                              {"include_calendar", true}};

// The status line's code of a request sent byte for byte (headers our clients always add left
// out), or 0 when nothing came within two seconds.
int rawStatus(int port, const std::string &request)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        pollfd entry{socket, POLLIN, 0};
        char buffer[1024];
        while (reply.size() < 12 && ::poll(&entry, 1, 2000) > 0) {
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            reply.append(buffer, std::size_t(got));
        }
    }
    if (socket >= 0)
        ::close(socket);
    return reply.rfind("HTTP/1.1 ", 0) == 0 && reply.size() >= 12 ? std::stoi(reply.substr(9, 3)) : 0;
}

class PrivacyAndJournalRoutesTest : public SignedInServerTest {
protected:
    PrivacyAndJournalRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
};

TEST_F(PrivacyAndJournalRoutesTest, PrivacyMapStartsFromDefaultsAndTakesPartialChangesPerUser)
{
    const Reply first = call("GET", "/users/me/privacy-settings");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.body, kDefaultPrivacy);

    const Reply changed = call("PUT", "/users/me/privacy-settings",
                               Json{{"include_people", true}, {"include_calendar", false}});
    ASSERT_EQ(changed.status, 200) << changed.body;
    Json expected = kDefaultPrivacy;
    expected["include_people"] = true;
    expected["include_calendar"] = false;
    EXPECT_EQ(changed.body, expected);
    EXPECT_EQ(call("GET", "/users/me/privacy-settings").body, expected);

    // A later one-key change keeps the earlier ones.
    const Reply again = call("PUT", "/users/me/privacy-settings", Json{{"include_tasks", false}});
    expected["include_tasks"] = false;
    EXPECT_EQ(again.body, expected);

    EXPECT_EQ(call("GET", "/users/me/privacy-settings", nullptr, &m_bob).body, kDefaultPrivacy);
    // Nor is the preference map touched.
    EXPECT_FALSE(call("GET", "/users/me/preferences").body.contains("include_people"));
}

TEST_F(PrivacyAndJournalRoutesTest, PrivacyWriteRefusesWrongTypesAndUnknownKeysWholly)
{
    const struct {
        Json body;
        std::string named;
    } cases[] = {
        {Json{{"include_notes", "no"}}, "include_notes"},
        {Json{{"include_tasks", false}, {"include_people", 1}}, "include_people"},
        {Json{{"include_tasks", false}, {"include_everything", true}}, "include_everything"},
        {Json{{"include_calendar", nullptr}}, "include_calendar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.dump());
        const Reply refused = call("PUT", "/users/me/privacy-settings", c.body);
        EXPECT_EQ(refused.status, 400);
        EXPECT_NE(refused.body.value("message", std::string()).find(c.named), std::string::npos) << refused.body;
    }
    EXPECT_EQ(call("PUT", "/users/me/privacy-settings", Json::object()).status, 400);
    // Nothing of a refused body was kept.
    EXPECT_EQ(call("GET", "/users/me/privacy-settings").body, kDefaultPrivacy);
}

TEST_F(PrivacyAndJournalRoutesTest, JournalIsMadeOnceAndLoggedAsAChange)
{
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    const Reply made = call("POST", "/areas/journal");
    ASSERT_EQ(made.status, 201) << made.body;
    EXPECT_EQ(made.body["name"], "Journal");
    EXPECT_EQ(made.body["is_system"], true);
    const Reply again = call("POST", "/areas/journal");
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body["id"], made.body["id"]);

    const Json areas = call("GET", "/areas").body;
    const Json &list = areas.is_array() ? areas : areas["areas"];
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const Json &area) { return area["name"] == "Journal"; }), 1)
        << areas;
    const Json upserts = call("GET", "/sync/changes?since=" + cursor).body["changes"]["areas"]["upserts"];
    EXPECT_NE(std::find(upserts.begin(), upserts.end(), made.body["id"]), upserts.end()) << upserts;

    // Each user has their own.
    const Reply bobs = call("POST", "/areas/journal", nullptr, &m_bob);
    ASSERT_EQ(bobs.status, 201) << bobs.body;
    EXPECT_NE(bobs.body["id"], made.body["id"]);

    // Renamed, it is still the one journal.
    const std::string id = made.body["id"];
    ASSERT_EQ(call("PUT", "/areas/" + id, Json{{"name", "Diary"}}).status, 200);
    const Reply renamed = call("POST", "/areas/journal");
    ASSERT_EQ(renamed.status, 200) << renamed.body;
    EXPECT_EQ(renamed.body["id"], id);
}

// The route takes no body: a bare POST, with no Content-Length (curl -X POST), is answered at
// once, as is one that announces an empty body.
TEST_F(PrivacyAndJournalRoutesTest, JournalAnswersABarePost)
{
    const std::string head = "POST /areas/journal HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
                             + m_ann.accessToken + "\r\nConnection: close\r\n";
    EXPECT_EQ(rawStatus(server().port(), head + "\r\n"), 201);
    EXPECT_EQ(rawStatus(server().port(), head + "Content-Length: 0\r\n\r\n"), 200);
}

} // namespace
} // namespace server_tests
