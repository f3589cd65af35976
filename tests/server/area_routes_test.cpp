// Areas, projects and sections over HTTP: record shapes, client ids, partial updates, versions,
// the delete cascades, reorders, per-user isolation, Idempotency-Key replay and the change feed.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace server_tests {
namespace {

using testing_support::ServerTest;
using testing_support::TestServer;

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Keeps the order of the reply. The expected lists are not alphabetical, so comparing with them
// also fixes the order in which the server writes its fields.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// An item without an id yields an empty string, so the list keeps its length and a comparison
// fails visibly.
std::vector<std::string> idsOf(const Json &list)
{
    std::vector<std::string> ids;
    for (const Json &item : list)
        ids.push_back(item.value("id", std::string()));
    return ids;
}

// The exact fields and their order; adding, dropping or moving one in the server's record means
// changing these lists. Of the three kinds only projects carry a version.
const std::vector<std::string> areaKeys = {"id", "name", "color", "icon", "sort_order",
                                           "default_tab", "archived_at", "is_system",
                                           "created_at", "updated_at"};
const std::vector<std::string> projectKeys = {"id", "name", "color", "area_id",
                                              "parent_project_id", "view_mode", "sort_order",
                                              "default_tab", "archived_at", "created_at",
                                              "updated_at", "version"};
const std::vector<std::string> sectionKeys = {"id", "project_id", "name", "sort_order",
                                              "is_collapsed", "archived_at", "created_at",
                                              "updated_at"};

// The create helpers make their own ids, since the routes take ids from the client, and then read
// nothing back; tests use the small read helpers for that.
class AreaRoutesTest : public SignedInServerTest {
protected:
    AreaRoutesTest() : SignedInServerTest(true) {}

    // Acts as Ann when no account is given. `extra` adds headers such as Idempotency-Key to the
    // request.
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr, httplib::Headers extra = {})
    {
        return callAs(as ? *as : m_ann, method, path, body, std::move(extra));
    }

    // Creates and returns the id; fails the test unless the server answers 201.
    std::string createArea(const std::string &name, const Account *as = nullptr)
    {
        const std::string id = uuid();
        // Colour and icon go as explicit nulls, which the server takes as "none", like leaving
        // them out.
        const Reply reply = call("POST", "/areas",
                                 Json{{"id", id}, {"name", name}, {"color", nullptr},
                                      {"icon", nullptr}},
                                 as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }

    // A sub-project is made by passing the parent with a null area. The id is returned even when
    // the EXPECT failed, so a test may run on with an id that names nothing.
    std::string createProject(const std::string &name, const Json &areaId = nullptr,
                              const Json &parentId = nullptr, const Account *as = nullptr)
    {
        const std::string id = uuid();
        const Reply reply = call("POST", "/projects",
                                 Json{{"id", id}, {"name", name}, {"color", nullptr},
                                      {"area_id", areaId}, {"parent_project_id", parentId}},
                                 as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }

    std::string createSection(const std::string &name, const std::string &projectId,
                              const Account *as = nullptr)
    {
        const std::string id = uuid();
        const Reply reply = call("POST", "/sections",
                                 Json{{"id", id}, {"name", name}, {"project_id", projectId}}, as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }

    // The status is dropped; for a missing project the body is the error message, and the fields
    // that a test looks for are absent.
    Json project(const std::string &id) { return call("GET", "/projects/" + id).body; }
    // Archived projects are included so that counts taken before and after a refusal cannot miss a
    // hidden one.
    Json allProjects() { return call("GET", "/projects?include_archived=true").body["projects"]; }
    Json tree() { return call("GET", "/areas/with-projects").body; }
    Json sections() { return call("GET", "/sections").body; }

};

TEST_F(AreaRoutesTest, EveryRouteNeedsAValidAccessToken)
{
    // Names no record. A route that looked up the record or checked the body before the token
    // would answer 404 or 400 here instead of 401.
    const std::string id = uuid();
    const std::pair<std::string, std::string> routes[] = {
        {"GET", "/areas"},           {"GET", "/areas/with-projects"},
        {"POST", "/areas"},          {"POST", "/areas/reorder"},
        {"PUT", "/areas/" + id},     {"DELETE", "/areas/" + id},
        {"GET", "/projects"},        {"POST", "/projects"},
        {"POST", "/projects/reorder"}, {"GET", "/projects/" + id},
        {"PUT", "/projects/" + id},  {"DELETE", "/projects/" + id},
        {"GET", "/sections"},        {"POST", "/sections"},
        {"POST", "/sections/reorder"}, {"PUT", "/sections/" + id},
        {"DELETE", "/sections/" + id},
    };
    for (const auto &[method, path] : routes) {
        SCOPED_TRACE(method + " " + path);
        // Once without any Authorization header and once with a token that has three parts but no
        // valid content; both must give the same reply.
        for (const httplib::Headers &headers : {httplib::Headers{}, bearer("x.y.z")}) {
            const Reply reply = send(*m_client, method, path, "{}", headers);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.body, message("Not authenticated"));
        }
    }
}

TEST_F(AreaRoutesTest, AreaCreateKeepsTheClientIdAndAnswersAnExistingIdUnchanged)
{
    const std::string id = uuid();
    // The name comes back trimmed, while the colour keeps its mixed case and the icon stays a
    // string of digits.
    const Reply created = call("POST", "/areas",
                               Json{{"id", id}, {"name", "  Work  "}, {"color", "#3366Aa"},
                                    {"icon", "58055"}});
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(keysOf(created.body), areaKeys);
    EXPECT_EQ(created.body["id"], id);
    EXPECT_EQ(created.body["name"], "Work");
    EXPECT_EQ(created.body["color"], "#3366Aa");
    EXPECT_EQ(created.body["icon"], "58055");
    EXPECT_EQ(created.body["sort_order"], 0);
    EXPECT_EQ(created.body["default_tab"], "tasks");
    EXPECT_EQ(created.body["archived_at"], nullptr);
    EXPECT_EQ(created.body["is_system"], false);
    // 24 characters is the length of a UTC time with milliseconds, as in 2026-01-01T00:00:00.000Z.
    EXPECT_EQ(created.body["created_at"].get<std::string>().size(), 24u);
    EXPECT_EQ(created.body["created_at"].get<std::string>().back(), 'Z');

    // The same id again (a replay under another key) changes nothing.
    const Reply again = call("POST", "/areas", Json{{"id", id}, {"name", "Other"},
                                                    {"color", nullptr}, {"icon", nullptr}});
    // 200 tells a known id from a new one, which gets 201. The name "Other" was not taken over, as
    // the equal body shows.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, created.body);

    // A second area goes last.
    const std::string second = createArea("Home");
    const Json areas = call("GET", "/areas").body;
    ASSERT_TRUE(areas.is_array()) << areas;
    EXPECT_EQ(idsOf(areas), (std::vector<std::string>{id, second}));
    EXPECT_EQ(areas[1]["sort_order"], 1);
    EXPECT_EQ(areas[0], created.body);
}

TEST_F(AreaRoutesTest, BadCreateBodiesAreRefusedAndWriteNothing)
{
    const std::string area = createArea("Work");
    // A valid project for sectionBody to point at, so that a section case fails for its own reason
    // and not for a missing project.
    const std::string project = createProject("Plan", area);
    struct Case {
        const char *name;
        const char *path;
        std::string body;
    };
    // Starts from a body that would be accepted and lays the changes over it, so a case breaks a
    // single thing. update() stores a null as a value; it does not remove the key.
    const auto areaBody = [](Json changes) {
        Json body{{"id", uuid()}, {"name", "A"}, {"color", nullptr}, {"icon", nullptr}};
        body.update(changes);
        return body.dump();
    };
    const auto projectBody = [&](Json changes) {
        Json body{{"id", uuid()}, {"name", "P"}, {"color", nullptr}, {"area_id", nullptr},
                  {"parent_project_id", nullptr}};
        body.update(changes);
        return body.dump();
    };
    const auto sectionBody = [&](Json changes) {
        Json body{{"id", uuid()}, {"name", "S"}, {"project_id", project}};
        body.update(changes);
        return body.dump();
    };
    // Bodies are kept as text because the first case is not valid JSON and could not be held in a
    // Json.
    const Case cases[] = {
        {"malformed JSON", "/areas", "{\"id\": "},
        {"not an object", "/areas", "[1]"},
        {"no id", "/areas", Json{{"name", "A"}}.dump()},
        {"id not a UUID", "/areas", areaBody({{"id", "area-1"}})},
        {"id a number", "/areas", areaBody({{"id", 7}})},
        {"no name", "/areas", areaBody({{"name", nullptr}})},
        {"blank name", "/areas", areaBody({{"name", " \t "}})},
        {"name too long", "/areas", areaBody({{"name", std::string(201, 'x')}})},
        {"name a number", "/areas", areaBody({{"name", 5}})},
        {"colour by word", "/areas", areaBody({{"color", "red"}})},
        {"colour short", "/areas", areaBody({{"color", "#abc"}})},
        {"colour a number", "/areas", areaBody({{"color", 255}})},
        {"icon not digits", "/areas", areaBody({{"icon", "folder"}})},
        {"project without id", "/projects", Json{{"name", "P"}}.dump()},
        {"project area not a UUID", "/projects", projectBody({{"area_id", "x"}})},
        {"project parent a number", "/projects", projectBody({{"parent_project_id", 1}})},
        {"section without project", "/sections", sectionBody({{"project_id", nullptr}})},
        {"section blank name", "/sections", sectionBody({{"name", ""}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*m_client, "POST", c.path, c.body, m_ann.auth());
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
    }
    // Just the area and project made at the start: none of the refused creations was stored.
    EXPECT_EQ(call("GET", "/areas").body.size(), 1u);
    EXPECT_EQ(allProjects().size(), 1u);
    EXPECT_EQ(sections(), Json::array());

    // A name of exactly 200 characters is fine.
    const Reply longest = sendJson(*m_client, "POST", "/areas",
                                   Json::parse(areaBody({{"name", std::string(200, 'y')}})),
                                   m_ann.auth());
    EXPECT_EQ(longest.status, 201) << longest.body;
}

TEST_F(AreaRoutesTest, AreaUpdateChangesOnlyTheGivenKeys)
{
    const std::string id = createArea("Work");
    // Gives the area a colour and an icon, so that the later cases can tell a kept value from one
    // that was empty anyway.
    ASSERT_EQ(call("PUT", "/areas/" + id, Json{{"color", "#112233"}, {"icon", "61585"}}).status, 200);
    struct Case {
        const char *name;
        Json body;
        int status;
        const char *key;
        Json expected;
    };
    // The cases run in order on one area and build on each other: "Job" from the first is what the
    // refused renames must leave. The bad colour sent with a good name shows that a refused body
    // changes nothing, not even its valid part.
    const Case cases[] = {
        {"rename", Json{{"name", " Job "}}, 200, "name", "Job"},
        {"empty body", Json::object(), 200, "name", "Job"},
        {"colour kept by a rename", Json{{"name", "Job"}}, 200, "color", "#112233"},
        {"notes tab", Json{{"default_tab", "notes"}}, 200, "default_tab", "notes"},
        {"unknown tab", Json{{"default_tab", "board"}}, 400, "default_tab", "notes"},
        {"blank name", Json{{"name", ""}}, 400, "name", "Job"},
        {"bad colour with a good name", Json{{"name", "Zed"}, {"color", "blue"}}, 400, "name", "Job"},
        {"empty colour clears", Json{{"color", ""}}, 200, "color", nullptr},
        {"icon kept", Json{{"name", "Job"}}, 200, "icon", "61585"},
        {"null icon clears", Json{{"icon", nullptr}}, 200, "icon", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("PUT", "/areas/" + id, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        // Read back in a separate request after refusals too. The test has one area, so it is the
        // first.
        const Json after = call("GET", "/areas").body[0];
        EXPECT_EQ(after[c.key], c.expected) << after;
        if (c.status == 200) {
            EXPECT_EQ(reply.body, after);
        }
    }
    EXPECT_EQ(call("PUT", "/areas/" + uuid(), Json::object()).status, 404);
    // In the path, text that is not a UUID is simply not found; in a body it is a 400.
    EXPECT_EQ(call("PUT", "/areas/not-a-uuid", Json::object()).status, 404);
    EXPECT_EQ(call("DELETE", "/areas/not-a-uuid").status, 404);
}

TEST_F(AreaRoutesTest, AreasWithProjectsIsABareTreeInDisplayOrderWithoutArchivedProjects)
{
    const std::string work = createArea("Work");
    const std::string home = createArea("Home");
    const std::string plan = createProject("Plan", work);
    const std::string build = createProject("Build", work);
    // Sub-projects exist on both sides of the archive flag, as do top projects, so the tree has to
    // filter at both levels.
    const std::string draft = createProject("Draft", nullptr, plan);
    const std::string oldSub = createProject("Old sub", nullptr, plan);
    const std::string oldTop = createProject("Old top", work);
    createProject("Standalone");
    for (const std::string &id : {oldSub, oldTop})
        ASSERT_EQ(call("PUT", "/projects/" + id, Json{{"archived", true}}).status, 200);
    // Both orders are turned round from the order of creation, so a tree sorted by creation would
    // fail.
    ASSERT_EQ(call("POST", "/areas/reorder", Json{{"area_ids", {home, work}}}).status, 204);
    ASSERT_EQ(call("POST", "/projects/reorder",
                   Json{{"area_id", work}, {"project_ids", {build, plan}}})
                  .status,
              204);

    const Json areas = tree();
    ASSERT_TRUE(areas.is_array()) << areas;
    EXPECT_EQ(idsOf(areas), (std::vector<std::string>{home, work}));
    // A tree node is shorter than the record from /areas: it has no archived_at or times, and has
    // its projects instead.
    EXPECT_EQ(keysOf(areas[0]), (std::vector<std::string>{"id", "name", "color", "icon",
                                                            "sort_order", "default_tab",
                                                            "is_system", "projects"}));
    EXPECT_EQ(areas[0]["projects"], Json::array());
    const Json &projects = areas[1]["projects"];
    EXPECT_EQ(idsOf(projects), (std::vector<std::string>{build, plan}));
    EXPECT_EQ(keysOf(projects[1]),
              (std::vector<std::string>{"id", "name", "color", "area_id", "parent_project_id",
                                        "sort_order", "default_tab", "subprojects"}));
    EXPECT_EQ(projects[0]["subprojects"], Json::array());
    ASSERT_EQ(projects[1]["subprojects"].size(), 1u);
    // Unlike the project nodes above them, sub-projects are full records, the same as a GET of the
    // project gives.
    EXPECT_EQ(projects[1]["subprojects"][0], project(draft));
    EXPECT_EQ(keysOf(projects[1]["subprojects"][0]), projectKeys);
}

TEST_F(AreaRoutesTest, DeletingAnAreaKeepsItsProjectsWithoutArea)
{
    const std::string work = createArea("Work");
    const std::string other = createArea("Other");
    const std::string plan = createProject("Plan", work);
    const std::string kept = createProject("Kept", other);
    EXPECT_EQ(call("DELETE", "/areas/" + uuid()).status, 404);

    const Reply removed = call("DELETE", "/areas/" + work);
    EXPECT_EQ(removed.status, 204) << removed.body;
    EXPECT_EQ(idsOf(call("GET", "/areas").body), (std::vector<std::string>{other}));
    const Json detached = project(plan);
    EXPECT_EQ(detached["area_id"], nullptr);
    // Detaching does not raise the version, so an edit based on version 1 is still accepted.
    EXPECT_EQ(detached["version"], 1);
    EXPECT_EQ(project(kept)["area_id"], other);
    EXPECT_EQ(call("DELETE", "/areas/" + work).status, 404);
}

TEST_F(AreaRoutesTest, ProjectCreateChecksItsAreaAndParentAndKeepsAnExistingId)
{
    const std::string area = createArea("Work");
    const std::string bobsArea = createArea("Bob's", &m_bob);
    const std::string id = uuid();
    const Json body{{"id", id}, {"name", "Plan"}, {"color", "#AABBCC"}, {"area_id", area},
                    {"parent_project_id", nullptr}};
    const Reply created = call("POST", "/projects", body);
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(keysOf(created.body), projectKeys);
    EXPECT_EQ(created.body["id"], id);
    EXPECT_EQ(created.body["area_id"], area);
    EXPECT_EQ(created.body["view_mode"], "list");
    EXPECT_EQ(created.body["default_tab"], "tasks");
    EXPECT_EQ(created.body["version"], 1);
    EXPECT_EQ(created.body, project(id));

    // The same id with another name: the first record is answered and the new name ignored.
    Json renamed = body;
    renamed["name"] = "Changed";
    const Reply again = call("POST", "/projects", renamed);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, created.body);

    struct Case {
        const char *name;
        Json areaId;
        Json parentId;
    };
    // Another user's area gets the same 404 as one that does not exist, so the answer does not
    // tell that the id is in use.
    const Case refused[] = {
        {"unknown area", uuid(), nullptr},
        {"another user's area", bobsArea, nullptr},
        {"unknown parent", nullptr, uuid()},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("POST", "/projects",
                                 Json{{"id", uuid()}, {"name", "X"}, {"color", nullptr},
                                      {"area_id", c.areaId}, {"parent_project_id", c.parentId}});
        EXPECT_EQ(reply.status, 404) << reply.body;
    }
    // The refused projects were not stored without their area or parent either.
    EXPECT_EQ(allProjects().size(), 1u);
    EXPECT_EQ(call("GET", "/projects/" + uuid()).status, 404);
    EXPECT_EQ(call("GET", "/projects/123").status, 404);
}

TEST_F(AreaRoutesTest, ProjectUpdateBumpsTheVersionAndRefusesAStaleOne)
{
    const std::string id = createProject("Plan");
    struct Case {
        const char *name;
        Json body;
        int status;
        int version; // afterwards
    };
    // Run in order on one project. The five accepted updates raise the version from 1 to 6 and the
    // refused ones leave it. An update without expected_version goes through whatever the version
    // is.
    const Case cases[] = {
        {"rename with the right version", Json{{"name", "Plan B"}, {"expected_version", 1}}, 200, 2},
        {"stale version", Json{{"name", "Lost"}, {"expected_version", 1}}, 409, 2},
        {"board", Json{{"view_mode", "board"}, {"expected_version", 2}}, 200, 3},
        {"unknown view", Json{{"view_mode", "grid"}}, 400, 3},
        {"version not a number", Json{{"expected_version", "3"}}, 400, 3},
        {"archived not a bool", Json{{"archived", "yes"}}, 400, 3},
        {"without a version", Json{{"default_tab", "notes"}}, 200, 4},
        {"colour", Json{{"color", "#010203"}}, 200, 5},
        {"empty colour clears", Json{{"color", ""}}, 200, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("PUT", "/projects/" + id, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        // Fetched again instead of trusting the reply, so that a refused update which still wrote
        // something would be seen.
        const Json after = project(id);
        EXPECT_EQ(after["version"], c.version);
        if (c.status == 200)
            EXPECT_EQ(reply.body, after);
        else
            EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
    }
    // The end state holds the accepted values alone: "Lost" from the stale update and "grid" left
    // no trace.
    const Json after = project(id);
    EXPECT_EQ(after["name"], "Plan B");
    EXPECT_EQ(after["view_mode"], "board");
    EXPECT_EQ(after["default_tab"], "notes");
    EXPECT_EQ(after["color"], nullptr);
    EXPECT_EQ(call("PUT", "/projects/" + uuid(), Json::object()).status, 404);
}

TEST_F(AreaRoutesTest, ArchivingHidesAProjectUnlessArchivedOnesAreAsked)
{
    const std::string id = createProject("Plan");
    const Reply archived = call("PUT", "/projects/" + id, Json{{"archived", true}});
    ASSERT_EQ(archived.status, 200) << archived.body;
    EXPECT_TRUE(archived.body["archived_at"].is_string());
    // The plain list leaves the project out although it still exists; the next line finds it with
    // include_archived.
    EXPECT_EQ(idsOf(call("GET", "/projects").body["projects"]), std::vector<std::string>{});
    EXPECT_EQ(idsOf(allProjects()), std::vector<std::string>{id});

    // Archiving again keeps the first time.
    EXPECT_EQ(call("PUT", "/projects/" + id, Json{{"archived", true}}).body["archived_at"],
              archived.body["archived_at"]);
    // Restoring is the same update with false, and it clears the time.
    const Reply restored = call("PUT", "/projects/" + id, Json{{"archived", false}});
    EXPECT_EQ(restored.body["archived_at"], nullptr);
    EXPECT_EQ(idsOf(call("GET", "/projects").body["projects"]), std::vector<std::string>{id});
}

TEST_F(AreaRoutesTest, DeletingAProjectTakesItsSubProjectsAndSections)
{
    // One top project with two sub-projects, a section in each of the three, and an unrelated
    // project whose section has to survive.
    const std::string top = createProject("Top");
    const std::string sub = createProject("Sub", nullptr, top);
    const std::string otherSub = createProject("Other sub", nullptr, top);
    const std::string other = createProject("Other");
    createSection("Top section", top);
    createSection("Sub section", sub);
    createSection("Other sub section", otherSub);
    const std::string keptSection = createSection("Kept", other);

    EXPECT_EQ(call("DELETE", "/projects/" + top).status, 204);
    EXPECT_EQ(idsOf(allProjects()), std::vector<std::string>{other});
    EXPECT_EQ(idsOf(sections()), std::vector<std::string>{keptSection});
    // Gone with its parent, so deleting it by itself finds nothing.
    EXPECT_EQ(call("DELETE", "/projects/" + sub).status, 404);

    // Deleting a sub-project leaves its parent.
    const std::string child = createProject("Child", nullptr, other);
    EXPECT_EQ(call("DELETE", "/projects/" + child).status, 204);
    EXPECT_EQ(idsOf(allProjects()), std::vector<std::string>{other});
}

TEST_F(AreaRoutesTest, ProjectReorderSetsPositionsAndMovesToTheGivenAreaOrParent)
{
    const std::string work = createArea("Work");
    const std::string a = createProject("A");
    const std::string b = createProject("B");
    const std::string c = createProject("C", nullptr, a);

    // The position in the list becomes sort_order: b gets 0 and a gets 1. Both move into the area
    // by the same request.
    ASSERT_EQ(call("POST", "/projects/reorder", Json{{"area_id", work}, {"project_ids", {b, a}}})
                  .status,
              204);
    EXPECT_EQ(project(b)["sort_order"], 0);
    EXPECT_EQ(project(a)["sort_order"], 1);
    EXPECT_EQ(project(a)["area_id"], work);
    // The reorder changed position and area but not the version.
    EXPECT_EQ(project(a)["version"], 1);
    EXPECT_EQ(project(c)["area_id"], nullptr); // not named, not moved

    // Without "area_id" the area stays; "parent_project_id" moves the project under another.
    ASSERT_EQ(call("POST", "/projects/reorder",
                   Json{{"parent_project_id", b}, {"project_ids", {c}}})
                  .status,
              204);
    EXPECT_EQ(project(c)["parent_project_id"], b);
    // An explicit null takes the project out of its area, where leaving the key out would have
    // kept it there.
    ASSERT_EQ(call("POST", "/projects/reorder", Json{{"area_id", nullptr}, {"project_ids", {a}}})
                  .status,
              204);
    EXPECT_EQ(project(a)["area_id"], nullptr);

    struct Case {
        const char *name;
        Json body;
        int status;
    };
    // c lies under b by now, so putting b under c would close a circle. One bad id refuses the
    // whole list, even though a is valid.
    const Case refused[] = {
        {"into itself", Json{{"parent_project_id", b}, {"project_ids", {b}}}, 422},
        {"into its own child", Json{{"parent_project_id", c}, {"project_ids", {b}}}, 422},
        {"unknown area", Json{{"area_id", uuid()}, {"project_ids", {a}}}, 404},
        {"unknown parent", Json{{"parent_project_id", uuid()}, {"project_ids", {a}}}, 404},
        {"ids missing", Json::object(), 400},
        {"an id not a UUID", Json{{"project_ids", {a, "x"}}}, 400},
    };
    for (const Case &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(call("POST", "/projects/reorder", r.body).status, r.status);
    }
    // After all the refusals b is still at the top and a still has its first version.
    EXPECT_EQ(project(b)["parent_project_id"], nullptr);
    EXPECT_EQ(project(a)["version"], 1);
}

// A project dragged to another area in the sidebar is saved through its update: it lands last
// among the projects there with its sub-projects, and other devices learn of it by sync.
TEST_F(AreaRoutesTest, AnUpdatesAreaMovesTheProjectWithItsSubProjectsLastIntoTheArea)
{
    const std::string work = createArea("Work");
    const std::string home = createArea("Home");
    const std::string bobsArea = createArea("Bob's", &m_bob);
    const std::string launch = createProject("Launch", work);
    const std::string docs = createProject("Docs", nullptr, launch);
    const std::string garden = createProject("Garden", home);
    const std::string loose = createProject("Loose");

    // Taken after the setup, so that the upserts read later stem from the move alone.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    const Reply moved = call("PUT", "/projects/" + launch, Json{{"area_id", home}, {"expected_version", 1}});
    ASSERT_EQ(moved.status, 200) << moved.body;
    EXPECT_EQ(moved.body["area_id"], home);
    EXPECT_EQ(moved.body["version"], 2);
    // docs was created without an area of its own; it takes over the area of its parent.
    EXPECT_EQ(project(docs)["area_id"], home);
    const Json upserts = call("GET", "/sync/changes?since=" + cursor).body["changes"]["projects"]["upserts"];
    // The sub-project has to appear as well, or another device would keep showing it with its old
    // area. Looked up by id, since the order in the feed is not part of the test.
    for (const std::string &id : {launch, docs})
        EXPECT_NE(std::find(upserts.begin(), upserts.end(), Json(id)), upserts.end()) << upserts;
    // The ids of the area's top projects in display order; sub-projects are not listed. An area
    // missing from the tree also gives an empty list.
    const auto projectsOf = [this](const std::string &area) {
        for (const Json &node : tree())
            if (node["id"] == area)
                return idsOf(node["projects"]);
        return std::vector<std::string>{};
    };
    // Garden was there first, so launch comes after it.
    EXPECT_EQ(projectsOf(home), (std::vector<std::string>{garden, launch}));
    EXPECT_EQ(projectsOf(work), std::vector<std::string>{});

    // Into an area from "No area", and out again by null or an empty id.
    ASSERT_EQ(call("PUT", "/projects/" + loose, Json{{"area_id", work}}).status, 200);
    EXPECT_EQ(projectsOf(work), std::vector<std::string>{loose});
    // The second pass has to begin inside the area again, which is why the loop first moves the
    // project back; otherwise the empty id would have nothing to clear.
    for (const Json &none : {Json(nullptr), Json("")}) {
        SCOPED_TRACE(none.dump());
        ASSERT_EQ(call("PUT", "/projects/" + loose, Json{{"area_id", work}}).status, 200);
        const Reply out = call("PUT", "/projects/" + loose, Json{{"area_id", none}});
        ASSERT_EQ(out.status, 200) << out.body;
        EXPECT_EQ(out.body["area_id"], nullptr);
    }

    struct Case {
        const char *name;
        Json body;
        int status;
    };
    // An area that cannot be used gives 422 on an update, where creating a project with one gives
    // 404. Here too another user's area and an unknown one are answered alike.
    const Case refused[] = {
        {"another user's area", Json{{"area_id", bobsArea}}, 422},
        {"an area that is not there", Json{{"area_id", uuid()}}, 422},
        {"not a UUID", Json{{"area_id", "work"}}, 400},
        {"a stale version", Json{{"area_id", work}, {"expected_version", 1}}, 409},
    };
    for (const Case &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(call("PUT", "/projects/" + launch, r.body).status, r.status);
        // Neither the area nor the version moved; the 2 is from the accepted move at the start.
        EXPECT_EQ(project(launch)["area_id"], home);
        EXPECT_EQ(project(launch)["version"], 2);
    }
}

// The client keeps a project's version through a reorder, a move and the detaching of an area
// delete (it neither reads those replies nor guesses new versions), so the next edit it sends
// with that version must go through, while other devices still learn of the change by sync.
TEST_F(AreaRoutesTest, ReordersMovesAndAreaDeletesKeepTheVersionTheClientHolds)
{
    const std::string work = createArea("Work");
    const std::string home = createArea("Home");
    const std::string plan = createProject("Plan", work);
    const std::string other = createProject("Other", work);
    const std::string top = createProject("Top");
    struct Case {
        const char *name;
        std::string method;
        std::string path;
        Json body;
    };
    // The cases run in order on plan. The fourth puts it back into the work area, so that deleting
    // that area in the fifth has something to detach.
    const Case cases[] = {
        {"reordered", "POST", "/projects/reorder",
         Json{{"area_id", work}, {"project_ids", {other, plan}}}},
        {"moved to another area", "POST", "/projects/reorder",
         Json{{"area_id", home}, {"project_ids", {plan}}}},
        {"moved under a project", "POST", "/projects/reorder",
         Json{{"area_id", nullptr}, {"parent_project_id", top}, {"project_ids", {plan}}}},
        {"moved back to the top", "POST", "/projects/reorder",
         Json{{"area_id", work}, {"parent_project_id", nullptr}, {"project_ids", {plan}}}},
        {"its area deleted", "DELETE", "/areas/" + work, nullptr},
    };
    // Plays the client's copy of the version: it is renewed from the reply of a rename and not
    // from the moves.
    std::int64_t held = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each round, so that plan can show in the upserts only because of this
        // round's change and not because of the rename before it.
        const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
        const Reply moved = call(c.method, c.path, c.body);
        ASSERT_EQ(moved.status, 204) << moved.body;
        const Json upserts =
            call("GET", "/sync/changes?since=" + cursor).body["changes"]["projects"]["upserts"];
        EXPECT_NE(std::find(upserts.begin(), upserts.end(), Json(plan)), upserts.end()) << upserts;
        // Would answer 409 if the move just made had raised the version behind the client's back.
        const Reply renamed = call("PUT", "/projects/" + plan,
                                   Json{{"name", std::string("Plan ") + c.name},
                                        {"expected_version", held}});
        ASSERT_EQ(renamed.status, 200) << renamed.body;
        held = renamed.body["version"].get<std::int64_t>();
        EXPECT_EQ(held, project(plan)["version"]);
    }
    // One step for each of the five renames, from 1 to 6; the moves in between added none.
    EXPECT_EQ(held, 1 + std::int64_t(std::size(cases)));
}

// Areas, their projects and those projects' sub-projects: three levels and no more, whether a
// project is created under a parent or moved there.
TEST_F(AreaRoutesTest, ProjectsNestOneLevelDeepAtMost)
{
    const std::string area = createArea("Work");
    const std::string inArea = createProject("In the area", area);
    const std::string standalone = createProject("Standalone");
    const std::string sub = createProject("Sub", nullptr, inArea);
    // Nesting is tried below a project in an area and below one without, since the depth counts
    // from the project and not from the area.
    const std::string standaloneSub = createProject("Standalone sub", nullptr, standalone);
    const std::string loose = createProject("Loose");
    const std::string carrier = createProject("Carrier");
    const std::string carried = createProject("Carried", nullptr, carrier);
    const std::string underSub = "A sub-project cannot have sub-projects of its own.";
    const std::string withSubs = "A project with sub-projects cannot become a sub-project.";

    struct Case {
        const char *name;
        const char *path;
        Json body;
        int status;
        std::string message; // for refusals
    };
    // Makes a new id at each call, so no case is answered as the repeat of an earlier one.
    const auto creating = [](const Json &parent) {
        return Json{{"id", uuid()}, {"name", "New"}, {"color", nullptr}, {"area_id", nullptr},
                    {"parent_project_id", parent}};
    };
    const auto moving = [](const Json &parent, std::vector<std::string> ids) {
        return Json{{"parent_project_id", parent}, {"project_ids", ids}};
    };
    // The order matters. standalone keeps its sub-projects while the cases try to move it. carrier
    // may move because its one sub-project is named in the same request and lands beside it, not
    // below. sub is refused as a parent until it has been moved back to the top, after which the
    // last case succeeds.
    const Case cases[] = {
        {"a sub-project of a project in an area", "/projects", creating(inArea), 201, ""},
        {"a sub-project of a standalone project", "/projects", creating(standalone), 201, ""},
        {"a project under a sub-project", "/projects", creating(sub), 422, underSub},
        {"a project under a standalone sub-project", "/projects", creating(standaloneSub), 422,
         underSub},
        {"moving a lone project under a project", "/projects/reorder", moving(inArea, {loose}),
         204, ""},
        {"moving a project under a sub-project", "/projects/reorder", moving(sub, {standalone}),
         422, underSub},
        {"moving a project with sub-projects under a project", "/projects/reorder",
         moving(inArea, {standalone}), 422, withSubs},
        {"moving a project together with its sub-projects", "/projects/reorder",
         moving(inArea, {carrier, carried}), 204, ""},
        {"moving a sub-project back to the top", "/projects/reorder", moving(nullptr, {sub}), 204,
         ""},
        {"a sub-project of the project that was one", "/projects", creating(sub), 201, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken in each round because the accepted creations raise the count.
        const std::size_t before = allProjects().size();
        const Reply reply = call("POST", c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.status == 422) {
            // The exact text is compared, which tells the two rules apart: the target is itself a
            // sub-project, or the project being moved has some.
            EXPECT_EQ(reply.body, message(c.message));
            EXPECT_EQ(allProjects().size(), before);
        }
    }
    // The refused moves left everything where it was.
    EXPECT_EQ(project(standalone)["parent_project_id"], nullptr);
    EXPECT_EQ(project(standaloneSub)["parent_project_id"], standalone);
    // The accepted moves did take hold: loose, carrier and carried now all lie directly under
    // inArea.
    EXPECT_EQ(project(loose)["parent_project_id"], inArea);
    EXPECT_EQ(project(carrier)["parent_project_id"], inArea);
    EXPECT_EQ(project(carried)["parent_project_id"], inArea);
    EXPECT_EQ(project(sub)["parent_project_id"], nullptr);
}

TEST_F(AreaRoutesTest, SectionsAreABareListOrderedInStepsOfAThousand)
{
    const std::string plan = createProject("Plan");
    const std::string other = createProject("Other");
    const std::string first = createSection("First", plan);
    const Reply created = call("POST", "/sections",
                               Json{{"id", uuid()}, {"name", " Second "}, {"project_id", plan}});
    ASSERT_EQ(created.status, 201) << created.body;
    const std::string second = created.body["id"];
    EXPECT_EQ(keysOf(created.body), sectionKeys);
    EXPECT_EQ(created.body["name"], "Second");
    // The first section of the project has 0, so the next one gets 1000.
    EXPECT_EQ(created.body["sort_order"], 1000);
    EXPECT_EQ(created.body["is_collapsed"], false);
    // First in its own project and so at 0, which is where the reorder below must leave it.
    const std::string elsewhere = createSection("Elsewhere", other);

    // A section of another project in the list is passed over.
    ASSERT_EQ(call("POST", "/sections/reorder",
                   Json{{"project_id", plan}, {"section_ids", {second, elsewhere, first}}})
                  .status,
              204);
    Json list = sections();
    ASSERT_TRUE(list.is_array()) << list;
    for (const Json &section : list) {
        const std::string id = section["id"];
        // The place in the list is multiplied by 1000: second at index 0 gets 0 and first at index
        // 2 gets 2000. The foreign section at index 1 is not written but still uses up its place,
        // so 1000 stays free.
        const int expected = id == second ? 0 : id == first ? 2000 : 0;
        EXPECT_EQ(section["sort_order"], expected) << section;
    }
    EXPECT_EQ(call("POST", "/sections/reorder",
                   Json{{"project_id", uuid()}, {"section_ids", {first}}})
                  .status,
              404);
    // Without a project the request is malformed, whereas an unknown project above is not found.
    EXPECT_EQ(call("POST", "/sections/reorder", Json{{"section_ids", {first}}}).status, 400);

    const Reply collapsed = call("PUT", "/sections/" + first, Json{{"is_collapsed", true}});
    EXPECT_EQ(collapsed.status, 200) << collapsed.body;
    EXPECT_EQ(collapsed.body["is_collapsed"], true);
    // The update named the collapsed state alone, so the name stays; the rename that follows keeps
    // the state in turn.
    EXPECT_EQ(collapsed.body["name"], "First");
    const Reply renamed = call("PUT", "/sections/" + first, Json{{"name", "Renamed"}});
    EXPECT_EQ(renamed.body["name"], "Renamed");
    EXPECT_EQ(renamed.body["is_collapsed"], true);
    // Booleans are taken strictly: the number 1 does not stand for true.
    EXPECT_EQ(call("PUT", "/sections/" + first, Json{{"is_collapsed", 1}}).status, 400);
    EXPECT_EQ(call("PUT", "/sections/" + uuid(), Json::object()).status, 404);
}

TEST_F(AreaRoutesTest, ADeletedSectionCanBeCreatedAgainUnderItsId)
{
    const std::string plan = createProject("Plan");
    const std::string id = createSection("Doing", plan);
    EXPECT_EQ(call("DELETE", "/sections/" + id).status, 204);
    EXPECT_EQ(sections(), Json::array());
    EXPECT_EQ(call("DELETE", "/sections/" + id).status, 404);
    const Reply again = call("POST", "/sections",
                             Json{{"id", id}, {"name", "Doing"}, {"project_id", plan}});
    // 201 and not the 200 that an existing id gets: a deleted section no longer counts as
    // existing, and its id is free again.
    EXPECT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(idsOf(sections()), std::vector<std::string>{id});
}

TEST_F(AreaRoutesTest, AnotherUsersRecordsAreNotFoundAndTheirIdsStaySeparate)
{
    const std::string area = createArea("Ann's area");
    const std::string plan = createProject("Ann's plan", area);
    const std::string section = createSection("Ann's section", plan);

    // The routes that name a single record by its id. The body is an empty object, which an
    // owner's PUT accepts, so a 404 for Bob is about the record and not the body.
    const std::pair<std::string, std::string> hidden[] = {
        {"PUT", "/areas/" + area},       {"DELETE", "/areas/" + area},
        {"GET", "/projects/" + plan},    {"PUT", "/projects/" + plan},
        {"DELETE", "/projects/" + plan}, {"PUT", "/sections/" + section},
        {"DELETE", "/sections/" + section},
    };
    for (const auto &[method, path] : hidden) {
        SCOPED_TRACE(method + " " + path);
        EXPECT_EQ(call(method, path, Json::object(), &m_bob).status, 404);
    }
    EXPECT_EQ(call("POST", "/sections",
                   Json{{"id", uuid()}, {"name", "S"}, {"project_id", plan}}, &m_bob)
                  .status,
              404);
    // Naming Ann's project is refused, unlike the reorders below, which skip over ids that are not
    // the caller's and answer 204.
    EXPECT_EQ(call("POST", "/sections/reorder",
                   Json{{"project_id", plan}, {"section_ids", {section}}}, &m_bob)
                  .status,
              404);
    // Reorders name only the caller's own records.
    EXPECT_EQ(call("POST", "/areas/reorder", Json{{"area_ids", {uuid(), area}}}, &m_bob).status, 204);
    EXPECT_EQ(call("POST", "/projects/reorder", Json{{"project_ids", {plan}}}, &m_bob).status, 204);
    EXPECT_EQ(call("GET", "/areas", nullptr, &m_bob).body, Json::array());
    EXPECT_EQ(call("GET", "/areas/with-projects", nullptr, &m_bob).body, Json::array());
    const Json noProjects{{"projects", Json::array()}};
    EXPECT_EQ(call("GET", "/projects?include_archived=true", nullptr, &m_bob).body, noProjects);
    EXPECT_EQ(call("GET", "/sections", nullptr, &m_bob).body, Json::array());

    // Bob may use the same id for his own area; Ann's stays as it was.
    const Reply bobs = call("POST", "/areas",
                            Json{{"id", area}, {"name", "Bob's"}, {"color", nullptr},
                                 {"icon", nullptr}},
                            &m_bob);
    // 201 shows that the server looks for an existing id among Bob's records alone; if ids were
    // shared by all users he would have got a 200 with Ann's area.
    EXPECT_EQ(bobs.status, 201) << bobs.body;
    EXPECT_EQ(call("GET", "/areas").body[0]["name"], "Ann's area");
    // Bob's attempts to update, delete and reorder the project left no mark on it.
    EXPECT_EQ(project(plan)["version"], 1);
    EXPECT_EQ(idsOf(sections()), std::vector<std::string>{section});
}

TEST_F(AreaRoutesTest, ARepeatedIdempotencyKeyAnswersTheFirstReplyWithoutWritingAgain)
{
    const std::string id = createProject("Plan");
    // Sent unchanged with both requests; the server knows the repeat by it.
    const httplib::Headers key = {{"Idempotency-Key", "0123456789abcdef0123456789abcdef"}};
    const Reply first = call("PUT", "/projects/" + id, Json{{"name", "Once"}}, nullptr, key);
    ASSERT_EQ(first.status, 200) << first.body;
    const Reply replay = call("PUT", "/projects/" + id, Json{{"name", "Once"}}, nullptr, key);
    EXPECT_EQ(replay.status, 200);
    EXPECT_EQ(replay.body, first.body);
    // Created at 1 and raised once. A repeat that ran again would have made it 3.
    EXPECT_EQ(project(id)["version"], 2);

    const httplib::Headers deleteKey = {{"Idempotency-Key", "fedcba9876543210fedcba9876543210"}};
    EXPECT_EQ(call("DELETE", "/projects/" + id, nullptr, nullptr, deleteKey).status, 204);
    // Without the key this second DELETE would find nothing and answer 404; the kept reply gives
    // 204 again.
    EXPECT_EQ(call("DELETE", "/projects/" + id, nullptr, nullptr, deleteKey).status, 204);
}

TEST_F(AreaRoutesTest, WritesShowInTheChangeFeed)
{
    const std::string area = createArea("Work");
    const std::string plan = createProject("Plan", area);
    const std::string section = createSection("Doing", plan);
    const Json before = call("GET", "/sync/changes?since=0").body;
    ASSERT_TRUE(before.contains("changes")) << before;
    // Compared with whole arrays, so an additional or doubled id in the feed fails as well.
    EXPECT_EQ(before["changes"]["areas"]["upserts"], Json::array({area}));
    EXPECT_EQ(before["changes"]["projects"]["upserts"], Json::array({plan}));
    EXPECT_EQ(before["changes"]["sections"]["upserts"], Json::array({section}));

    const std::string cursor = before["next_cursor"];
    ASSERT_EQ(call("DELETE", "/areas/" + area).status, 204);
    // The area's deletion has already detached and so changed this project, yet the feed read
    // afterwards has it under "deletes".
    ASSERT_EQ(call("DELETE", "/projects/" + plan).status, 204);
    const Json after = call("GET", "/sync/changes?since=" + cursor).body;
    EXPECT_EQ(after["changes"]["areas"]["deletes"], Json::array({area}));
    EXPECT_EQ(after["changes"]["projects"]["deletes"], Json::array({plan}));
    // No request named the section; it is reported because it went with its project, so other
    // devices drop it too.
    EXPECT_EQ(after["changes"]["sections"]["deletes"], Json::array({section}));
    // Nothing for Bob.
    EXPECT_EQ(call("GET", "/sync/changes?since=0", nullptr, &m_bob).body["changes"], Json::object());
}

// Tasks come from their own routes; this runs where the task routes are built in.
TEST_F(AreaRoutesTest, DeletesDetachTasksOfTheCallerOnly)
{
    const std::string area = createArea("Work");
    const std::string plan = createProject("Plan", area);
    const std::string sub = createProject("Sub", nullptr, plan);
    const std::string section = createSection("Doing", plan);
    // Returns an empty id when the task was not created, which lets the test find out whether task
    // routes exist. `fields` is a copy, so adding id and title does not touch the caller's.
    const auto createTask = [&](Json fields, const Account *as = nullptr) {
        const std::string id = uuid();
        fields["id"] = id;
        fields["title"] = "Task";
        const Reply reply = call("POST", "/tasks", fields, as);
        return reply.status == 201 ? id : std::string();
    };
    const std::string inSection =
        createTask(Json{{"area_id", area}, {"project_id", plan}, {"section_id", section}});
    // Decided by the first task alone; the tests of areas, projects and sections do not depend on
    // it.
    if (inSection.empty())
        GTEST_SKIP() << "no task routes in this build";
    const std::string inArea = createTask(Json{{"area_id", area}});
    // Names the sub-project and not its parent, so it can lose its project only when the deletion
    // reaches down to the sub-project.
    const std::string inSub = createTask(Json{{"project_id", sub}});
    // Bob's own area, project and section under Ann's ids (ids are client-made), and his task in
    // them: Ann's deletes must leave it alone.
    ASSERT_EQ(call("POST", "/areas", Json{{"id", area}, {"name", "Bob's"}}, &m_bob).status, 201);
    ASSERT_EQ(call("POST", "/projects", Json{{"id", plan}, {"name", "Bob's"}}, &m_bob).status, 201);
    // The ids are the same as Ann's, so a delete that matched tasks by area, project or section id
    // without the user would reach Bob's task.
    ASSERT_EQ(call("POST", "/sections", Json{{"id", section}, {"name", "Bob's"}, {"project_id", plan}},
                   &m_bob)
                  .status,
              201);
    const std::string bobs =
        createTask(Json{{"area_id", area}, {"project_id", plan}, {"section_id", section}}, &m_bob);
    ASSERT_FALSE(bobs.empty());
    const auto task = [&](const std::string &id, const Account *as = nullptr) {
        return call("GET", "/tasks/" + id, nullptr, as).body;
    };
    // Read after all the creations, so the feed further down holds nothing but what the three
    // deletes changed.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];

    // Section, area and project go one after the other, from the innermost reference outwards, so
    // that each step can be seen to clear its own field and leave the others.
    ASSERT_EQ(call("DELETE", "/sections/" + section).status, 204);
    Json t = task(inSection);
    EXPECT_EQ(t["section_id"], nullptr);
    EXPECT_EQ(t["project_id"], plan);
    // The version stays, so an Undo can move the task back with what it had.
    EXPECT_EQ(t["version"], 1);

    ASSERT_EQ(call("DELETE", "/areas/" + area).status, 204);
    EXPECT_EQ(task(inArea)["area_id"], nullptr);
    EXPECT_EQ(task(inSection)["area_id"], nullptr);
    // The area's deletion cleared the area on the task but did not take it out of the project,
    // which still exists.
    EXPECT_EQ(task(inSection)["project_id"], plan);

    // Takes the sub-project along, so the tasks of both lose their project while the tasks
    // themselves stay.
    ASSERT_EQ(call("DELETE", "/projects/" + plan).status, 204);
    EXPECT_EQ(task(inSection)["project_id"], nullptr);
    EXPECT_EQ(task(inSub)["project_id"], nullptr);

    // All three references are still set, and they still name Bob's own records.
    const Json untouched = task(bobs, &m_bob);
    EXPECT_EQ(untouched["area_id"], area);
    EXPECT_EQ(untouched["project_id"], plan);
    EXPECT_EQ(untouched["section_id"], section);

    const Json feed = call("GET", "/sync/changes?since=" + cursor).body;
    Json upserts = feed["changes"]["tasks"]["upserts"];
    // Copied out and sorted on both sides, because the order of ids in the feed is not what is
    // tested.
    std::vector<std::string> changed = upserts.get<std::vector<std::string>>();
    std::sort(changed.begin(), changed.end());
    // inSection was changed by all three deletes but is listed once. Bob's task is absent, being
    // neither changed nor Ann's.
    std::vector<std::string> expected{inSection, inArea, inSub};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(changed, expected);
}

} // namespace
} // namespace server_tests
