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

} // namespace
} // namespace server_tests
