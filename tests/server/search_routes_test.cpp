// Mention search over HTTP: what it finds among the caller's tasks, notes, projects and areas,
// its order, the limit, and nobody else's items; and the empty goal list.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::search {
namespace {

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::vector<std::string> namesOf(const Json &reply)
{
    std::vector<std::string> names;
    for (const Json &result : reply["results"])
        names.push_back(result["entity_type"].get<std::string>() + ":" + result["name"].get<std::string>());
    return names;
}

class SearchRoutesTest : public SignedInServerTest {
protected:
    SearchRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }

    std::string make(const std::string &path, Json body, const Account *as = nullptr)
    {
        body["id"] = uuid();
        const Reply reply = call("POST", path, body, as);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return body["id"];
    }
};

TEST_F(SearchRoutesTest, FindsTheCallersItemsBestMatchFirst)
{
    const std::string area = make("/areas", {{"name", "Home"}});
    const std::string project = make("/projects", {{"name", "Annual report"}, {"area_id", area}});
    make("/tasks", {{"title", "Call Anna"}, {"project_id", project}});
    make("/tasks", {{"title", "Sort the cannery"}});
    make("/notes", {{"title", "Anna's birthday ideas"}});
    make("/tasks", {{"title", "Anna from Bob"}}, &m_bob);

    const Reply found = call("GET", "/search/mentions?q=ann&limit=8");
    ASSERT_EQ(found.status, 200) << found.body;
    EXPECT_EQ(found.body["query"], "ann");
    // Names that start with the text first, then a word that does, then the rest.
    EXPECT_EQ(namesOf(found.body),
              (std::vector<std::string>{"note:Anna's birthday ideas", "project:Annual report",
                                        "task:Call Anna", "task:Sort the cannery"}));
    const Json &task = found.body["results"][2];
    EXPECT_EQ(task["subtitle"], "Annual report");
    EXPECT_EQ(task["priority"], "none");
    EXPECT_EQ(found.body["results"][1]["subtitle"], "Home");

    // The limit, and an empty text suggests the latest items.
    EXPECT_EQ(call("GET", "/search/mentions?q=ann&limit=2").body["results"].size(), 2u);
    const Reply suggestions = call("GET", "/search/mentions?q=");
    ASSERT_EQ(suggestions.status, 200);
    EXPECT_EQ(suggestions.body["results"].size(), 5u); // not Bob's
    EXPECT_EQ(suggestions.body["query"], "");
    EXPECT_EQ(call("GET", "/search/mentions?q=zzz").body["results"], Json::array());
    EXPECT_EQ(call("GET", "/search/mentions?q=ann&limit=0").status, 400);
    EXPECT_EQ(call("GET", "/search/mentions?q=ann&limit=many").status, 400);
}

TEST_F(SearchRoutesTest, PutsCompletedTasksAfterOpenOnes)
{
    const std::string done = make("/tasks", {{"title", "Anna done"}});
    make("/tasks", {{"title", "Anna open"}});
    ASSERT_EQ(call("POST", "/tasks/" + done + "/complete").status, 200);
    const Reply found = call("GET", "/search/mentions?q=anna");
    EXPECT_EQ(namesOf(found.body), (std::vector<std::string>{"task:Anna open", "task:Anna done"}));
    EXPECT_FALSE(found.body["results"][1]["completed_at"].is_null());
}

TEST_F(SearchRoutesTest, AnswersAnEmptyGoalListAndNeedsASignIn)
{
    const Reply goals = call("GET", "/goals");
    ASSERT_EQ(goals.status, 200);
    EXPECT_EQ(goals.body, (Json{{"goals", Json::array()}}));
    EXPECT_EQ(send(*m_client, "GET", "/goals").status, 401);
    EXPECT_EQ(send(*m_client, "GET", "/search/mentions?q=a").status, 401);
}

} // namespace
} // namespace server_tests::search
