// What every resource gets from the one route kit: ids in paths, refused writes that leave
// nothing behind, and bodies that are not JSON objects.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>

namespace server_tests {
namespace {

std::string newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

class RouteKitTest : public SignedInServerTest {
protected:
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr)
    {
        return callAs(m_ann, method, path, body);
    }

    std::string create(const std::string &path, Json body)
    {
        body["id"] = newUuid();
        const Reply reply = call("POST", path, body);
        EXPECT_EQ(reply.status, 201) << path << ": " << reply.body;
        return body["id"];
    }

    std::string cursor() { return call("GET", "/sync/changes?since=0").body["next_cursor"]; }
};

// Text that is not a UUID names nothing the caller has: it is answered exactly as an id that
// exists nowhere, on every route with an id in its path.
TEST_F(RouteKitTest, AMalformedPathIdIsAnsweredAsAnUnknownOne)
{
    const std::string task = create("/tasks", Json{{"title", "Task"}});
    const std::string unknown = newUuid();
    struct Case {
        const char *method;
        std::string before; // the path up to the id
        std::string after;  // and after it
        Json body;
    };
    const Json rule{{"frequency", "daily"}, {"interval", 1}, {"schedule_type", "fixed"}};
    const Case cases[] = {
        {"GET", "/tasks/", "", nullptr},
        {"PUT", "/tasks/", "", Json::object()},
        {"DELETE", "/tasks/", "", nullptr},
        {"POST", "/tasks/", "/complete", nullptr},
        {"POST", "/tasks/", "/skip", nullptr},
        {"PUT", "/tasks/", "/recurrence", rule},
        {"GET", "/tasks/", "/versions", nullptr},
        {"GET", "/tasks/" + task + "/versions/", "", nullptr},
        {"POST", "/tasks/" + task + "/versions/", "/restore", nullptr},
        {"PUT", "/areas/", "", Json::object()},
        {"DELETE", "/areas/", "", nullptr},
        {"GET", "/projects/", "", nullptr},
        {"PUT", "/projects/", "", Json::object()},
        {"DELETE", "/projects/", "", nullptr},
        {"PUT", "/sections/", "", Json::object()},
        {"DELETE", "/sections/", "", nullptr},
        {"DELETE", "/users/me/sessions/", "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.before + "{id}" + c.after);
        const Reply expected = call(c.method, c.before + unknown + c.after, c.body);
        EXPECT_EQ(expected.status, 404) << expected.body;
        EXPECT_TRUE(expected.body["message"].is_string()) << expected.body;
        const std::string malformedIds[] = {"not-a-uuid", "123", unknown + "0", "%27%20OR%201"};
        for (const std::string &malformed : malformedIds) {
            const Reply reply = call(c.method, c.before + malformed + c.after, c.body);
            EXPECT_EQ(reply.status, expected.status) << malformed;
            EXPECT_EQ(reply.body, expected.body) << malformed;
        }
    }
}

// A refusal raised in the middle of a write rolls the write back: no row changes and the change
// feed shows nothing, on the tasks' and the areas' side alike.
TEST_F(RouteKitTest, ARefusedWriteLeavesNoRowAndNoChange)
{
    const std::string project = create("/projects", Json{{"name", "Plan"}, {"color", nullptr},
                                                         {"area_id", nullptr},
                                                         {"parent_project_id", nullptr}});
    const std::string task = create("/tasks", Json{{"title", "Task"}});
    const std::string since = cursor();
    struct Case {
        const char *name;
        const char *method;
        std::string path;
        Json body;
        int status;
    };
    const Case cases[] = {
        {"a stale project version", "PUT", "/projects/" + project,
         Json{{"name", "Other"}, {"expected_version", 7}}, 409},
        {"a project into itself", "POST", "/projects/reorder",
         Json{{"parent_project_id", project}, {"project_ids", {project}}}, 422},
        {"a stale task version", "PUT", "/tasks/" + task,
         Json{{"title", "Other"}, {"expected_version", 7}}, 409},
        {"skipping a task that does not repeat", "POST", "/tasks/" + task + "/skip", nullptr, 400},
        {"a subtask of a missing task", "POST", "/tasks",
         Json{{"id", newUuid()}, {"title", "Sub"}, {"parent_id", newUuid()}}, 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
    }
    EXPECT_EQ(call("GET", "/sync/changes?since=" + since).body["changes"], Json::object());
    EXPECT_EQ(call("GET", "/projects/" + project).body["name"], "Plan");
    EXPECT_EQ(call("GET", "/tasks/" + task).body["title"], "Task");
}

TEST_F(RouteKitTest, EveryJsonBodyMustBeAnObject)
{
    const std::pair<const char *, const char *> writes[] = {
        {"POST", "/tasks"},         {"POST", "/tasks/reorder"}, {"POST", "/areas"},
        {"POST", "/projects/reorder"}, {"POST", "/sections"},  {"PATCH", "/users/me"},
        {"PUT", "/users/me/preferences"},
    };
    for (const auto &[method, path] : writes) {
        SCOPED_TRACE(std::string(method) + " " + path);
        for (const char *body : {"[]", "\"text\"", "{\"id\": "}) {
            const Reply reply = send(*m_client, method, path, body, m_ann.auth());
            EXPECT_EQ(reply.status, 400) << body;
            EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
        }
    }
}

// Copying or printing a tree recurses once per level: a body nested 100,000 deep (200 KB) would
// end the server. Every route that reads a body refuses it at the parse, and the server lives on.
class DeepBodyTest : public RouteKitTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = RouteKitTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_GOOGLE_STAND_IN", "1");
        return options;
    }
};

TEST_F(DeepBodyTest, ABodyNestedTooDeeplyIsRefusedOnEveryRouteThatReadsOne)
{
    const std::string id = newUuid();
    struct Case {
        const char *method;
        std::string path;
        int status;
    };
    const Case cases[] = {
        {"POST", "/auth/register", 400},
        {"POST", "/auth/login", 400},
        {"POST", "/auth/refresh", 400},
        {"POST", "/auth/logout", 204}, // signing out always succeeds
        {"POST", "/auth/forgot-password", 400},
        {"POST", "/auth/google/start", 400},
        {"POST", "/auth/google/complete", 400},
        {"PATCH", "/users/me", 400},
        {"DELETE", "/users/me", 400},
        {"POST", "/users/me/password", 400},
        {"POST", "/users/me/email", 400},
        {"PUT", "/users/me/preferences", 400},
        {"POST", "/tasks", 400},
        {"POST", "/tasks/reorder", 400},
        {"PUT", "/tasks/" + id, 400},
        {"POST", "/tasks/" + id + "/complete", 400},
        {"PUT", "/tasks/" + id + "/recurrence", 400},
        {"POST", "/notes", 400},
        {"POST", "/areas", 400},
        {"POST", "/areas/reorder", 400},
        {"PUT", "/areas/" + id, 400},
        {"POST", "/projects", 400},
        {"POST", "/projects/reorder", 400},
        {"PUT", "/projects/" + id, 400},
        {"POST", "/sections", 400},
        {"POST", "/sections/reorder", 400},
        {"PUT", "/sections/" + id, 400},
        {"POST", "/favorites", 400},
        {"PUT", "/favorites/reorder", 400},
        {"POST", "/tags", 400},
        {"PUT", "/tags/task/" + id, 400},
    };
    constexpr std::size_t depth = 100000;
    const std::string deep =
        R"({"sidebar_config": {}, "a": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const Reply reply = send(*m_client, c.method, c.path, deep, m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.status == 400)
            EXPECT_EQ(reply.body,
                      message("Request body is not valid JSON: nested deeper than 512 levels"));
        ASSERT_EQ(send(*m_client, "GET", "/health").status, 200)
            << server().stderrText().toStdString();
    }
    // Nothing was written: Ann's account and preferences are as they were.
    EXPECT_EQ(call("GET", "/users/me/preferences").body, Json({{"sidebar_config", Json::object()}}));
}

} // namespace
} // namespace server_tests
