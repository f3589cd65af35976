// Saved filters over HTTP: the defaults given once, the list in order, deletion by id (with the
// filter's favourite), each user's own.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::filters {
namespace {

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
    const std::vector<std::string> defaults = names(seeded.body);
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
    EXPECT_EQ(call("POST", "/filters/defaults", Json::object()).body, Json::array());
    EXPECT_EQ(call("GET", "/filters").body, Json::array());
}

TEST_F(FilterRoutesTest, DeleteRefusesUnknownIdsAndTakesTheFavouriteAlong)
{
    const Json list = call("POST", "/filters/defaults", Json::object()).body;
    ASSERT_GE(list.size(), 2u);
    const std::string first = list[0]["id"].get<std::string>();
    ASSERT_EQ(call("POST", "/favorites", Json{{"entity_id", first}, {"entity_type", "filter"}}).status, 201);

    EXPECT_EQ(call("DELETE", "/filters/not-an-id").status, 404);
    EXPECT_EQ(call("DELETE", "/filters/" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()).status,
              404);
    EXPECT_EQ(call("DELETE", "/filters/" + first, nullptr, &m_bob).status, 404) << "Bob cannot reach Ann's";

    EXPECT_EQ(call("DELETE", "/filters/" + first).status, 204);
    EXPECT_EQ(call("DELETE", "/filters/" + first).status, 404);
    EXPECT_EQ(call("GET", "/filters").body.size(), list.size() - 1);
    EXPECT_EQ(call("GET", "/favorites").body, Json::array());

    EXPECT_EQ(call("GET", "/filters", nullptr, &m_bob).body, Json::array()) << "Bob has none of Ann's";
    const Json changes = call("GET", "/sync/changes?since=0").body;
    EXPECT_NE(changes.dump().find("filters"), std::string::npos) << "writes reach the change feed";
}

} // namespace
} // namespace server_tests::filters
