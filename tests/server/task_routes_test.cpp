// The task routes over HTTP: the Task shape, create/update/delete with versions, lists,
// completing and repeating, reorder, recurrence, counts and per-user isolation; the paging of
// the task and note version lists.
#include "tests/server/account_client.h"

#include "server/store/database.h"
#include "server/store/version_history.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace server_tests {
namespace {

using testing_support::ServerTest;
using testing_support::TestServer;

// The tests pick ids themselves, as a client does, so an id is known before the request goes out.
// The braces are dropped because the ids go straight into paths such as "/tasks/<id>" and are
// compared as text with what the server sends back.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The full Task shape in reply order. It is compared as a vector against keysOf(), so a key that
// is added, dropped or moved fails the tests that use it. A new key has to be put here at the
// position where the server writes it. The list rows are the exception: they leave null keys out
// and are checked separately.
const std::vector<std::string> taskKeys = {
    "id", "title", "description", "description_delta", "due_date", "has_due_time",
    "duration_minutes", "start_date", "priority", "area_id", "project_id", "section_id",
    "sort_order", "created_at", "updated_at", "completed_at", "reminder_offsets", "is_recurring",
    "recurrence_frequency", "recurrence_interval", "recurrence_schedule_type",
    "recurrence_weekdays", "recurrence_month_day", "recurrence_month_week",
    "recurrence_end_date", "recurrence_end_count", "recurrence_completed_count",
    "recurrence_skipped_count", "original_due_date", "recurring_parent_id", "deadline",
    "parent_id", "goal_id", "version"};

// Gives the keys in the order the object holds them, without sorting. A comparison with a literal
// list therefore checks the order of the reply as well as which keys it has.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// The create body as the client writes it: every key, null when empty.
Json createBody(const std::string &id, const std::string &title, Json extra = Json::object())
{
    Json body = {{"id", id},
                 {"title", title},
                 {"description", nullptr},
                 {"description_delta", nullptr},
                 {"due_date", nullptr},
                 {"has_due_time", false},
                 {"duration_minutes", nullptr},
                 {"start_date", nullptr},
                 {"priority", "none"},
                 {"area_id", nullptr},
                 {"project_id", nullptr},
                 {"section_id", nullptr},
                 {"reminder_offsets", Json::array()},
                 {"deadline", nullptr},
                 {"parent_id", nullptr},
                 {"goal_id", nullptr},
                 {"recurrence", nullptr}};
    // Keys in `extra` replace the defaults above, and keys the defaults lack are appended.
    // "sort_order", "completed_at" and "tag_names" have no default here, so a test that does not
    // pass them leaves the key out altogether, which is not the same as sending null.
    for (const auto &[key, value] : extra.items())
        body[key] = value;
    return body;
}

// Builds the recurrence object used both as the "recurrence" value of a create and as the whole
// body of PUT /tasks/{id}/recurrence. Nothing is checked here, so tests can pass an interval of 0
// or -3 to see it refused. `extra` wins over the defaults, which is how "schedule_type" becomes
// "relative".
Json rule(const std::string &frequency, int interval, Json extra = Json::object())
{
    Json body = {{"frequency", frequency}, {"interval", interval}, {"schedule_type", "fixed"}};
    for (const auto &[key, value] : extra.items())
        body[key] = value;
    return body;
}

// Requests go through call(), which acts as the signed-in m_ann unless another account is passed.
// create() and made() set up rows over HTTP, so they meet the same checks as a client's own
// writes. inStore() and endEditingSession() go past the routes and change the database file
// directly, for states that HTTP cannot produce quickly, such as old versions or very long
// histories.
class TaskRoutesTest : public SignedInServerTest {
protected:
    // A null `as` stands for m_ann, so isolation tests pass a pointer to the second account.
    // `extra` carries additional request headers, which the idempotency tests use to repeat a key.
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr, httplib::Headers extra = {})
    {
        return callAs(as ? *as : m_ann, method, path, body, std::move(extra));
    }

    // Creates a task and returns its JSON; fails the test unless it answers 201.
    Json create(const std::string &title, Json extra = Json::object(), const Account *as = nullptr)
    {
        // A fresh id for each call keeps one create from being answered as a replay of an earlier
        // one. An "id" inside `extra` would override it.
        const Reply reply = call("POST", "/tasks", createBody(uuid(), title, std::move(extra)), as);
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
        // After a failure the test goes on with the error body, so later failures in the same test
        // can follow from this one.
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body;
    }

    Json get(const std::string &id) { return call("GET", "/tasks/" + id).body; }

    // One of the caller's projects, sections or areas (by its path), for tasks to be filed under.
    std::string made(const std::string &path, Json body, const Account *as = nullptr)
    {
        // The id is set here after the caller's body is taken, so a caller cannot choose it. The
        // same value is returned, not one read from the reply.
        body["id"] = uuid();
        const Reply reply = call("POST", path, body, as);
        EXPECT_EQ(reply.status, 201) << path << ": " << reply.body;
        return body["id"];
    }

    // Runs `sql` on the server's store, `bind` setting its parameters.
    void inStore(const std::string &sql, const std::function<void(server::Statement &)> &bind = {})
    {
        // Opens a second connection to the file the running server is using, for the length of
        // this call. The path has to match the name the server gives its store inside its data
        // directory.
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        database.transaction([&] {
            server::Statement statement(database, sql);
            // An empty std::function converts to false, so statements without parameters can leave
            // `bind` out. The parameters have to be set before run().
            if (bind)
                bind(statement);
            statement.run();
        });
    }

    // Every stored version moves back past the merge window, as if its editing session had
    // ended that long ago.
    void endEditingSession()
    {
        // Table names cannot be SQL parameters, so they are joined into the text from this fixed
        // list, while the age is bound. All rows of both tables move by the same amount, which
        // keeps their order in time relative to one another. Call this between two edits when the
        // second has to start a version of its own.
        for (const char *table : {"task_versions", "note_versions"})
            inStore(std::string("UPDATE ") + table + " SET created_at = created_at - ?",
                    [](server::Statement &age) { age.bind(1, server::versionMergeWindowMs); });
    }

    // Returns the first page of the list, newest first, so index 0 is the latest version. It asks
    // as m_ann, even in tests that have signed up another user.
    Json versions(const std::string &taskId)
    {
        return call("GET", "/tasks/" + taskId + "/versions").body["versions"];
    }
};

TEST_F(TaskRoutesTest, EveryRouteNeedsAValidAccessToken)
{
    const std::string id = uuid();
    // The ids belong to no task and "{}" is not a valid body for several of these routes. A 401 on
    // each therefore shows that the token is checked before the body is judged or the task is
    // looked up.
    const std::pair<const char *, std::string> routes[] = {
        {"GET", "/tasks?status=active"},  {"GET", "/tasks/" + id},
        {"POST", "/tasks"},               {"PUT", "/tasks/" + id},
        {"DELETE", "/tasks/" + id},       {"POST", "/tasks/" + id + "/complete"},
        {"POST", "/tasks/" + id + "/uncomplete"}, {"POST", "/tasks/" + id + "/skip"},
        {"POST", "/tasks/" + id + "/un-advance"}, {"POST", "/tasks/reorder"},
        {"PUT", "/tasks/" + id + "/recurrence"},  {"DELETE", "/tasks/" + id + "/recurrence"},
        {"GET", "/tasks/counts/projects"},        {"GET", "/tasks/count?project_id=" + id},
        {"GET", "/tasks/" + id + "/versions"},    {"GET", "/tasks/" + id + "/versions/" + id},
        {"POST", "/tasks/" + id + "/versions/" + id + "/restore"},
    };
    for (const auto &[method, path] : routes) {
        SCOPED_TRACE(std::string(method) + " " + path);
        // "x.y.z" is sent as a bearer token, so the header is present and its content is what gets
        // refused. send() is used directly because callAs() would sign the request with a real
        // account.
        const Reply reply = send(*m_client, method, path, "{}", bearer("x.y.z"));
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(reply.body, message("Not authenticated"));
    }
}

TEST_F(TaskRoutesTest, CreateKeepsTheClientIdAndAnswersAReplayWithTheFirstTask)
{
    const std::string id = uuid();
    // The due date carries an offset and milliseconds: 09:05:07.042 at +02:00 comes back as
    // 07:05:07.042Z. The deadline has no offset and is read as UTC, so midnight stays midnight and
    // gains ".000Z". The name "home" belongs to no tag at this point, and the create succeeds all
    // the same.
    const Json body = createBody(id, "Buy milk",
                                 Json{{"description", "two litres"},
                                      {"due_date", "2024-03-10T09:05:07.042+02:00"},
                                      {"has_due_time", true},
                                      {"priority", "high"},
                                      {"reminder_offsets", Json{0, 15}},
                                      {"deadline", "2024-03-12T00:00:00"},
                                      {"tag_names", Json{"home"}}});
    const Reply created = call("POST", "/tasks", body);
    ASSERT_EQ(created.status, 201) << created.body;
    const Json &task = created.body;
    // "tag_names" was in the request but is not in taskKeys, so the reply must not echo it.
    EXPECT_EQ(keysOf(task), taskKeys);
    EXPECT_EQ(task["id"], id);
    EXPECT_EQ(task["title"], "Buy milk");
    EXPECT_EQ(task["description"], "two litres");
    EXPECT_EQ(task["due_date"], "2024-03-10T07:05:07.042Z");
    EXPECT_EQ(task["deadline"], "2024-03-12T00:00:00.000Z");
    EXPECT_EQ(task["has_due_time"], true);
    EXPECT_EQ(task["priority"], "high");
    // The extra parentheses are needed because the preprocessor does not see braces as grouping.
    // Without them the comma inside Json{0, 15} would split the macro's arguments.
    EXPECT_EQ(task["reminder_offsets"], (Json{0, 15}));
    EXPECT_EQ(task["is_recurring"], false);
    EXPECT_EQ(task["recurrence_completed_count"], 0);
    EXPECT_EQ(task["sort_order"], 0);
    EXPECT_EQ(task["completed_at"], nullptr);
    EXPECT_EQ(task["version"], 1);
    // Comparing the whole object shows that the create reply is what was stored, timestamps and
    // version included, and not just an echo of the request.
    EXPECT_EQ(get(id), task);

    // The same id again (an offline replay) changes nothing and answers the stored task.
    const Reply again = call("POST", "/tasks", createBody(id, "Something else"));
    // The status is how a client tells the two cases apart: 201 for a task made now, 200 for one
    // that was already there. The new title is dropped without an error, so a create cannot be
    // used as an update.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, task);

    // Another user may use the same id for a task of its own.
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    // Task ids are unique per user, not across the server. A 200 here would mean the second user
    // had been answered with the first user's task.
    const Reply bobs = call("POST", "/tasks", createBody(id, "Bob's"), &bob);
    EXPECT_EQ(bobs.status, 201) << bobs.body;
    EXPECT_EQ(get(id)["title"], "Buy milk");
}

TEST_F(TaskRoutesTest, CreateWithARecurrenceAndCompletedAt)
{
    // The nested recurrence object comes back flattened into the recurrence_* keys of the task.
    // "month_week" is not given and reads as null, and an explicit null "end_date" is accepted as
    // no end. A create may also carry "completed_at", so a task can arrive already done even
    // though it has a rule.
    const Json task = create("Water plants",
                             Json{{"due_date", "2024-03-04T00:00:00.000Z"},
                                  {"completed_at", "2024-03-05T10:00:00Z"},
                                  {"recurrence", rule("weekly", 2, Json{{"weekdays", Json{0, 3}},
                                                                        {"end_count", 5},
                                                                        {"end_date", nullptr}})}});
    EXPECT_EQ(task["is_recurring"], true);
    EXPECT_EQ(task["recurrence_frequency"], "weekly");
    EXPECT_EQ(task["recurrence_interval"], 2);
    EXPECT_EQ(task["recurrence_schedule_type"], "fixed");
    EXPECT_EQ(task["recurrence_weekdays"], (Json{0, 3}));
    EXPECT_EQ(task["recurrence_end_count"], 5);
    EXPECT_EQ(task["recurrence_month_week"], nullptr);
    EXPECT_EQ(task["completed_at"], "2024-03-05T10:00:00.000Z");
}

TEST_F(TaskRoutesTest, CreateRejectsBadInputAndWritesNothing)
{
    // The body is text rather than Json because the first case is cut off in the middle and could
    // not be held as a parsed value.
    struct Case {
        const char *name;
        std::string body;
    };
    // Starts from a valid body and spoils one key, so the 400 can come only from the key the case
    // is named after. Each call takes a new id, which keeps a case from being answered as a
    // replay.
    const auto with = [](Json extra) { return createBody(uuid(), "Task", std::move(extra)).dump(); };
    const Case cases[] = {
        {"malformed JSON", "{\"id\": "},
        {"not an object", "[1, 2]"},
        {"no id", Json{{"title", "Task"}}.dump()},
        {"id not a UUID", createBody("task-1", "Task").dump()},
        {"no title", Json{{"id", uuid()}}.dump()},
        {"blank title", createBody(uuid(), "  ").dump()},
        {"title not text", with(Json{{"title", 5}})},
        {"unknown priority", with(Json{{"priority", "urgent"}})},
        {"due date not a time", with(Json{{"due_date", "tomorrow"}})},
        {"has_due_time not a flag", with(Json{{"has_due_time", "yes"}})},
        {"project id not a UUID", with(Json{{"project_id", "../users"}})},
        {"offsets not numbers", with(Json{{"reminder_offsets", Json{"15"}}})},
        {"parent that does not exist", with(Json{{"parent_id", uuid()}})},
        {"recurrence not an object", with(Json{{"recurrence", "daily"}})},
        {"unknown frequency", with(Json{{"recurrence", rule("hourly", 1)}})},
        {"interval zero", with(Json{{"recurrence", rule("daily", 0)}})},
        {"unknown schedule type",
         with(Json{{"recurrence", rule("daily", 1, Json{{"schedule_type", "sometimes"}})}})},
        {"weekday 7", with(Json{{"recurrence", rule("weekly", 1, Json{{"weekdays", Json{7}}})}})},
        {"month week 0", with(Json{{"recurrence", rule("monthly", 1, Json{{"month_week", 0}})}})},
        {"end date not a time",
         with(Json{{"recurrence", rule("daily", 1, Json{{"end_date", "soon"}})}})},
        {"tag names not a list", with(Json{{"tag_names", "home"}})},
        {"tag name not text", with(Json{{"tag_names", Json{"home", 3}}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*m_client, "POST", "/tasks", c.body, m_ann.auth());
        EXPECT_EQ(reply.status, 400) << reply.body;
        // is_object() comes first so that a reply of another kind fails the check before it is
        // indexed by key.
        EXPECT_TRUE(reply.body.is_object() && reply.body["message"].is_string()) << reply.body;
    }
    // None of the cases sets "completed_at", so a task written in spite of its 400 would be active
    // and would show up in this list.
    EXPECT_EQ(call("GET", "/tasks?status=active").body["tasks"], Json::array());
}

TEST_F(TaskRoutesTest, UpdateChangesOnlyTheGivenKeysAndChecksTheVersion)
{
    const Json task = create("Draft", Json{{"description", "notes"}, {"priority", "low"},
                                           {"due_date", "2024-05-01T08:00:00Z"},
                                           {"has_due_time", true}});
    const std::string path = "/tasks/" + task["id"].get<std::string>();
    const std::string project = made("/projects", Json{{"name", "Plan"}});

    // The create left version 1, so the expected version matches and the write moves the task to
    // 2. The keys that are not sent keep their values, which differs from sending them as null, as
    // the next update does.
    Reply reply = call("PUT", path, Json{{"title", "Final"}, {"expected_version", 1}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body["title"], "Final");
    EXPECT_EQ(reply.body["description"], "notes");
    EXPECT_EQ(reply.body["priority"], "low");
    EXPECT_EQ(reply.body["version"], 2);
    EXPECT_EQ(reply.body["created_at"], task["created_at"]);

    // Clearing the due date, moving to a project.
    reply = call("PUT", path, Json{{"due_date", nullptr}, {"has_due_time", false},
                                   {"duration_minutes", nullptr}, {"description", nullptr},
                                   {"project_id", project}, {"section_id", nullptr},
                                   {"sort_order", 2500}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body["due_date"], nullptr);
    EXPECT_EQ(reply.body["has_due_time"], false);
    EXPECT_EQ(reply.body["description"], nullptr);
    EXPECT_EQ(reply.body["project_id"], project);
    EXPECT_EQ(reply.body["sort_order"], 2500);
    EXPECT_EQ(reply.body["version"], 3);
    EXPECT_EQ(get(task["id"]), reply.body);

    // An empty body is still an accepted write.
    EXPECT_EQ(call("PUT", path, Json::object()).body["version"], 4);

    // Four writes have left the task at version 4. In the cases below 3 is therefore stale and
    // gives 409, while the text "4" names the right version in the wrong type and gives 400.
    const Json before = get(task["id"]);
    struct Case {
        const char *name;
        Json body;
        int status;
    };
    // Some cases pair a valid new title with a bad second key. If the server applied keys one at a
    // time, "Lost" would be stored before the refusal, and the comparison with `before` would
    // catch it. The version is part of that comparison, so a refused update must not count as a
    // write either.
    const Case cases[] = {
        {"stale version", Json{{"title", "Lost"}, {"expected_version", 3}}, 409},
        {"version not a number", Json{{"title", "Lost"}, {"expected_version", "4"}}, 400},
        {"bad priority", Json{{"title", "Lost"}, {"priority", "critical"}}, 400},
        {"null title", Json{{"title", nullptr}}, 400},
        {"bad deadline", Json{{"deadline", 12}}, 400},
        {"not an object", Json::array(), 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply failed = call("PUT", path, c.body);
        EXPECT_EQ(failed.status, c.status) << failed.body;
        EXPECT_TRUE(failed.body["message"].is_string()) << failed.body;
        EXPECT_EQ(get(task["id"]), before);
    }
    EXPECT_EQ(call("PUT", "/tasks/" + uuid(), Json{{"title", "x"}}).status, 404);
}

// createBody() sends no "sort_order", so the server picks one for each subtask. Only the rising
// order is checked for the three, not the distance between them. The first child of a second
// parent gets 0 even though other subtasks exist, and an explicit 5 is stored as given.
TEST_F(TaskRoutesTest, SubtasksAddedInARowKeepTheirOrder)
{
    const Json parent = create("Trip");
    const Json other = create("Move");
    std::vector<std::int64_t> orders;
    for (const char *title : {"Pack", "Book", "Go"})
        orders.push_back(create(title, Json{{"parent_id", parent["id"]}})["sort_order"].get<std::int64_t>());
    EXPECT_LT(orders[0], orders[1]);
    EXPECT_LT(orders[1], orders[2]);
    // Each parent counts its own; an order the client gives is kept.
    EXPECT_EQ(create("Box", Json{{"parent_id", other["id"]}})["sort_order"], 0);
    EXPECT_EQ(create("Late", Json{{"parent_id", parent["id"]}, {"sort_order", 5}})["sort_order"], 5);
}

TEST_F(TaskRoutesTest, DeleteTakesTheSubtasksAlongAndLogsEachDeletion)
{
    const Json parent = create("Trip");
    const Json child = create("Pack", Json{{"parent_id", parent["id"]}});
    const Json grandchild = create("Socks", Json{{"parent_id", child["id"]}});
    const Json other = create("Unrelated");
    EXPECT_EQ(call("DELETE", "/tasks/" + parent["id"].get<std::string>()).status, 204);
    // The chain is three levels deep, so this shows that the delete goes down the whole tree and
    // does not stop at the direct children.
    for (const Json &gone : {parent, child, grandchild})
        EXPECT_EQ(call("GET", "/tasks/" + gone["id"].get<std::string>()).status, 404);
    EXPECT_EQ(get(other["id"])["title"], "Unrelated");
    EXPECT_EQ(call("DELETE", "/tasks/" + parent["id"].get<std::string>()).status, 404);

    // Reading from 0 covers everything this user has written. The three deleted tasks were created
    // in that same range, yet they must appear under deletes alone: the feed reports where each
    // task ended up, not each step on the way.
    const Json changes = call("GET", "/sync/changes?since=0").body;
    const Json &deletes = changes["changes"]["tasks"]["deletes"];
    for (const Json &gone : {parent, child, grandchild})
        EXPECT_NE(std::find(deletes.begin(), deletes.end(), gone["id"]), deletes.end()) << changes;
    // Json::array() is spelled out because braces around a single Json value may be taken as a
    // copy of that value instead of a list of one, depending on the compiler.
    EXPECT_EQ(changes["changes"]["tasks"]["upserts"], Json::array({other["id"]})) << changes;
}

// The undo of a delete: the task is made again under its old id, with the names of its tags.
TEST_F(TaskRoutesTest, ADeletedTaskMadeAgainUnderItsIdGetsTheNamedTags)
{
    const auto tag = [&](const std::string &name) {
        return call("POST", "/tags", Json{{"name", name}}).body["id"].get<std::string>();
    };
    const std::string home = tag("Home");
    const std::string work = tag("Work");
    const std::string gone = tag("Gone");
    // Collects the task's tag ids in the order the server lists them. The comparisons below are
    // sensitive to that order, so they also check that tags stay in the order in which they were
    // named.
    const auto tagsOf = [&](const std::string &id) {
        Json ids = Json::array();
        const Reply reply = call("GET", "/tags/associations"); // held for the loop
        for (const Json &row : reply.body["associations"])
            if (row["entity_type"] == "task" && row["entity_id"] == id)
                ids.push_back(row["tag_id"]);
        return ids;
    };
    const Json task = create("Plan");
    const std::string id = task["id"];
    ASSERT_EQ(call("PUT", "/tags/task/" + id, Json{{"tag_ids", Json{gone, home}}}).status, 204);
    // Taken after the task has its first tags and before the delete, so the later feed request
    // covers just the delete and what follows it.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    ASSERT_EQ(call("DELETE", "/tasks/" + id).status, 204);
    EXPECT_EQ(tagsOf(id), Json::array());

    // Names as typed, case and "#" aside, each once; a name no tag has any more is left out, and
    // the tags the task had before its delete do not come back unasked.
    const Reply restored = call("POST", "/tasks", createBody(id, "Plan", Json{{"tag_names",
                                                                  Json{"work", "# Home", "Work", "Nowhere"}}}));
    ASSERT_EQ(restored.status, 201) << restored.body;
    EXPECT_EQ(restored.body["id"], id);
    // Four names give two tags: "work" finds Work, "# Home" finds Home, "Work" repeats the first
    // and "Nowhere" matches nothing. The tag in `gone` was on the task before the delete but is
    // not named, so it stays off.
    EXPECT_EQ(tagsOf(id), (Json{work, home}));

    // The feed carries the task as there again, and the tags whose counts changed.
    const Json changes = call("GET", "/sync/changes?since=" + cursor).body["changes"];
    // The task was deleted and made again after the cursor. The create comes last, so the id is an
    // upsert and must be missing from the deletes; a client that applied both could remove the
    // task it should show.
    EXPECT_EQ(changes["tasks"]["upserts"], Json::array({id})) << changes;
    EXPECT_EQ(changes["tasks"]["deletes"], Json::array()) << changes;
    const Json &tags = changes["tags"]["upserts"];
    for (const std::string &changed : {home, work})
        EXPECT_NE(std::find(tags.begin(), tags.end(), changed), tags.end()) << changes;

    // A replay of that create changes nothing, its names included.
    ASSERT_EQ(call("PUT", "/tags/task/" + id, Json{{"tag_ids", Json{gone}}}).status, 204);
    EXPECT_EQ(call("POST", "/tasks", createBody(id, "Plan", Json{{"tag_names", Json{"Work"}}})).status,
              200);
    EXPECT_EQ(tagsOf(id), Json::array({gone}));

    // Without "tag_names" (or with null) a create sets no tags.
    EXPECT_EQ(tagsOf(create("Other", Json{{"tag_names", nullptr}})["id"]), Json::array());
}

TEST_F(TaskRoutesTest, AnotherUsersTaskIsNotFound)
{
    const Json task = create("Private");
    const std::string id = task["id"];
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    const std::pair<const char *, std::string> routes[] = {
        {"GET", "/tasks/" + id},           {"PUT", "/tasks/" + id},
        {"DELETE", "/tasks/" + id},        {"POST", "/tasks/" + id + "/complete"},
        {"POST", "/tasks/" + id + "/uncomplete"}, {"POST", "/tasks/" + id + "/skip"},
        {"POST", "/tasks/" + id + "/un-advance"}, {"DELETE", "/tasks/" + id + "/recurrence"},
        {"PUT", "/tasks/" + id + "/recurrence"},  {"GET", "/tasks/" + id + "/versions"},
    };
    for (const auto &[method, path] : routes) {
        SCOPED_TRACE(std::string(method) + " " + path);
        // The recurrence route gets a valid rule so that a 400 for a bad body cannot hide the 404
        // this test is about. The other routes accept an empty object, as an empty update is a
        // valid write.
        const Json body = std::string(method) == "PUT" && path.ends_with("recurrence")
                              ? rule("daily", 1)
                              : Json::object();
        const Reply reply = call(method, path, body, &bob);
        EXPECT_EQ(reply.status, 404) << reply.body;
        // The reply is the same plain "Not found" on each route, so it does not tell the caller
        // that the id belongs to someone else.
        EXPECT_EQ(reply.body, message("Not found"));
    }
    EXPECT_EQ(call("GET", "/tasks?status=active", nullptr, &bob).body["tasks"], Json::array());
    EXPECT_EQ(call("GET", "/tasks/count?parent_id=" + id, nullptr, &bob).body["total"], 0);
    // Reordering someone else's task leaves it alone.
    const std::string bobsProject = made("/projects", Json{{"name", "Bob's"}}, &bob);
    // The project belongs to the caller, so the request is valid apart from the foreign task id.
    // That id is passed over in silence with a 204, not reported. get() asks as m_ann, and
    // comparing the whole task also shows that its version did not move.
    EXPECT_EQ(call("POST", "/tasks/reorder", Json{{"task_ids", Json{id}}, {"project_id", bobsProject}},
                   &bob).status,
              204);
    EXPECT_EQ(get(id), task);
    // Ids in paths must look like UUIDs.
    EXPECT_EQ(call("GET", "/tasks/not-a-uuid").status, 404);
    EXPECT_EQ(call("POST", "/tasks/not-a-uuid/complete").status, 404);
}

TEST_F(TaskRoutesTest, ActiveListIsOrderedBySortOrderThenCreation)
{
    // b and c share the value 2000, so their order can come only from creation: b was made first.
    // a is made after b but has 1000 and goes ahead of it. The completed task must not appear in
    // any of the lists.
    const Json b = create("b", Json{{"sort_order", 2000}});
    const Json a = create("a", Json{{"sort_order", 1000}});
    const Json c = create("c", Json{{"sort_order", 2000}});
    const Json done = create("done", Json{{"completed_at", "2024-01-01T00:00:00Z"}});
    const auto titles = [&](const std::string &query) {
        std::vector<std::string> list;
        const Json body = call("GET", "/tasks" + query).body;
        EXPECT_TRUE(body["tasks"].is_array()) << body;
        for (const Json &task : body["tasks"])
            list.push_back(task["title"]);
        return list;
    };
    EXPECT_EQ(titles("?status=active&limit=10000"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(titles("?status=active&limit=2"), (std::vector<std::string>{"a", "b"}));
    // A limit has to be a positive number, and an unknown status is refused rather than read as an
    // empty list.
    for (const char *bad : {"?status=active&limit=0", "?status=active&limit=-1",
                            "?status=active&limit=x", "?status=everything"})
        EXPECT_EQ(call("GET", std::string("/tasks") + bad).status, 400) << bad;
}

// A list cut at its limit says so, and the next offset goes on where it stopped.
// The whole active list is the largest reply a client asks for: its rows leave their null keys
// out (a client reads them as null), one task's own reply keeps them all.
TEST_F(TaskRoutesTest, ActiveListRowsLeaveTheirNullKeysOut)
{
    const Json plain = create("plain");
    (void)create("dated", Json{{"due_date", "2024-05-01T00:00:00.000Z"}});
    const Json rows = call("GET", "/tasks?status=active").body["tasks"];
    ASSERT_EQ(rows.size(), 2u) << rows;
    // The row is held against the same task's full reply in both directions. Keys with a value
    // must match, and keys that are null there must be missing here. row.value() falls back to
    // null for a missing key, so a lost value shows up as a failed comparison instead of an
    // exception.
    for (const Json &row : rows) {
        const Json whole = get(row["id"]);
        for (const auto &[key, value] : whole.items()) {
            if (value.is_null())
                EXPECT_FALSE(row.contains(key)) << key;
            else
                EXPECT_EQ(row.value(key, Json()), value) << key;
        }
        // The loop above walks the keys of the full task, so it would not notice an extra key in
        // the row. The sizes settle that: a full task of 34 keys with n nulls has to give a row of
        // exactly 34 - n keys.
        EXPECT_EQ(row.size() + std::size_t(std::count_if(whole.begin(), whole.end(),
                                                         [](const Json &v) { return v.is_null(); })),
                  whole.size());
    }
    EXPECT_FALSE(rows[0].contains("due_date"));
    EXPECT_EQ(rows[1]["due_date"], "2024-05-01T00:00:00.000Z");
    EXPECT_TRUE(get(plain["id"]).contains("due_date")) << "one task's reply keeps its null keys";
}

TEST_F(TaskRoutesTest, ActiveListSaysWhetherMorePagesFollow)
{
    for (const char *title : {"a", "b", "c"})
        create(title);
    create("done", Json{{"completed_at", "2024-01-01T00:00:00Z"}});
    struct Case {
        const char *query;
        std::vector<std::string> titles;
        bool hasMore;
    };
    // The limit of 3 is the boundary: the page is full, but nothing follows, so has_more must be
    // false. A full page alone does not prove that there is more. An offset equal to the number of
    // rows gives an empty page, not an error. The completed task must not count towards either
    // result.
    const Case cases[] = {
        {"?status=active&limit=10000", {"a", "b", "c"}, false},
        {"?status=active", {"a", "b", "c"}, false},
        {"?status=active&limit=2", {"a", "b"}, true},
        {"?status=active&limit=2&offset=2", {"c"}, false},
        {"?status=active&limit=3", {"a", "b", "c"}, false},
        {"?status=active&offset=3", {}, false},
    };
    for (const Case &c : cases) {
        const Json body = call("GET", std::string("/tasks") + c.query).body;
        std::vector<std::string> titles;
        for (const Json &task : body["tasks"])
            titles.push_back(task["title"]);
        EXPECT_EQ(titles, c.titles) << c.query;
        EXPECT_EQ(body["has_more"], c.hasMore) << c.query;
    }
    EXPECT_EQ(call("GET", "/tasks?status=active&offset=-1").status, 400);
}

// A page that starts after a task holds what follows it in the list's order, whatever another
// device completed or reopened meanwhile; tasks completed in the same instant follow by id.
TEST_F(TaskRoutesTest, ACompletedPageCanStartAfterATask)
{
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(create("same", Json{{"completed_at", "2024-02-02T12:00:00Z"}})["id"]);
    // Tasks with the same completion time are listed by falling id in the newest-first order, so
    // sorting the ids downwards gives the order the server should use. They are random, so the
    // order of creation says nothing here.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    const std::string older = create("older", Json{{"completed_at", "2024-02-01T12:00:00Z"}})["id"];
    // No "order" is given, so these requests also rely on newest first being the default. The ids
    // and the whole body are both returned because one check needs has_more and total as well.
    const auto page = [&](const std::string &query) {
        const Json body = call("GET", "/tasks?status=completed&sort=completed_at&limit=2" + query).body;
        std::vector<std::string> list;
        for (const Json &task : body["tasks"])
            list.push_back(task["id"]);
        return std::pair(list, body);
    };
    // The position is a pair: the completion time and the id of the last row seen. The time alone
    // would not do, since four tasks share it and the page has to start between the second and the
    // third.
    const std::string afterSecond = "&after_completed_at=2024-02-02T12:00:00.000Z&after_id=" + ids[1];
    const auto [next, body] = page(afterSecond);
    // Two of the tied tasks remain after ids[1], and `older` is still to come, so has_more is
    // true. The total stays at 5 because it counts the whole list, not what is left after the
    // position.
    EXPECT_EQ(next, (std::vector<std::string>{ids[2], ids[3]}));
    EXPECT_EQ(body["has_more"], true);
    EXPECT_EQ(body["total"], 5) << "the whole list's count";

    // The first page's rows are reopened and a new one is done: the next page stays.
    ASSERT_EQ(call("POST", "/tasks/" + ids[0] + "/uncomplete").status, 200);
    ASSERT_EQ(call("POST", "/tasks/" + ids[1] + "/uncomplete").status, 200);
    create("new", Json{{"completed_at", "2024-03-01T12:00:00Z"}});
    EXPECT_EQ(page(afterSecond).first, (std::vector<std::string>{ids[2], ids[3]}));
    EXPECT_EQ(page("&after_completed_at=2024-02-02T12:00:00.000Z&after_id=" + ids[3]).first,
              (std::vector<std::string>{older}));
    // Ascending order turns both parts of the sort round, so the ids rise within the same instant:
    // after `older` comes ids[3] and then ids[2].
    EXPECT_EQ(page("&order=asc&after_completed_at=2024-02-01T12:00:00.000Z&after_id=" + older).first,
              (std::vector<std::string>{ids[3], ids[2]}));
    EXPECT_EQ(page("&completed_before=2024-02-02T00:00:00Z&after_completed_at=2024-02-02T12:00:00Z"
                   "&after_id=" + ids[3]).first,
              (std::vector<std::string>{older}));
    // The two keys of a position are valid only together. The cases are an id without a time, a
    // time without an id, a malformed id and a malformed time.
    const std::string at = "&after_completed_at=2024-02-02T12:00:00Z";
    for (const std::string &bad : {"&after_id=" + ids[1], at, at + "&after_id=x",
                                   "&after_completed_at=soon&after_id=" + ids[1]})
        EXPECT_EQ(call("GET", "/tasks?status=completed" + bad).status, 400) << bad;
}

TEST_F(TaskRoutesTest, CompletedListPagesNewestFirst)
{
    // The days are created from oldest to newest, so ids[4] is the first row of the list and
    // ids[0] the last. The open task made after them must not raise the total above 5.
    std::vector<std::string> ids;
    for (const char *day : {"2024-02-01", "2024-02-02", "2024-02-03", "2024-02-04", "2024-02-05"})
        ids.push_back(create(day, Json{{"completed_at", std::string(day) + "T12:00:00Z"}})["id"]);
    create("open");
    const auto page = [&](const std::string &query) {
        return call("GET", "/tasks?status=completed&sort=completed_at&order=desc" + query).body;
    };
    Json first = page("&offset=0&limit=2");
    EXPECT_EQ(keysOf(first), (std::vector<std::string>{"tasks", "total", "has_more"}));
    ASSERT_EQ(first["tasks"].size(), 2u) << first;
    EXPECT_EQ(first["tasks"][0]["id"], ids[4]);
    EXPECT_EQ(first["tasks"][1]["id"], ids[3]);
    EXPECT_EQ(first["total"], 5);
    EXPECT_EQ(first["has_more"], true);
    Json last = page("&offset=4&limit=2");
    ASSERT_EQ(last["tasks"].size(), 1u) << last;
    EXPECT_EQ(last["tasks"][0]["id"], ids[0]);
    EXPECT_EQ(last["has_more"], false);
    // The bound is exclusive. It equals the completion time of ids[2] exactly, so that task drops
    // out and ids[1] and ids[0] remain. The total follows this filter and becomes 2.
    Json before = page("&offset=0&limit=50&completed_before=2024-02-03T12:00:00.000Z");
    ASSERT_EQ(before["tasks"].size(), 2u) << before;
    EXPECT_EQ(before["tasks"][0]["id"], ids[1]);
    EXPECT_EQ(before["total"], 2);
    EXPECT_EQ(before["has_more"], false);
    EXPECT_EQ(call("GET", "/tasks?status=completed&completed_before=yesterday").status, 400);
    EXPECT_EQ(call("GET", "/tasks?status=completed&order=sideways").status, 400);
}

TEST_F(TaskRoutesTest, CompletingAPlainTaskOnceAndUncompletingIt)
{
    const Json task = create("Call mum");
    const Json child = create("Find number", Json{{"parent_id", task["id"]}});
    const std::string path = "/tasks/" + task["id"].get<std::string>();
    // The subtask is still open. This is reported in has_incomplete_subtasks but does not hold up
    // the completion. A task without a rule has no completed_instance; the task itself gets the
    // completion time.
    Reply done = call("POST", path + "/complete");
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_EQ(keysOf(done.body), (std::vector<std::string>{"task", "completed_instance",
                                                           "gamification",
                                                           "has_incomplete_subtasks",
                                                           "transitioned"}));
    EXPECT_TRUE(done.body["task"]["completed_at"].is_string());
    EXPECT_EQ(done.body["task"]["version"], 2);
    EXPECT_EQ(done.body["completed_instance"], nullptr);
    EXPECT_EQ(done.body["gamification"], nullptr);
    EXPECT_EQ(done.body["has_incomplete_subtasks"], true);
    EXPECT_EQ(done.body["transitioned"], true);

    // Done already: no second change.
    Reply again = call("POST", path + "/complete", Json::object());
    EXPECT_EQ(again.body["transitioned"], false);
    // Comparing the whole task shows that the repeat neither moved the completion time nor raised
    // the version from 2.
    EXPECT_EQ(again.body["task"], done.body["task"]);

    // This route answers with the bare task, not with the wrapper that complete uses.
    Reply reopened = call("POST", path + "/uncomplete");
    ASSERT_EQ(reopened.status, 200) << reopened.body;
    EXPECT_EQ(reopened.body["completed_at"], nullptr);
    EXPECT_EQ(reopened.body["version"], 3);
    EXPECT_EQ(call("POST", path + "/complete", Json{{"expected_due_date", 5}}).status, 400);
    // Skipping makes sense only for a task with a rule, so a plain task gives 400 here and not a
    // reply without changes.
    EXPECT_EQ(call("POST", path + "/skip").status, 400);
}

TEST_F(TaskRoutesTest, RepeatingTasksAdvanceByTheirRule)
{
    struct Case {
        const char *name;
        const char *due;
        Json recurrence;
        const char *next;
    };
    // Weekdays run from 0 for Monday, so 4 is Friday, and a month week of -1 means the last one.
    // The order in which weekdays are given has no effect. A day the month lacks falls back to its
    // last day: the 31st becomes Feb 29 in 2024, and Feb 29 becomes Feb 28 in 2025. The fixed rule
    // steps once from the old due date even though that lies in the past; it does not jump ahead
    // to today.
    const Case cases[] = {
        {"every 2 days", "2024-03-10T09:00:00.000Z", rule("daily", 2), "2024-03-12T09:00:00.000Z"},
        {"weekly", "2024-03-10T00:00:00.000Z", rule("weekly", 1), "2024-03-17T00:00:00.000Z"},
        // 2024-03-11 is a Monday; Thursday (3) is next.
        {"weekly on Mon and Thu", "2024-03-11T00:00:00.000Z",
         rule("weekly", 1, Json{{"weekdays", Json{0, 3}}}), "2024-03-14T00:00:00.000Z"},
        {"weekly on Mon and Thu, from Thu", "2024-03-14T00:00:00.000Z",
         rule("weekly", 1, Json{{"weekdays", Json{3, 0}}}), "2024-03-18T00:00:00.000Z"},
        {"every 2 weeks on Mon", "2024-03-11T00:00:00.000Z",
         rule("weekly", 2, Json{{"weekdays", Json{0}}}), "2024-03-25T00:00:00.000Z"},
        {"monthly on the 31st into February", "2024-01-31T00:00:00.000Z",
         rule("monthly", 1, Json{{"month_day", 31}}), "2024-02-29T00:00:00.000Z"},
        {"every 3 months across the year", "2024-11-15T00:00:00.000Z", rule("monthly", 3),
         "2025-02-15T00:00:00.000Z"},
        {"last Friday of the month", "2024-03-29T00:00:00.000Z",
         rule("monthly", 1, Json{{"month_week", -1}, {"weekdays", Json{4}}}),
         "2024-04-26T00:00:00.000Z"},
        {"second Tuesday", "2024-03-12T00:00:00.000Z",
         rule("monthly", 1, Json{{"month_week", 2}, {"weekdays", Json{1}}}),
         "2024-04-09T00:00:00.000Z"},
        {"yearly from a leap day", "2024-02-29T00:00:00.000Z", rule("yearly", 1),
         "2025-02-28T00:00:00.000Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json task = create(c.name, Json{{"due_date", c.due}, {"recurrence", c.recurrence}});
        // The expected due date is the one the task was just given, so the completion is accepted
        // as meant for the current occurrence.
        const Reply done = call("POST", "/tasks/" + task["id"].get<std::string>() + "/complete",
                                Json{{"expected_due_date", c.due}});
        ASSERT_EQ(done.status, 200) << done.body;
        EXPECT_EQ(done.body["transitioned"], true);
        EXPECT_EQ(done.body["task"]["due_date"], c.next);
        EXPECT_EQ(done.body["task"]["completed_at"], nullptr);
        EXPECT_EQ(done.body["task"]["recurrence_completed_count"], 1);
        EXPECT_EQ(done.body["task"]["version"], 2);
        // A repeating task is not closed: it moves to its next date and stays open. What was done
        // is kept as a separate task with its own id, linked by recurring_parent_id. It holds the
        // old due date and no rule, so it cannot repeat by itself.
        const Json &instance = done.body["completed_instance"];
        ASSERT_TRUE(instance.is_object()) << done.body;
        EXPECT_EQ(keysOf(instance), taskKeys);
        EXPECT_NE(instance["id"], task["id"]);
        EXPECT_EQ(instance["recurring_parent_id"], task["id"]);
        EXPECT_EQ(instance["due_date"], c.due);
        EXPECT_EQ(instance["original_due_date"], c.due);
        EXPECT_TRUE(instance["completed_at"].is_string());
        EXPECT_EQ(instance["is_recurring"], false);
        EXPECT_EQ(get(instance["id"]), instance);
    }
}

TEST_F(TaskRoutesTest, ARelativeRuleCountsFromTheDayOfCompletion)
{
    const Json task = create("Haircut", Json{{"due_date", "2020-01-01T09:30:00.000Z"},
                                             {"recurrence", rule("daily", 1, Json{{"schedule_type", "relative"}})}});
    const Reply done = call("POST", "/tasks/" + task["id"].get<std::string>() + "/complete");
    ASSERT_EQ(done.status, 200) << done.body;
    // The day comes from the completion and the time from the old due date. A fixed rule would
    // have given 2020-01-02 here, so the far past date makes the two schedules easy to tell apart.
    const std::string next = done.body["task"]["due_date"];
    const std::string tomorrow =
        QDateTime::currentDateTimeUtc().date().addDays(1).toString(Qt::ISODate).toStdString();
    EXPECT_EQ(next, tomorrow + "T09:30:00.000Z");
}

TEST_F(TaskRoutesTest, ASeriesEndsAtItsCountOrDate)
{
    // The first completion counts 1 of 2 and moves the task from Mar 1 to Mar 2. The second
    // reaches the count, so there is no next date: the task itself is closed, keeps Mar 2 and
    // leaves no separate instance.
    const Json counted = create("Twice", Json{{"due_date", "2024-03-01T00:00:00Z"},
                                              {"recurrence", rule("daily", 1, Json{{"end_count", 2}})}});
    const std::string path = "/tasks/" + counted["id"].get<std::string>();
    Json first = call("POST", path + "/complete").body;
    EXPECT_TRUE(first["completed_instance"].is_object());
    EXPECT_EQ(first["task"]["completed_at"], nullptr);
    Json second = call("POST", path + "/complete").body;
    EXPECT_EQ(second["completed_instance"], nullptr);
    EXPECT_TRUE(second["task"]["completed_at"].is_string()) << second;
    EXPECT_EQ(second["task"]["recurrence_completed_count"], 2);
    EXPECT_EQ(second["task"]["due_date"], "2024-03-02T00:00:00.000Z");

    const Json dated = create("Until Sunday",
                              Json{{"due_date", "2024-03-09T00:00:00Z"},
                                   {"recurrence", rule("daily", 1, Json{{"end_date", "2024-03-09T23:59:59Z"}})}});
    // The next daily occurrence would be Mar 10, which lies after the end on Mar 9. The very first
    // completion therefore closes the task, without an instance.
    Json last = call("POST", "/tasks/" + dated["id"].get<std::string>() + "/complete").body;
    EXPECT_EQ(last["completed_instance"], nullptr);
    EXPECT_TRUE(last["task"]["completed_at"].is_string()) << last;
}

TEST_F(TaskRoutesTest, AnEndDateIsADayWhateverTheTimeOfTheOccurrence)
{
    // A timed series ending on Mar 10: its occurrence at 21:00 that day is still in it.
    const Json timed = create("Evening", Json{{"due_date", "2024-03-09T21:00:00Z"},
                                              {"has_due_time", true},
                                              {"recurrence", rule("daily", 1, Json{{"end_date", "2024-03-10T00:00:00Z"}})}});
    const std::string path = "/tasks/" + timed["id"].get<std::string>();
    // Compared as instants, 21:00 on Mar 10 would lie after the stored end at 00:00 that day, and
    // the series would stop one occurrence early. The comparison has to go by day.
    const Json first = call("POST", path + "/complete").body;
    EXPECT_TRUE(first["completed_instance"].is_object()) << first;
    EXPECT_EQ(first["task"]["due_date"], "2024-03-10T21:00:00.000Z");
    const Json second = call("POST", path + "/complete").body;
    EXPECT_EQ(second["completed_instance"], nullptr) << "Mar 11 lies after the end";
    EXPECT_TRUE(second["task"]["completed_at"].is_string());
}

TEST_F(TaskRoutesTest, AStaleExpectedDueDateDoesNotAdvanceAgain)
{
    const Json task = create("Daily", Json{{"due_date", "2024-03-01T00:00:00Z"},
                                           {"recurrence", rule("daily", 1)}});
    const std::string path = "/tasks/" + task["id"].get<std::string>();
    // The expected date is written without milliseconds while the task shows ".000Z". It still
    // matches, so the two are compared as times and not as text.
    ASSERT_EQ(call("POST", path + "/complete", Json{{"expected_due_date", "2024-03-01T00:00:00Z"}})
                  .body["task"]["due_date"],
              "2024-03-02T00:00:00.000Z");
    // A second device completes the occurrence it saw: already done.
    const Json late = call("POST", path + "/complete",
                           Json{{"expected_due_date", "2024-03-01T00:00:00.000Z"}}).body;
    // The occurrence named is Mar 1 but the task is already at Mar 2. The reply reports no
    // transition and hands back the current task, so the second device can catch up. Without this
    // check the task would go on to Mar 3 with a count of 2.
    EXPECT_EQ(late["transitioned"], false);
    EXPECT_EQ(late["completed_instance"], nullptr);
    EXPECT_EQ(late["task"]["due_date"], "2024-03-02T00:00:00.000Z");
    EXPECT_EQ(late["task"]["recurrence_completed_count"], 1);
}

TEST_F(TaskRoutesTest, ARepeatedIdempotencyKeyCompletesOnce)
{
    const Json task = create("Daily", Json{{"due_date", "2024-03-01T00:00:00Z"},
                                           {"recurrence", rule("daily", 1)}});
    const std::string path = "/tasks/" + task["id"].get<std::string>() + "/complete";
    const httplib::Headers key = {{"Idempotency-Key", "0123456789abcdef0123456789abcdef"}};
    // No expected due date is sent, so the key is the one thing that tells the repeat from a real
    // second completion, which would move the task on to Mar 3. The second body equals the first,
    // so it also repeats the first reply's instance.
    const Reply first = call("POST", path, Json::object(), nullptr, key);
    const Reply second = call("POST", path, Json::object(), nullptr, key);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(second.body, first.body);
    EXPECT_EQ(get(task["id"])["due_date"], "2024-03-02T00:00:00.000Z");
    // The finished occurrence points to the series through recurring_parent_id, not parent_id, so
    // it must not be counted as a subtask. The completed list holds it exactly once.
    EXPECT_EQ(call("GET", "/tasks/count?parent_id=" + task["id"].get<std::string>()).body["total"], 0);
    EXPECT_EQ(call("GET", "/tasks?status=completed").body["total"], 1);
}

TEST_F(TaskRoutesTest, AConflictIsJudgedAnewWhenItsKeyComesBackWithAFreshVersion)
{
    const Json task = create("Start");
    const std::string path = "/tasks/" + task["id"].get<std::string>();
    ASSERT_EQ(call("PUT", path, Json{{"title", "Elsewhere"}}).status, 200); // version 2
    const httplib::Headers key = {{"Idempotency-Key", "fedcba9876543210fedcba9876543210"}};
    // This conflict must not be stored as the key's answer. A client sends the same change again
    // under the same key once it has the new version number, and a remembered 409 would block that
    // change for good.
    EXPECT_EQ(call("PUT", path, Json{{"title", "Mine"}, {"expected_version", 1}}, nullptr, key).status,
              409);
    const Reply restamped =
        call("PUT", path, Json{{"title", "Mine"}, {"expected_version", 2}}, nullptr, key);
    ASSERT_EQ(restamped.status, 200) << restamped.body;
    EXPECT_EQ(restamped.body["version"], 3);
    // From here on the key answers with what it did.
    EXPECT_EQ(call("PUT", path, Json{{"title", "Again"}, {"expected_version", 2}}, nullptr, key).body,
              restamped.body);
    EXPECT_EQ(get(task["id"])["title"], "Mine");
}

TEST_F(TaskRoutesTest, SkipAndUnAdvance)
{
    const Json task = create("Gym", Json{{"due_date", "2024-03-04T18:00:00Z"}, {"has_due_time", true},
                                         {"recurrence", rule("weekly", 1)}});
    const std::string path = "/tasks/" + task["id"].get<std::string>();
    // Skipping moves the date by one step and raises the skipped count, not the completed one. The
    // reply is the bare task.
    const Json skipped = call("POST", path + "/skip").body;
    EXPECT_EQ(skipped["due_date"], "2024-03-11T18:00:00.000Z");
    EXPECT_EQ(skipped["recurrence_skipped_count"], 1);
    EXPECT_EQ(skipped["recurrence_completed_count"], 0);
    EXPECT_EQ(skipped["completed_at"], nullptr);
    EXPECT_EQ(skipped["version"], 2);

    const Json done = call("POST", path + "/complete").body;
    const std::string instanceId = done["completed_instance"]["id"];
    EXPECT_EQ(done["task"]["due_date"], "2024-03-18T18:00:00.000Z");

    // Takes back the completion alone: the date returns from Mar 18 to Mar 11, the count to 0, and
    // the instance it made is removed. The version still goes up, from 3 to 4, because undoing is
    // a write like any other.
    const Reply back = call("POST", path + "/un-advance");
    ASSERT_EQ(back.status, 200) << back.body;
    EXPECT_EQ(back.body["due_date"], "2024-03-11T18:00:00.000Z");
    EXPECT_EQ(back.body["recurrence_completed_count"], 0);
    EXPECT_EQ(back.body["version"], 4);
    EXPECT_EQ(call("GET", "/tasks/" + instanceId).status, 404);

    // Nothing left to take back.
    EXPECT_EQ(call("POST", path + "/un-advance").body["version"], 4);
    const Json plain = create("Plain");
    EXPECT_EQ(call("POST", "/tasks/" + plain["id"].get<std::string>() + "/un-advance").status, 400);
}

TEST_F(TaskRoutesTest, RecurrenceCanBeSetAndRemoved)
{
    const Json task = create("Bins", Json{{"due_date", "2024-03-04T00:00:00Z"}});
    const std::string path = "/tasks/" + task["id"].get<std::string>() + "/recurrence";
    // The end date is given at +01:00, so midnight on Dec 31 is stored as 23:00 UTC on Dec 30.
    Reply set = call("PUT", path, rule("monthly", 1, Json{{"month_day", 4},
                                                          {"end_date", "2024-12-31T00:00:00+01:00"}}));
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(keysOf(set.body), taskKeys);
    EXPECT_EQ(set.body["is_recurring"], true);
    EXPECT_EQ(set.body["recurrence_month_day"], 4);
    EXPECT_EQ(set.body["recurrence_end_date"], "2024-12-30T23:00:00.000Z");
    EXPECT_EQ(set.body["version"], 2);
    // The body replaces the whole rule, so a frequency by itself is not enough. Together with the
    // negative interval below, this must leave the stored task as it was, which the comparison
    // with set.body checks.
    EXPECT_EQ(call("PUT", path, Json{{"frequency", "daily"}}).status, 400);
    EXPECT_EQ(call("PUT", path, rule("daily", -3)).status, 400);
    EXPECT_EQ(get(task["id"]), set.body);

    Reply removed = call("DELETE", path);
    ASSERT_EQ(removed.status, 200) << removed.body;
    EXPECT_EQ(removed.body["is_recurring"], false);
    EXPECT_EQ(removed.body["recurrence_frequency"], nullptr);
    EXPECT_EQ(removed.body["recurrence_month_day"], nullptr);
    EXPECT_EQ(removed.body["version"], 3);
}

TEST_F(TaskRoutesTest, ReorderIntoAProjectBumpsVersionsAsTheClientGuesses)
{
    const std::string oldProject = made("/projects", Json{{"name", "Old"}});
    const std::string newProject = made("/projects", Json{{"name", "New"}});
    const std::string oldSection =
        made("/sections", Json{{"name", "Then"}, {"project_id", oldProject}});
    const std::string section =
        made("/sections", Json{{"name", "Now"}, {"project_id", newProject}});
    const std::string area = made("/areas", Json{{"name", "Home"}});
    // The setup covers four situations: a parent that changes project, a child that is listed as
    // well, a child that is not listed, and a task that is already in the target project with a
    // section and an area.
    const Json parent = create("Parent", Json{{"project_id", oldProject}, {"section_id", oldSection}});
    const Json listedChild = create("Listed child", Json{{"parent_id", parent["id"]},
                                                         {"project_id", oldProject}});
    const Json otherChild = create("Other child", Json{{"parent_id", parent["id"]}});
    const Json loose = create("Loose", Json{{"area_id", area}, {"project_id", newProject},
                                            {"section_id", section}});
    const Reply reply = call("POST", "/tasks/reorder",
                             Json{{"task_ids", Json{loose["id"], parent["id"], listedChild["id"]}},
                                  {"project_id", newProject}});
    EXPECT_EQ(reply.status, 204) << reply.body;

    // Listed tasks get their position times 1000: 0, 1000, 2000. Moving the parent takes both
    // children along and raises their versions. The listed child is then written once more for its
    // own place, giving 3, while the other child ends at 2. The client works out these numbers
    // itself, since the reply has no body, so a change in how often a row is bumped would cause
    // conflicts on its next edit.
    const Json l = get(loose["id"]), p = get(parent["id"]), lc = get(listedChild["id"]),
               oc = get(otherChild["id"]);
    EXPECT_EQ(l["sort_order"], 0);
    EXPECT_EQ(l["area_id"], nullptr);
    EXPECT_EQ(l["section_id"], section); // same project: the section stays
    EXPECT_EQ(l["version"], 2);
    EXPECT_EQ(p["sort_order"], 1000);
    EXPECT_EQ(p["project_id"], newProject);
    // The old section belongs to the old project, so it has to be cleared when the task leaves
    // that project.
    EXPECT_EQ(p["section_id"], nullptr);
    EXPECT_EQ(p["version"], 2);
    EXPECT_EQ(lc["sort_order"], 2000);
    EXPECT_EQ(lc["version"], 3); // its parent is listed too
    EXPECT_EQ(oc["project_id"], newProject);
    EXPECT_EQ(oc["version"], 2);

    // project_id null is the inbox.
    EXPECT_EQ(call("POST", "/tasks/reorder", Json{{"task_ids", Json::array({loose["id"]})},
                                                 {"project_id", nullptr}}).status,
              204);
    EXPECT_EQ(get(loose["id"])["project_id"], nullptr);
    EXPECT_EQ(get(loose["id"])["section_id"], nullptr);

    // In order: no list, a list that is text, an id that is not a UUID, the same id twice, and a
    // project id that is a number.
    for (const Json &bad : {Json::object(), Json{{"task_ids", "x"}}, Json{{"task_ids", Json{"x"}}},
                            Json{{"task_ids", Json{loose["id"], loose["id"]}}},
                            Json{{"task_ids", Json::array()}, {"project_id", 7}}})
        EXPECT_EQ(call("POST", "/tasks/reorder", bad).status, 400) << bad;
}

TEST_F(TaskRoutesTest, ReorderWithoutAProjectHandsOutTheirOwnSortValuesInListOrder)
{
    const Json a = create("a", Json{{"sort_order", 500}});
    const Json b = create("b", Json{{"sort_order", 100}});
    const Json c = create("c", Json{{"sort_order", 100}});
    const Json d = create("d", Json{{"sort_order", 9000}});
    // Leaving "project_id" out is different from null, which means the inbox: here the tasks stay
    // where they are and share out the values they already hold. Sorted, these are 100, 100 and
    // 500. The second 100 is raised to 101 so that the order is strict, which gives c 100, a 101
    // and b 500. The unlisted d keeps its value and its version.
    ASSERT_EQ(call("POST", "/tasks/reorder", Json{{"task_ids", Json{c["id"], a["id"], b["id"]}}}).status,
              204);
    EXPECT_EQ(get(c["id"])["sort_order"], 100);
    EXPECT_EQ(get(a["id"])["sort_order"], 101);
    EXPECT_EQ(get(b["id"])["sort_order"], 500);
    EXPECT_EQ(get(b["id"])["version"], 2);
    EXPECT_EQ(get(d["id"])["sort_order"], 9000);
    EXPECT_EQ(get(d["id"])["version"], 1);
}

TEST_F(TaskRoutesTest, CountsByProjectAndByParent)
{
    const std::string p1 = made("/projects", Json{{"name", "One"}});
    const std::string p2 = made("/projects", Json{{"name", "Two"}});
    const Json parent = create("one", Json{{"project_id", p1}});
    create("two", Json{{"project_id", p1}, {"completed_at", "2024-01-01T00:00:00Z"}});
    create("three", Json{{"project_id", p2}});
    // This subtask lies in the first project and is completed, but project counts take top-level
    // tasks alone. Counting it would make the project 2 of 3 instead of 1 of 2.
    create("sub", Json{{"project_id", p1}, {"parent_id", parent["id"]},
                       {"completed_at", "2024-01-01T00:00:00Z"}});
    create("sub 2", Json{{"parent_id", parent["id"]}});
    create("inbox");

    const Json counts = call("GET", "/tasks/counts/projects").body;
    ASSERT_TRUE(counts["counts"].is_array()) << counts;
    Json byProject = Json::object();
    for (const Json &entry : counts["counts"]) {
        EXPECT_EQ(keysOf(entry), (std::vector<std::string>{"project_id", "completed", "total"}));
        byProject[entry["project_id"].get<std::string>()] = entry;
    }
    // The tasks without a project form no group of their own, so two entries are all there should
    // be.
    EXPECT_EQ(byProject.size(), 2u) << counts;
    EXPECT_EQ(byProject[p1]["completed"], 1);
    EXPECT_EQ(byProject[p1]["total"], 2);
    EXPECT_EQ(byProject[p2]["total"], 1);

    EXPECT_EQ(call("GET", "/tasks/count?project_id=" + p1).body,
              (Json{{"completed", 1}, {"total", 2}}));
    EXPECT_EQ(call("GET", "/tasks/count?parent_id=" + parent["id"].get<std::string>()).body,
              (Json{{"completed", 1}, {"total", 2}}));
    // An unknown project is not an error: it simply has no tasks. A missing or malformed filter is
    // refused.
    EXPECT_EQ(call("GET", "/tasks/count?project_id=" + uuid()).body,
              (Json{{"completed", 0}, {"total", 0}}));
    EXPECT_EQ(call("GET", "/tasks/count").status, 400);
    EXPECT_EQ(call("GET", "/tasks/count?project_id=nope").status, 400);
}

TEST_F(TaskRoutesTest, EditsBecomeVersionsThatCanBeShownAndRestored)
{
    const Json task = create("Draft", Json{{"description", "first words"},
                                           {"description_delta", "[{\"insert\":\"first\"}]"},
                                           {"priority", "low"},
                                           {"due_date", "2024-05-01T08:00:00Z"},
                                           {"has_due_time", true}});
    const std::string id = task["id"];
    const std::string path = "/tasks/" + id;
    // Without this the update would fall into the same editing session as the create and be folded
    // into version 1, leaving a single entry in the list.
    endEditingSession();
    ASSERT_EQ(call("PUT", path, Json{{"title", "Final"}, {"priority", "high"},
                                     {"due_date", nullptr}, {"has_due_time", false},
                                     {"description", "second"}, {"expected_version", 1}})
                  .status,
              200);
    // Completing and reordering are not edits of the content.
    ASSERT_EQ(call("POST", path + "/complete").status, 200);

    const Reply reply = call("GET", path + "/versions");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body["has_more"], false);
    const Json list = reply.body["versions"];
    // The task has reached version 3 through the completion, but the history holds just 1 and 2.
    // Version numbers in the list can therefore have gaps.
    ASSERT_EQ(list.size(), 2u) << reply.body;
    EXPECT_EQ(keysOf(list[0]),
              (std::vector<std::string>{"id", "version", "title", "change_source", "created_at"}));
    EXPECT_EQ(list[0]["version"], 2);
    EXPECT_EQ(list[0]["title"], "Final");
    EXPECT_EQ(list[1]["version"], 1);
    EXPECT_EQ(list[1]["change_source"], "user");

    const std::string first = list[1]["id"];
    const Reply detail = call("GET", path + "/versions/" + first);
    ASSERT_EQ(detail.status, 200) << detail.body;
    EXPECT_EQ(detail.body["title"], "Draft");
    EXPECT_EQ(detail.body["priority"], "low");
    EXPECT_EQ(detail.body["description_delta"], "[{\"insert\":\"first\"}]");
    EXPECT_EQ(detail.body["due_date"], task["due_date"]);
    EXPECT_EQ(detail.body["has_due_time"], true) << "the client reads an untimed day by its UTC date";

    // Taken after the completion, so the restore has a completion time to leave alone. A restore
    // is a new write on top, not a step back: the task's version rises by one and the history
    // grows to three entries.
    const Json before = get(id);
    const Reply restored = call("POST", path + "/versions/" + first + "/restore");
    ASSERT_EQ(restored.status, 200) << restored.body;
    EXPECT_EQ(restored.body["title"], "Draft");
    EXPECT_EQ(restored.body["description"], "first words");
    EXPECT_EQ(restored.body["priority"], "low");
    EXPECT_EQ(restored.body["due_date"], task["due_date"]);
    EXPECT_EQ(restored.body["has_due_time"], true);
    // What a version does not hold stays as it is.
    EXPECT_EQ(restored.body["completed_at"], before["completed_at"]);
    EXPECT_EQ(restored.body["version"], before["version"].get<int>() + 1);
    EXPECT_EQ(get(id), restored.body);
    EXPECT_EQ(versions(id).size(), 3u);

    // Unknown or malformed version ids, and another user's task, are not found.
    EXPECT_EQ(call("GET", path + "/versions/" + uuid()).status, 404);
    EXPECT_EQ(call("POST", path + "/versions/" + uuid() + "/restore").status, 404);
    EXPECT_EQ(call("POST", path + "/versions/nope/restore").status, 404);
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    EXPECT_EQ(call("POST", path + "/versions/" + first + "/restore", nullptr, &bob).status, 404);
    // The failed restores, the other user's among them, must not have touched the task.
    EXPECT_EQ(get(id), restored.body);

    // Deleting the task takes its history along.
    ASSERT_EQ(call("DELETE", path).status, 204);
    EXPECT_EQ(call("GET", path + "/versions/" + first).status, 404);
}

// Autosave writes every second or so while someone types: one session is one version, whatever
// it saved last, and the next session after a pause is another.
TEST_F(TaskRoutesTest, EditsCloseTogetherFoldIntoTheNewestVersion)
{
    const std::string id = create("Draft")["id"];
    const std::string path = "/tasks/" + id;
    const std::string started = versions(id)[0]["id"];
    // The versions the loop expects are 1, 2 and 3, since the task's own number rises with each
    // save even though the history does not grow. After the loop the task is at 4, and the one
    // history entry has taken over that number, the last title and the last save time.
    for (int n = 1; n <= 3; ++n)
        ASSERT_EQ(call("PUT", path, Json{{"title", "Draft " + std::to_string(n)},
                                         {"priority", "medium"}, {"expected_version", n}})
                      .status,
                  200);

    Json list = versions(id);
    ASSERT_EQ(list.size(), 1u) << list;
    EXPECT_EQ(list[0]["id"], started) << "the folded version keeps its id";
    EXPECT_EQ(list[0]["version"], 4);
    EXPECT_EQ(list[0]["title"], "Draft 3");
    EXPECT_EQ(list[0]["created_at"], get(id)["updated_at"]) << "the time of its last save";
    const Json detail = call("GET", path + "/versions/" + started).body;
    EXPECT_EQ(detail["title"], "Draft 3");
    EXPECT_EQ(detail["priority"], "medium");

    // Moves the folded version out of the merge window, so the next save, version 5, starts a
    // second entry.
    endEditingSession();
    ASSERT_EQ(call("PUT", path, Json{{"title", "Next day"}, {"expected_version", 4}}).status, 200);
    list = versions(id);
    ASSERT_EQ(list.size(), 2u) << list;
    EXPECT_EQ(list[0]["title"], "Next day");
    EXPECT_EQ(list[1]["title"], "Draft 3");

    // A restore inside the session is a version of its own: the content it replaced stays.
    const Reply restored = call("POST", path + "/versions/" + started + "/restore");
    ASSERT_EQ(restored.status, 200) << restored.body;
    EXPECT_EQ(restored.body["title"], "Draft 3");
    list = versions(id);
    // No time has passed since "Next day" was saved, so an ordinary edit would have replaced it.
    // The restore adds version 6 instead. "Next day" stays at index 1 and can be restored in turn,
    // which takes the task to 7.
    ASSERT_EQ(list.size(), 3u) << list;
    EXPECT_EQ(list[0]["title"], "Draft 3");
    EXPECT_EQ(list[0]["version"], 6);
    EXPECT_EQ(list[1]["title"], "Next day");
    EXPECT_EQ(call("POST", path + "/versions/" + list[1]["id"].get<std::string>() + "/restore")
                  .body["title"],
              "Next day");

    // Another device's overwrite after its conflict is a version of its own, not folded into
    // the text it overwrote.
    ASSERT_EQ(call("PUT", path, Json{{"title", "Laptop"}, {"expected_version", 7}}).status, 200);
    ASSERT_EQ(call("PUT", path, Json{{"title", "Phone"}, {"expected_version", 7}}).status, 409);
    ASSERT_EQ(call("PUT", path, Json{{"title", "Phone"}, {"expected_version", 8}}).status, 200);
    list = versions(id);
    EXPECT_EQ(list[0]["title"], "Phone");
    EXPECT_EQ(list[1]["title"], "Laptop");

    // Another user's edits never reach this history.
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    EXPECT_EQ(call("PUT", path, Json{{"title", "Bob's"}}, &bob).status, 404);
    EXPECT_EQ(versions(id)[0]["title"], "Phone");
}

// A long history comes in pages, newest first; the same for tasks and notes.
TEST_F(TaskRoutesTest, VersionListsComeInPages)
{
    const std::string taskId = create("Long history")["id"];
    const std::string noteId = uuid();
    ASSERT_EQ(call("POST", "/notes", Json{{"id", noteId}, {"title", "Long history"}}).status, 201);
    // The table and column names are kept per case because they are joined into the SQL below; the
    // user and item ids are bound as values.
    struct Case {
        const char *table;
        const char *itemColumn;
        std::string itemId;
        std::string path;
    };
    const Case cases[] = {
        {"task_versions", "task_id", taskId, "/tasks/" + taskId + "/versions"},
        {"note_versions", "note_id", noteId, "/notes/" + noteId + "/versions"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Versions 2 to 202 over the one the create made.
        inStore(std::string("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 202) INSERT INTO ")
                    + c.table + " (user_id, id, " + c.itemColumn
                    + ", version, title, change_source, created_at"
                    + (std::string(c.table) == "task_versions" ? ", priority" : "")
                    + ") SELECT ?1, lower(hex(randomblob(16))), ?2, i, 'v' || i, 'user', i"
                    + (std::string(c.table) == "task_versions" ? ", 'none'" : "") + " FROM n",
                [&](server::Statement &insert) { insert.bind(1, m_ann.id).bind(2, c.itemId); });

        // There are 202 versions, so the newest on a page is 202 minus the offset. Without a limit
        // a page holds 50. A limit of 500 is accepted but cut to 200, which leaves versions 2 and
        // 1 for offset 200. An offset of 202 gives an empty page with nothing to follow.
        const struct {
            std::string query;
            std::size_t count;
            int newest;
            bool hasMore;
        } pages[] = {
            {"", 50, 202, true},
            {"?limit=2&offset=1", 2, 201, true},
            {"?limit=500", 200, 202, true},
            {"?limit=500&offset=200", 2, 2, false},
            {"?offset=201", 1, 1, false},
            {"?offset=202", 0, 0, false},
        };
        for (const auto &page : pages) {
            SCOPED_TRACE(page.query);
            const Reply reply = call("GET", c.path + page.query);
            ASSERT_EQ(reply.status, 200) << reply.body;
            EXPECT_EQ(reply.body["versions"].size(), page.count);
            EXPECT_EQ(reply.body["has_more"], page.hasMore);
            // The empty page has no first row to look at.
            if (page.count > 0)
                EXPECT_EQ(reply.body["versions"][0]["version"], page.newest);
        }
        // A limit that is too large is cut down, but zero, text and a negative offset are refused.
        for (const char *refused : {"?limit=0", "?limit=x", "?offset=-1"})
            EXPECT_EQ(call("GET", c.path + refused).status, 400) << refused;
    }
}

} // namespace
} // namespace server_tests
