// Saved filters over HTTP: the defaults given once, the list in order, deletion by id (with the
// filter's favourite), each user's own.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::filters {
namespace {

// Keeps the reply's order, so comparing two results checks the order of the filters as well as
// their names.
std::vector<std::string> names(const Json &list)
{
    std::vector<std::string> out;
    for (const Json &f : list)
        out.push_back(f["name"].get<std::string>());
    return out;
}

class FilterRoutesTest : public SignedInServerTest {
protected:
    FilterRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
};

TEST_F(FilterRoutesTest, DefaultsAreGivenOnceAndListInOrder)
{
    const Reply empty = call("GET", "/filters");
    ASSERT_EQ(empty.status, 200) << empty.body;
    EXPECT_EQ(empty.body, Json::array());

    const Reply seeded = call("POST", "/filters/defaults", Json::object());
    ASSERT_EQ(seeded.status, 200) << seeded.body;
    // The default names are taken from the reply and not written out, so the set of defaults can
    // change without touching this test.
    const std::vector<std::string> defaults = names(seeded.body);
    // Must stop the test here: the checks below read element 0, which an empty array does not
    // have.
    ASSERT_FALSE(defaults.empty());
    for (const char *key : {"id", "name", "color", "is_default", "criteria", "sort_order", "created_at", "updated_at"})
        EXPECT_TRUE(seeded.body[0].contains(key)) << key;
    EXPECT_TRUE(seeded.body[0]["criteria"].is_object());
    EXPECT_TRUE(seeded.body[0]["is_default"].get<bool>());
    EXPECT_EQ(names(call("GET", "/filters").body), defaults);

    // A second seeding (another window, a replay) adds nothing.
    EXPECT_EQ(names(call("POST", "/filters/defaults", Json::object()).body), defaults);

    // Deleting every filter does not bring the defaults back.
    for (const Json &f : seeded.body)
        EXPECT_EQ(call("DELETE", "/filters/" + f["id"].get<std::string>()).status, 204);
    // The list is empty at this point and seeding still adds nothing, so the once-only rule cannot
    // rest on whether the user has filters; the server has to remember that the defaults were
    // given.
    EXPECT_EQ(call("POST", "/filters/defaults", Json::object()).body, Json::array());
    EXPECT_EQ(call("GET", "/filters").body, Json::array());
}

TEST_F(FilterRoutesTest, DeleteRefusesUnknownIdsAndTakesTheFavouriteAlong)
{
    const Json list = call("POST", "/filters/defaults", Json::object()).body;
    // With at least two filters, one is left after the delete below, so the size check can tell
    // removing one filter from removing them all.
    ASSERT_GE(list.size(), 2u);
    const std::string first = list[0]["id"].get<std::string>();
    ASSERT_EQ(call("POST", "/favorites", Json{{"entity_id", first}, {"entity_type", "filter"}}).status, 201);

    // A malformed id and a well-formed id that names no filter get the same 404.
    EXPECT_EQ(call("DELETE", "/filters/not-an-id").status, 404);
    EXPECT_EQ(call("DELETE", "/filters/" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()).status,
              404);
    // Bob tries while the filter still exists, so his 404 comes from ownership. Ann's 204 right
    // after it shows that his attempt removed nothing.
    EXPECT_EQ(call("DELETE", "/filters/" + first, nullptr, &m_bob).status, 404) << "Bob cannot reach Ann's";

    EXPECT_EQ(call("DELETE", "/filters/" + first).status, 204);
    // Unlike a favourite, a filter that is already gone answers 404 on a second delete.
    EXPECT_EQ(call("DELETE", "/filters/" + first).status, 404);
    EXPECT_EQ(call("GET", "/filters").body.size(), list.size() - 1);
    // No request removed the favourite itself, so deleting the filter must have done it.
    EXPECT_EQ(call("GET", "/favorites").body, Json::array());

    EXPECT_EQ(call("GET", "/filters", nullptr, &m_bob).body, Json::array()) << "Bob has none of Ann's";
    const Json changes = call("GET", "/sync/changes?since=0").body;
    EXPECT_NE(changes.dump().find("filters"), std::string::npos) << "writes reach the change feed";
}

std::string newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

TEST_F(FilterRoutesTest, CreateStoresTheCheckedCriteriaLastAndOnceForItsId)
{
    // The defaults are seeded first so that "last" means something: the new filter has others to
    // come after.
    call("POST", "/filters/defaults", Json::object());
    const std::string id = newUuid();
    // The body mixes what the server must tidy up: spaces round the name, a criteria key it does
    // not know, and most of the known criteria left out.
    const Json body{{"id", id},
                    {"name", "  Work  "},
                    {"color", "#3B82F6"},
                    {"criteria", {{"priorities", {"high"}}, {"due_date_preset", "this_week"}, {"extra", 1}}}};
    const Reply created = call("POST", "/filters", body);
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.body["id"], id);
    EXPECT_EQ(created.body["name"], "Work");
    EXPECT_EQ(created.body["color"], "#3B82F6");
    EXPECT_FALSE(created.body["is_default"].get<bool>());
    // The stored criteria carry all nine keys. Absent lists become empty arrays, completion_status
    // becomes "active", and the absent range and title text become null.
    const Json expected{{"entity_types", Json::array()}, {"area_ids", Json::array()}, {"project_ids", Json::array()},
                        {"tag_ids", Json::array()},      {"priorities", {"high"}},    {"due_date_preset", "this_week"},
                        {"due_date_range", nullptr},     {"completion_status", "active"}, {"title_contains", nullptr}};
    EXPECT_EQ(created.body["criteria"], expected) << "unknown keys dropped, absent ones filled";
    const Json list = call("GET", "/filters").body;
    EXPECT_EQ(list.back()["id"], id) << "a new filter comes last";

    // A replay of a create queued offline answers with the stored filter and adds nothing.
    Json again = body;
    // A changed name under the same id shows which side wins: the reply must still say "Work",
    // with 200 in place of the 201 of a real create.
    again["name"] = "Other";
    const Reply replay = call("POST", "/filters", again);
    EXPECT_EQ(replay.status, 200);
    EXPECT_EQ(replay.body["name"], "Work");
    EXPECT_EQ(call("GET", "/filters").body.size(), list.size());
}

TEST_F(FilterRoutesTest, CreateAndUpdateRefuseWhatTheClientCouldNotRead)
{
    // Wraps criteria in a body whose name and colour are acceptable, so the criteria alone can be
    // the reason for a refusal.
    const auto criteria = [](Json c) { return Json{{"name", "F"}, {"color", nullptr}, {"criteria", std::move(c)}}; };
    // says is a fragment that the error message must contain, so a case passes only when the
    // refusal names the right field or value.
    struct Case {
        Json body;
        std::string says;
    };
    // The first four cases break the body itself: a name that is blank once trimmed, one of 101
    // characters, a colour that is not in hex form, and no criteria at all. The rest each break
    // one criteria key; the range with only a start must be reported by its nested name,
    // due_date_range.end.
    const std::vector<Case> cases{
        {Json{{"name", "   "}, {"criteria", Json::object()}}, "name"},
        {Json{{"name", std::string(101, 'x')}, {"criteria", Json::object()}}, "name"},
        {Json{{"name", "F"}, {"color", "red"}, {"criteria", Json::object()}}, "color"},
        {Json{{"name", "F"}}, "criteria"},
        {criteria({{"completion_status", "done"}}), "\"done\"; supported: active, completed, all"},
        {criteria({{"due_date_preset", "someday"}}), "\"someday\""},
        {criteria({{"entity_types", {"habit"}}}), "supported: task, note, person, organization"},
        {criteria({{"priorities", {"urgent"}}}), "\"urgent\""},
        {criteria({{"tag_ids", "a"}}), "tag_ids"},
        {criteria({{"due_date_range", {{"start", "2026-01-01T00:00:00Z"}}}}), "due_date_range.end"},
        {criteria({{"title_contains", 5}}), "title_contains"},
    };
    // Gives the PUT requests a real filter to aim at; with an unknown id they would answer 404
    // whatever the body held.
    const std::string existing = call("POST", "/filters", criteria(Json::object())).body["id"].get<std::string>();
    for (const Case &c : cases) {
        // Each of the eleven bodies is sent as a create and as an update, 22 requests in all, so
        // both routes must apply the same checks. The first pair spells out its type so that the
        // second can be written in plain braces.
        for (const auto &[method, path] : {std::pair<std::string, std::string>{"POST", "/filters"},
                                           {"PUT", "/filters/" + existing}}) {
            const Reply refused = call(method, path, c.body);
            EXPECT_EQ(refused.status, 400) << method << " " << c.body.dump();
            // Reading the message with a fallback turns a reply without one into a failed check
            // with the body printed, not an exception.
            EXPECT_NE(refused.body.value("message", std::string()).find(c.says), std::string::npos)
                << refused.body.dump();
        }
    }
    // Only the filter made before the loop is there, so none of the refused creates left a row
    // behind.
    EXPECT_EQ(call("GET", "/filters").body.size(), 1u);
}

TEST_F(FilterRoutesTest, UpdateKeepsAnAbsentColourClearsANullOneAndStaysWithItsOwner)
{
    // The range must come back with exactly these strings, milliseconds and Z included.
    const Json range{{"start", "2026-01-05T00:00:00.000Z"}, {"end", "2026-01-11T23:59:59.000Z"}};
    const Reply created = call("POST", "/filters", Json{{"name", "Week"}, {"color", "#EF4444"},
                                                       {"criteria", {{"due_date_range", range}}}});
    ASSERT_EQ(created.status, 201) << created.body;
    const std::string path = "/filters/" + created.body["id"].get<std::string>();

    // The body has no color key at all, and the criteria are the server's own from the create
    // reply, so what the server sends must also be accepted back.
    const Reply renamed = call("PUT", path, Json{{"name", "Next"}, {"criteria", created.body["criteria"]}});
    ASSERT_EQ(renamed.status, 200) << renamed.body;
    EXPECT_EQ(renamed.body["name"], "Next");
    EXPECT_EQ(renamed.body["color"], "#EF4444") << "an absent colour keeps it";
    EXPECT_EQ(renamed.body["criteria"]["due_date_range"], range);

    const Reply cleared = call("PUT", path, Json{{"name", "Next"}, {"color", nullptr}, {"criteria", Json::object()}});
    ASSERT_EQ(cleared.status, 200) << cleared.body;
    EXPECT_TRUE(cleared.body["color"].is_null()) << "null clears it";
    EXPECT_EQ(call("GET", "/filters").body[0]["color"], nullptr);

    // Bob's body is valid, so only ownership can refuse it, and he gets the same 404 as for an id
    // that no filter has.
    EXPECT_EQ(call("PUT", path, Json{{"name", "Bob's"}, {"criteria", Json::object()}}, &m_bob).status, 404);
    EXPECT_EQ(call("PUT", "/filters/" + newUuid(), Json{{"name", "X"}, {"criteria", Json::object()}}).status, 404);
    // Read again after both refusals: the name is still the one Ann set.
    EXPECT_EQ(call("GET", "/filters").body[0]["name"], "Next");
}

TEST_F(FilterRoutesTest, WritesNeedAToken)
{
    for (const auto &[method, path] : {std::pair<std::string, std::string>{"POST", "/filters"},
                                       {"PUT", "/filters/" + newUuid()}}) {
        // The body would be accepted from a signed-in user, so the missing token is the only
        // reason to refuse the create. The PUT names an id that does not exist, and its 401 shows
        // that the token is checked before the filter is looked up.
        const Reply anonymous = send(*m_client, method, path, R"({"name":"F","criteria":{}})", {});
        EXPECT_EQ(anonymous.status, 401) << method;
    }
}

} // namespace
} // namespace server_tests::filters
