// The favourites over HTTP (one per item, removed by item, reordered as a whole, each user's own)
// and the memory the task views read that this server keeps empty.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::favorites {
namespace {

// The braces Qt puts round a UUID by default are left off, because the text goes straight into URL
// paths and JSON ids.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Flattens a favourites reply to "kind:id" strings in reply order, so one vector comparison checks
// membership, kind and order together. A favourite without either field makes get throw and fails
// the test.
std::vector<std::string> items(const Json &list)
{
    std::vector<std::string> out;
    for (const Json &f : list)
        out.push_back(f["entity_type"].get<std::string>() + ":" + f["entity_id"].get<std::string>());
    return out;
}

class FavoriteRoutesTest : public SignedInServerTest {
protected:
    FavoriteRoutesTest() : SignedInServerTest(true) {}

    // A null account means Ann. To act as Bob on a request without a body, the nullptr body still
    // has to be passed, since the account comes after it.
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
    Reply add(const std::string &kind, const std::string &id, const Account *as = nullptr)
    {
        return call("POST", "/favorites", Json{{"entity_id", id}, {"entity_type", kind}}, as);
    }
    // An item of Ann's to be a favourite: a project, or a task (under the id when given).
    std::string project()
    {
        const std::string id = uuid();
        EXPECT_EQ(call("POST", "/projects", Json{{"id", id}, {"name", "Plan"}}).status, 201);
        return id;
    }
    // The default argument is evaluated anew at each call, so every plain task() gets its own id;
    // passing an id lets a test make a task that shares it with a project.
    std::string task(std::string id = uuid())
    {
        EXPECT_EQ(call("POST", "/tasks", Json{{"id", id}, {"title", "Task"}}).status, 201);
        return id;
    }
};

TEST_F(FavoriteRoutesTest, OnePerItemInTheUsersOrder)
{
    const std::string p = project();
    const std::string t = task();
    (void)task(p); // a task under the project's id
    const Reply first = add("project", p);
    ASSERT_EQ(first.status, 201) << first.body;
    // New favourites are spaced by 1000: the project gets 1000 and the task added next gets 2000.
    // The repeated add in between uses up no place.
    EXPECT_EQ(first.body["sort_order"], 1000);
    for (const char *key : {"id", "entity_id", "entity_type", "sort_order", "created_at"})
        EXPECT_TRUE(first.body.contains(key)) << key;
    const Reply again = add("project", p);
    EXPECT_EQ(again.status, 200) << "a second add answers the first";
    EXPECT_EQ(again.body["id"], first.body["id"]);
    EXPECT_EQ(add("task", t).body["sort_order"], 2000);
    EXPECT_EQ(add("task", p).status, 201) << "the same id as another kind is another item";

    const Reply list = call("GET", "/favorites");
    ASSERT_EQ(list.status, 200);
    EXPECT_EQ(items(list.body), (std::vector<std::string>{"project:" + p, "task:" + t, "task:" + p}));

    // Only the task is named, although three favourites exist, so the request also covers a
    // partial list.
    const Reply reordered = call("PUT", "/favorites/reorder",
                                 Json{{"items", Json::array({Json{{"entity_id", t}, {"entity_type", "task"}}})}});
    ASSERT_EQ(reordered.status, 200) << reordered.body;
    EXPECT_EQ(items(reordered.body), (std::vector<std::string>{"task:" + t, "project:" + p, "task:" + p}))
        << "the named ones first, the others after in their order";
    // Reordering renumbers from 0 in steps of 1000, so the named task moves from 2000 to 0 and the
    // project, first of the rest, lands on 1000 again.
    EXPECT_EQ(reordered.body[0]["sort_order"], 0);
    EXPECT_EQ(reordered.body[1]["sort_order"], 1000);

    EXPECT_EQ(call("DELETE", "/favorites/task/" + t).status, 204);
    EXPECT_EQ(call("DELETE", "/favorites/task/" + t).status, 204) << "removing again is no error";
    EXPECT_EQ(items(call("GET", "/favorites").body), (std::vector<std::string>{"project:" + p, "task:" + p}));
}

TEST_F(FavoriteRoutesTest, RefusesWhatIsNotAnItemAndKeepsUsersApart)
{
    EXPECT_EQ(add("song", uuid()).status, 400);
    EXPECT_EQ(add("task", "not-a-uuid").status, 400);
    EXPECT_EQ(call("POST", "/favorites", Json{{"entity_type", "task"}}).status, 400);
    EXPECT_EQ(call("PUT", "/favorites/reorder", Json{{"items", "all"}}).status, 400);
    // An unknown kind in the path is 404, while the same kind in a request body is 400.
    EXPECT_EQ(call("DELETE", "/favorites/song/" + uuid()).status, 404);

    const std::string p = project();
    ASSERT_EQ(add("project", p).status, 201);
    EXPECT_TRUE(call("GET", "/favorites", nullptr, &m_bob).body.empty()) << "Bob sees none of Ann's";
    // Removal answers 204 even when there is nothing to remove, so the status cannot show whether
    // Ann's favourite survived; the count on the next line does.
    EXPECT_EQ(call("DELETE", "/favorites/project/" + p, nullptr, &m_bob).status, 204);
    EXPECT_EQ(call("GET", "/favorites").body.size(), 1u) << "Bob's delete does not reach Ann's favourite";
    const Json changes = call("GET", "/sync/changes?since=0").body;
    EXPECT_NE(changes.dump().find("favorites"), std::string::npos) << "writes reach the change feed";
}

TEST_F(FavoriteRoutesTest, CollectionsKeptEmptyHere)
{
    // The parentheses round the Json value keep its comma from being read as a macro argument
    // separator.
    EXPECT_EQ(call("GET", "/memories/today").body, (Json{{"memory", nullptr}}));
    // This goes through send, not call, because call signs each request in as an account.
    EXPECT_EQ(send(*m_client, "GET", "/memories/today").status, 401) << "signed in only";
}

} // namespace
} // namespace server_tests::favorites
