// What every resource gets from the one route kit: ids in paths, refused writes that leave
// nothing behind, references that must name the caller's own items, and bodies that are not
// JSON objects.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests {
namespace {

// Drives many routes through tables of cases and checks that they refuse bad input alike. The
// fixture makes real items for Ann and Bob, then each table sends requests that must fail. To show
// that nothing was written, tests take the change feed's cursor after their set-up and expect no
// changes since it once all refusals are done. Reference cases hold the placeholder "{ref}", which
// withRef fills with one id after another. Items get client-made UUIDs from newUuid, so an id that
// was never used stands for a missing item.
std::string newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

class RouteKitTest : public SignedInServerTest {
protected:
    RouteKitTest() : SignedInServerTest(true) {}

    // Sends as Ann; a null body is the default for requests that have none.
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr)
    {
        return callAs(m_ann, method, path, body);
    }

    // Adds a new id to the body and returns it. A refused request is recorded as a failure, but
    // the id still comes back, so later checks may fail in its wake.
    std::string create(const std::string &path, Json body)
    {
        body["id"] = newUuid();
        const Reply reply = call("POST", path, body);
        EXPECT_EQ(reply.status, 201) << path << ": " << reply.body;
        return body["id"];
    }

    // Reads the feed from its start and keeps only where it ends. Taken after the set-up, it hides
    // the set-up's own changes from a later "since" query.
    std::string cursor() { return call("GET", "/sync/changes?since=0").body["next_cursor"]; }

    // One item of each kind a reference can name, made by `as`.
    struct Items {
        std::string task, project, section, area, note, tag, filter;
    };
    // The project comes first because the section and the task name it. The task is put in the
    // project but in no section, which the section cases below build on.
    Items makeItems(const Account &as)
    {
        Items items;
        // Like create, but for the account given, so that the same set can be made for Bob.
        const auto made = [&](const std::string &path, Json body) {
            body["id"] = newUuid();
            const Reply reply = callAs(as, "POST", path, body);
            EXPECT_EQ(reply.status, 201) << path << ": " << reply.body;
            return body["id"].get<std::string>();
        };
        items.project = made("/projects", Json{{"name", "Plan"}});
        items.section = made("/sections", Json{{"name", "Now"}, {"project_id", items.project}});
        items.area = made("/areas", Json{{"name", "Home"}});
        items.task = made("/tasks", Json{{"title", "Task"}, {"project_id", items.project}});
        items.note = made("/notes", Json{{"title", "Note"}});
        items.tag = made("/tags", Json{{"name", "tag"}});
        // Filters are not made with an id of the test's choosing: the server sets up its defaults,
        // and the first one's id is taken from the reply.
        items.filter = callAs(as, "POST", "/filters/defaults", Json::object()).body.at(0)["id"];
        return items;
    }
};

// Every "{ref}" in the text and the body's strings becomes the id.
std::string withRef(std::string text, const std::string &id)
{
    // The search restarts from the beginning after each replacement and ends because a UUID never
    // contains "{ref}"; 5 is the placeholder's length.
    for (std::size_t at = text.find("{ref}"); at != std::string::npos; at = text.find("{ref}"))
        text.replace(at, 5, id);
    return text;
}

// Strings are filled in, objects and arrays are walked value by value, and numbers, booleans and
// null pass through unchanged. Object keys are not touched. The work is done on a copy, so one
// table row can serve several ids.
Json withRef(const Json &value, const std::string &id)
{
    if (value.is_string())
        return withRef(value.get<std::string>(), id);
    Json copy = value;
    if (value.is_object() || value.is_array())
        for (auto it = copy.begin(); it != copy.end(); ++it)
            *it = withRef(*it, id);
    return copy;
}

// Text that is not a UUID names nothing the caller has: it is answered exactly as an id that
// exists nowhere, on every route with an id in its path.
TEST_F(RouteKitTest, AMalformedPathIdIsAnsweredAsAnUnknownOne)
{
    // A task that exists, so in the rows for a single version only the version's id is wrong.
    const std::string task = create("/tasks", Json{{"title", "Task"}});
    // Well formed but never given to an item; the reply to it is the yardstick for the malformed
    // ids.
    const std::string unknown = newUuid();
    struct Case {
        const char *method;
        std::string before; // the path up to the id
        std::string after;  // and after it
        Json body;
    };
    // A complete rule, so that the id is what the recurrence route refuses and not the body.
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
        // Plain text, bare digits, a UUID with one character too many, and escapes that decode to
        // a quote followed by OR 1.
        const std::string malformedIds[] = {"not-a-uuid", "123", unknown + "0", "%27%20OR%201"};
        for (const std::string &malformed : malformedIds) {
            const Reply reply = call(c.method, c.before + malformed + c.after, c.body);
            // Compared with the reply to the unknown id instead of a fixed text, so each route may
            // word its 404 in its own way.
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
    // Read after both items exist; otherwise their creation would appear among the changes at the
    // end.
    const std::string since = cursor();
    struct Case {
        const char *name;
        const char *method;
        std::string path;
        Json body;
        int status;
    };
    // Version 7 is not the version of an item that was only just created, so both updates count as
    // stale. The subtask's parent is a fresh UUID that names no task.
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
    // One look after all the cases is enough, since a change left by any of them would still be in
    // the feed.
    EXPECT_EQ(call("GET", "/sync/changes?since=" + since).body["changes"], Json::object());
    // Read directly as well, because a row changed without a feed entry would escape the check
    // above.
    EXPECT_EQ(call("GET", "/projects/" + project).body["name"], "Plan");
    EXPECT_EQ(call("GET", "/tasks/" + task).body["title"], "Task");
}

// Ids are client-made, so another user's item and one that exists nowhere both look like any
// UUID: every route that stores a reference refuses them, and nothing of the write stays.
TEST_F(RouteKitTest, AReferenceMustNameOneOfTheCallersOwnItems)
{
    const Items ann = makeItems(m_ann);
    const Items bob = makeItems(m_bob);
    // A second project of Ann's with its own section: the section is hers, yet it does not belong
    // to the project her task is in.
    const std::string otherProject = create("/projects", Json{{"name", "Other"}});
    const std::string otherSection =
        create("/sections", Json{{"name", "There"}, {"project_id", otherProject}});
    const std::string missing = newUuid();
    // The whole task is kept, so that a change to any of its fields shows in the comparison at the
    // end.
    const Json annsTaskBefore = call("GET", "/tasks/" + ann.task).body;
    const std::string since = cursor();
    struct Case {
        const char *name;
        const char *method;
        std::string path;
        Json body; // "{ref}" stands for each of the ids
        std::vector<std::string> ids;
        int status;
    };
    // The bodies of new items, around the reference.
    const auto task = [](Json extra) {
        extra.update(Json{{"id", newUuid()}, {"title", "T"}});
        return extra;
    };
    const auto favourite = [](const char *kind) {
        return Json{{"entity_type", kind}, {"entity_id", "{ref}"}};
    };
    // The key is a parameter because notes carry a "title" where projects and sections carry a
    // "name".
    const auto named = [](Json extra, const char *key) {
        extra.update(Json{{"id", newUuid()}, {key, "N"}});
        return extra;
    };
    const std::vector<std::string> noGoal{missing, newUuid()}; // no goal exists on this server
    const std::string annsTask = "/tasks/" + ann.task;
    // The status depends on the route: 422 for most references, 404 where projects, sections or a
    // tagged item are looked up, and 400 for a subtask's parent or an unknown tag. Ownership is
    // not always enough: otherSection is refused for a task in another project, and ann.section is
    // refused when the new task names no project.
    const Case cases[] = {
        {"a task's project", "POST", "/tasks", task({{"project_id", "{ref}"}}),
         {bob.project, missing}, 422},
        {"a task's section", "POST", "/tasks",
         task({{"project_id", ann.project}, {"section_id", "{ref}"}}),
         {bob.section, missing, otherSection}, 422},
        {"a task's section without its project", "POST", "/tasks", task({{"section_id", "{ref}"}}),
         {ann.section}, 422},
        {"a task's area", "POST", "/tasks", task({{"area_id", "{ref}"}}), {bob.area, missing}, 422},
        {"a task's goal", "POST", "/tasks", task({{"goal_id", "{ref}"}}), noGoal, 422},
        {"a subtask's parent", "POST", "/tasks", task({{"parent_id", "{ref}"}}),
         {bob.task, missing}, 400},
        {"moving a task to a project", "PUT", annsTask, Json{{"project_id", "{ref}"}},
         {bob.project, missing}, 422},
        {"moving a task to a section", "PUT", annsTask, Json{{"section_id", "{ref}"}},
         {bob.section, missing, otherSection}, 422},
        {"moving a task to an area", "PUT", annsTask, Json{{"area_id", "{ref}"}},
         {bob.area, missing}, 422},
        {"giving a task a goal", "PUT", annsTask, Json{{"goal_id", "{ref}"}}, noGoal, 422},
        {"reordering into a project", "POST", "/tasks/reorder",
         Json{{"task_ids", Json::array({ann.task})}, {"project_id", "{ref}"}},
         {bob.project, missing}, 422},
        {"a favourite task", "POST", "/favorites", favourite("task"), {bob.task, missing}, 422},
        {"a favourite project", "POST", "/favorites", favourite("project"),
         {bob.project, missing}, 422},
        {"a favourite area", "POST", "/favorites", favourite("area"), {bob.area, missing}, 422},
        {"a favourite note", "POST", "/favorites", favourite("note"), {bob.note, missing}, 422},
        {"a favourite filter", "POST", "/favorites", favourite("filter"), {bob.filter, missing}, 422},
        {"a favourite person", "POST", "/favorites", favourite("person"), {missing}, 422},
        {"a project's area", "POST", "/projects", named({{"area_id", "{ref}"}}, "name"),
         {bob.area, missing}, 404},
        {"a sub-project's parent", "POST", "/projects",
         named({{"parent_project_id", "{ref}"}}, "name"), {bob.project, missing}, 404},
        {"moving projects to an area", "POST", "/projects/reorder",
         Json{{"project_ids", Json::array({ann.project})}, {"area_id", "{ref}"}},
         {bob.area, missing}, 404},
        {"moving projects under a parent", "POST", "/projects/reorder",
         Json{{"project_ids", Json::array({otherProject})}, {"parent_project_id", "{ref}"}},
         {bob.project, missing}, 404},
        {"a section's project", "POST", "/sections", named({{"project_id", "{ref}"}}, "name"),
         {bob.project, missing}, 404},
        {"reordering a project's sections", "POST", "/sections/reorder",
         Json{{"section_ids", Json::array({ann.section})}, {"project_id", "{ref}"}},
         {bob.project, missing}, 404},
        {"a note's area", "POST", "/notes", named({{"area_id", "{ref}"}}, "title"),
         {bob.area, missing}, 422},
        {"a note's project", "POST", "/notes", named({{"project_id", "{ref}"}}, "title"),
         {bob.project, missing}, 422},
        {"tagging an item", "PUT", "/tags/task/{ref}", Json{{"tag_ids", Json::array({ann.tag})}},
         {bob.task, missing}, 404},
        {"an item's tags", "PUT", "/tags/task/" + ann.task,
         Json{{"tag_ids", Json::array({"{ref}"})}}, {bob.tag, missing}, 400},
    };
    for (const Case &c : cases) {
        for (const std::string &id : c.ids) {
            // The name alone would not tell which of the row's ids failed, so the id is added to
            // it.
            SCOPED_TRACE(std::string(c.name) + (id == missing ? " (missing)" : " (" + id + ")"));
            // The placeholder stands in the path in one row and in the body in the others; filling
            // in both covers either.
            const Reply reply = call(c.method, withRef(c.path, id), withRef(c.body, id));
            EXPECT_EQ(reply.status, c.status) << reply.body;
            EXPECT_TRUE(reply.body.contains("message")) << reply.body;
        }
    }
    // The feed, Ann's task and her favourites are each checked, so a write that slipped through
    // can be seen from more than one side.
    EXPECT_EQ(call("GET", "/sync/changes?since=" + since).body["changes"], Json::object());
    EXPECT_EQ(call("GET", "/tasks/" + ann.task).body, annsTaskBefore);
    EXPECT_EQ(call("GET", "/favorites").body, Json::array());
}

// Covers the three ways to miss: valid JSON that is an array, valid JSON that is a string, and an
// object that breaks off.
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
            // Uses send with raw text, because the broken object could not be built as a Json
            // value.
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
    // Adds one setting to the fixture's own, for the "/auth/google" routes in the table below.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = RouteKitTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_GOOGLE_STAND_IN", "1");
        return options;
    }
};

// Sends one oversized body to each route in turn and asks for the server's health after every one.
TEST_F(DeepBodyTest, ABodyNestedTooDeeplyIsRefusedOnEveryRouteThatReadsOne)
{
    // No item has this id. The routes with it in their path still answer 400 and not 404, so the
    // body is refused before the item is looked up.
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
    // The outer value is an object, so the depth is the only reason to refuse it. It is put
    // together as text because dumping a tree this deep would recurse in the test itself.
    const std::string deep =
        R"({"sidebar_config": {}, "a": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const Reply reply = send(*m_client, c.method, c.path, deep, m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        // The exact message matters: a 400 for a missing field would mean that the body had been
        // parsed after all.
        if (c.status == 400)
            EXPECT_EQ(reply.body,
                      message("Request body is not valid JSON: nested deeper than 512 levels"));
        // Asserted inside the loop, so a server that died is reported at the route that ended it,
        // along with what it last wrote to stderr, and not as a failure of every later route.
        ASSERT_EQ(send(*m_client, "GET", "/health").status, 200)
            << server().stderrText().toStdString();
    }
    // Nothing was written: Ann's account and preferences are as they were.
    EXPECT_EQ(call("GET", "/users/me/preferences").body, Json({{"sidebar_config", Json::object()}}));
}

} // namespace
} // namespace server_tests
