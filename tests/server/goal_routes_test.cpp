// Goals over HTTP: the record shape, create with client ids (replay, revival, another user's id),
// validation, calendar dates in two far-apart zones, sparse updates with their version check,
// the state routes, reorder, the progress log, linked tasks, soft delete and its unlinking, and
// the search index.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace server_tests::goals {
namespace {

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The order matters: the create test compares this list with the reply's keys as they arrive. A
// new, renamed or moved field in the goal record has to be changed here too.
const std::vector<std::string> goalKeys = {
    "id",          "user_id",      "title",          "description", "goal_type",
    "status",      "current_value", "target_value",  "unit",        "target_date",
    "start_date",  "parent_goal_id", "color",        "cover_image_url", "sort_order",
    "completed_at", "archived_at", "version",        "created_at",  "updated_at"};

// The thirteen keys a client's create sends, every one each time.
Json createBody(const std::string &id, const std::string &title, Json extra = Json::object())
{
    // A valid numeric goal with only its title and target filled in. The nulls are sent on
    // purpose, as a client would send them.
    Json body{{"id", id},           {"title", title},        {"description", nullptr},
              {"goal_type", "numeric"}, {"status", "active"}, {"current_value", nullptr},
              {"target_value", 10}, {"unit", nullptr},       {"target_date", nullptr},
              {"start_date", nullptr}, {"parent_goal_id", nullptr}, {"color", nullptr},
              {"cover_image_url", nullptr}};
    // Keys in extra replace those above, the title included, so a case can pass {"title", nullptr}
    // and override the title argument. This lets a test break one field and keep the other twelve
    // valid.
    body.update(extra);
    return body;
}

// Looks for an item by id in any list of objects; the tests use it for goals, tasks and search
// results. Items without an id are passed over without throwing.
bool listed(const Json &list, const std::string &id)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const Json &item) { return item.value("id", std::string()) == id; });
}

class GoalRoutesTest : public SignedInServerTest {
protected:
    GoalRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
    // Each call makes a goal under a fresh id. The check is an EXPECT because ASSERT can only be
    // used in a function returning void, so after a refused create the caller goes on with the
    // error body.
    Json createGoal(const std::string &title, Json extra = Json::object(), const Account *as = nullptr)
    {
        const Reply reply = call("POST", "/goals", createBody(uuid(), title, std::move(extra)), as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body;
    }
    std::string goalId(const std::string &title, Json extra = Json::object(), const Account *as = nullptr)
    {
        return createGoal(title, std::move(extra), as).value("id", std::string());
    }
    // Passes over the task's reply and returns only the id, which the test side chose.
    std::string createTask(const std::string &title, const std::string &goal)
    {
        const std::string id = uuid();
        const Reply reply = call("POST", "/tasks", Json{{"id", id}, {"title", title}, {"goal_id", goal}});
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }
    // Reads the goal afresh as Ann and returns the body whatever the status was, so tests use it
    // where the goal must exist.
    Json goal(const std::string &id) { return call("GET", "/goals/" + id).body; }
    Json goals() { return call("GET", "/goals").body["goals"]; }
    // Marks the present end of the change feed. Take it after the setup and before the write under
    // test; changesSince then reports that write and not the setup.
    std::string cursor() { return call("GET", "/sync/changes?since=0").body["next_cursor"]; }
    // Returns one collection's part of the feed. Its upserts and deletes are arrays of ids, not
    // records.
    Json changesSince(const std::string &from, const char *key)
    {
        return call("GET", "/sync/changes?since=" + from).body["changes"][key];
    }
};

TEST_F(GoalRoutesTest, CreateAnswersTheFullRecordAndListsIt)
{
    const Json made = createGoal("Run a marathon");
    std::vector<std::string> keys;
    for (const auto &[key, value] : made.items())
        keys.push_back(key);
    // Compares names and order at once, so an extra key fails as surely as a missing one.
    EXPECT_EQ(keys, goalKeys);
    EXPECT_EQ(made["user_id"], m_ann.id);
    EXPECT_EQ(made["version"], 1);
    EXPECT_EQ(made["status"], "active");
    // The body sent the integer 10. JSON numbers compare by value here, so 10 and 10.0 are equal.
    EXPECT_EQ(made["target_value"], 10.0);
    EXPECT_TRUE(made["completed_at"].is_null());
    // The list entry and the single read must equal the create reply in every field, so the three
    // routes cannot drift apart.
    EXPECT_EQ(goals(), Json::array({made}));
    EXPECT_EQ(goal(made["id"]), made);
}

TEST_F(GoalRoutesTest, EveryGoalRouteAnswers404ForAnotherUsersOrAMissingGoal)
{
    const std::string bobs = goalId("Bob's", Json::object(), &m_bob);
    struct Case {
        const char *method;
        const char *suffix;
        Json body;
    };
    // Ten routes with three ids each make 30 requests. The bodies are valid ones, so a 404 can
    // only be about the goal and not about the values sent.
    const Case cases[] = {
        {"GET", "", nullptr},
        {"PUT", "", Json{{"title", "Mine now"}}},
        {"DELETE", "", nullptr},
        {"POST", "/complete", nullptr},
        {"POST", "/uncomplete", nullptr},
        {"POST", "/archive", nullptr},
        {"POST", "/unarchive", nullptr},
        {"POST", "/progress", Json{{"value", 3}, {"note", nullptr}}},
        {"GET", "/progress", nullptr},
        {"GET", "/tasks", nullptr},
    };
    for (const Case &c : cases) {
        // The three ids are a goal that exists but is Bob's, one that nobody has, and text that is
        // not a UUID. All must look the same to Ann.
        for (const std::string &id : {bobs, uuid(), std::string("not-a-uuid")}) {
            SCOPED_TRACE(std::string(c.method) + " " + id + c.suffix);
            EXPECT_EQ(call(c.method, "/goals/" + id + c.suffix, c.body).status, 404);
        }
    }
    // Bob's goal is untouched.
    const Json kept = call("GET", "/goals/" + bobs, nullptr, &m_bob).body;
    EXPECT_EQ(kept["title"], "Bob's");
    // The widest of the three checks: updating, completing, archiving and logging progress each
    // bump the version, so 1 means that none of them got through.
    EXPECT_EQ(kept["version"], 1);
    EXPECT_TRUE(kept["completed_at"].is_null());
}

TEST_F(GoalRoutesTest, CreateWithAKnownIdReplaysAndAnotherUsersIdIsAConflict)
{
    const std::string id = uuid();
    const Reply first = call("POST", "/goals", createBody(id, "Save"));
    ASSERT_EQ(first.status, 201) << first.body;
    // An offline replay under a new Idempotency-Key.
    const Reply again = call("POST", "/goals", createBody(id, "Save, changed"));
    // 200 marks a replay where 201 marks a new goal. The whole body equals the first reply, so the
    // changed title was ignored.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(goals().size(), 1u);

    const Reply bobs = call("POST", "/goals", createBody(id, "Bob's"), &m_bob);
    // Ids are unique across users, so Bob cannot create a goal under Ann's id. Here he gets a
    // conflict, not the 404 that the other goal routes give.
    EXPECT_EQ(bobs.status, 409) << bobs.body;
    EXPECT_EQ(call("GET", "/goals", nullptr, &m_bob).body["goals"], Json::array());
}

TEST_F(GoalRoutesTest, CreateAndUpdateRefuseBadValuesWith422)
{
    // Builds a chain of three, own above child above grandChild, for the parent checks further
    // down.
    const std::string own = goalId("Own");
    const std::string child = goalId("Child", Json{{"parent_goal_id", own}});
    const std::string grandChild = goalId("Grandchild", Json{{"parent_goal_id", child}});
    const std::string bobs = goalId("Bob's", Json::object(), &m_bob);
    struct Case {
        const char *name;
        Json values;
        std::string message;
    };
    // Each case replaces one field of a valid body. 2026-02-30 has the right shape but is no real
    // day, and a time with a Z is refused because these fields hold dates and not instants.
    // Another user's goal as parent gives the same message as an unknown id, so the reply does not
    // reveal that it exists.
    const Case createCases[] = {
        {"blank title", Json{{"title", "   "}}, "title must not be empty."},
        {"no title", Json{{"title", nullptr}}, "title must not be empty."},
        {"long title", Json{{"title", std::string(256, 'x')}}, "title is too long."},
        {"unknown type", Json{{"goal_type", "weekly"}},
         "goal_type must be one of binary, currency, numeric, percentage, deadline."},
        {"unknown status", Json{{"status", "done"}},
         "status must be one of not_started, active, on_hold, abandoned, completed."},
        {"text as number", Json{{"target_value", "ten"}}, "target_value must be a finite number."},
        {"missing day", Json{{"target_date", "2026-02-30"}},
         "target_date must be a calendar date (YYYY-MM-DD)."},
        {"zoned time", Json{{"start_date", "2026-03-01T00:00:00.000Z"}},
         "start_date must be a calendar date (YYYY-MM-DD)."},
        {"unknown parent", Json{{"parent_goal_id", uuid()}}, "parent_goal_id does not name a goal."},
        {"another user's parent", Json{{"parent_goal_id", bobs}}, "parent_goal_id does not name a goal."},
    };
    for (const Case &c : createCases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("POST", "/goals", createBody(uuid(), "Fine", c.values));
        EXPECT_EQ(reply.status, 422) << reply.body;
        EXPECT_EQ(reply.body["message"], c.message);
    }
    // These are sent alone, without the other create fields. Naming grandChild as parent of own
    // would close the loop own, child, grandChild, own, so the server has to look further than the
    // direct sub-goals. A null clears some fields, but goal_type must have a value.
    const Case updateCases[] = {
        {"itself as parent", Json{{"parent_goal_id", own}},
         "parent_goal_id must not be the goal itself or one of its sub-goals."},
        {"a sub-goal below as parent", Json{{"parent_goal_id", grandChild}},
         "parent_goal_id must not be the goal itself or one of its sub-goals."},
        {"null type", Json{{"goal_type", nullptr}},
         "goal_type must be one of binary, currency, numeric, percentage, deadline."},
        {"empty title", Json{{"title", ""}}, "title must not be empty."},
    };
    for (const Case &c : updateCases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("PUT", "/goals/" + own, c.values);
        EXPECT_EQ(reply.status, 422) << reply.body;
        EXPECT_EQ(reply.body["message"], c.message);
    }
    // Ann has the chain of three and nothing more, so none of the ten refused creates was stored.
    // Bob's goal does not count in her list.
    EXPECT_EQ(goals().size(), 3u);
    // A refused update must not bump the version either.
    EXPECT_EQ(goal(own)["version"], 1);
}

TEST_F(GoalRoutesTest, UpdateSetsOnlyGivenKeysClearsNullsAndBumpsTheVersion)
{
    const std::string id = goalId("Read", Json{{"description", "Twelve books"}, {"unit", "books"}});
    // Taken after the create, so the feed check below sees the goal because of the update.
    const std::string from = cursor();
    // One request covers three treatments: the title is set and trimmed, the null unit is cleared,
    // and the description, being absent, stays. expected_version is 1 because a new goal starts
    // there.
    const Reply updated = call("PUT", "/goals/" + id,
                               Json{{"title", "  Read more  "}, {"unit", nullptr}, {"expected_version", 1}});
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(updated.body["title"], "Read more");
    EXPECT_TRUE(updated.body["unit"].is_null());
    EXPECT_EQ(updated.body["description"], "Twelve books");
    EXPECT_EQ(updated.body["target_value"], 10.0);
    EXPECT_EQ(updated.body["version"], 2);
    EXPECT_EQ(changesSince(from, "goals")["upserts"], Json::array({id}));

    // A stale version: 409 with the goal as it is now, and nothing changed.
    const Reply stale = call("PUT", "/goals/" + id, Json{{"title", "Lost"}, {"expected_version", 1}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_TRUE(stale.body.contains("message"));
    // Sending back the current goal spares the client a second read before it tries again.
    EXPECT_EQ(stale.body["goal"], goal(id));
    EXPECT_EQ(goal(id)["title"], "Read more");
}

TEST_F(GoalRoutesTest, StatusAndTheStateRoutesKeepCompletedAtInStep)
{
    const std::string id = goalId("Ship");
    struct Step {
        const char *method;
        const char *suffix;
        Json body;
        const char *status;
        bool completed;
        bool archived;
    };
    // The steps build on each other, so their order matters. Completing by status or by route sets
    // completed_at, and moving to on_hold clears it. A title change leaves it alone. Archiving is
    // separate from the status: uncompleting an archived goal keeps it archived, and always leads
    // to "active", not to the on_hold it had before.
    const Step steps[] = {
        {"PUT", "", Json{{"status", "completed"}}, "completed", true, false},
        {"PUT", "", Json{{"status", "on_hold"}}, "on_hold", false, false},
        {"POST", "/complete", nullptr, "completed", true, false},
        {"PUT", "", Json{{"title", "Ship it"}}, "completed", true, false},
        {"POST", "/archive", nullptr, "completed", true, true},
        {"POST", "/uncomplete", nullptr, "active", false, true},
        {"POST", "/unarchive", nullptr, "active", false, false},
    };
    // Each step must raise the version by exactly one, so it goes from 1 after the create to 8
    // after the seventh step.
    std::int64_t version = 1;
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.method) + step.suffix + " " + step.status);
        const Reply reply = call(step.method, "/goals/" + id + step.suffix, step.body);
        // An ASSERT, since a failed step leaves the goal in the wrong state for every step after
        // it.
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.body["status"], step.status);
        // Only null or not null is compared, as the time itself is the server's.
        EXPECT_EQ(!reply.body["completed_at"].is_null(), step.completed);
        EXPECT_EQ(!reply.body["archived_at"].is_null(), step.archived);
        EXPECT_EQ(reply.body["version"], ++version);
        // The string_view makes this compare the text; two const char pointers would be compared
        // by address. The gamification key must be there although it is null, so its presence is
        // checked before it is read.
        if (std::string_view(step.suffix) == "/complete") {
            ASSERT_TRUE(reply.body.contains("gamification"));
            EXPECT_TRUE(reply.body["gamification"].is_null());
        }
    }
    // Completing twice keeps the first time.
    const Json once = call("POST", "/goals/" + id + "/complete").body;
    EXPECT_EQ(call("POST", "/goals/" + id + "/complete").body["completed_at"], once["completed_at"]);
}

TEST_F(GoalRoutesTest, ReorderNumbersTheListedGoalsAndPassesOverUnknownIds)
{
    const std::string a = goalId("A");
    const std::string b = goalId("B");
    const std::string c = goalId("C");
    const std::string bobs = goalId("Bob's", Json::object(), &m_bob);
    // The number is the place in the list as sent, and passed-over ids keep their places: c is 0,
    // the unknown id 1, Bob's 2 and a 3.
    ASSERT_EQ(call("POST", "/goals/reorder", Json{{"goal_ids", {c, uuid(), bobs, a}}}).status, 204);
    EXPECT_EQ(goal(c)["sort_order"], 0);
    EXPECT_EQ(goal(a)["sort_order"], 3);
    EXPECT_EQ(goal(b)["sort_order"], 1); // not listed: as it was
    // Bob's goal stood third in Ann's list and would read 2 if her request had reached it. It
    // keeps the 0 it got as his first goal.
    EXPECT_EQ(call("GET", "/goals/" + bobs, nullptr, &m_bob).body["sort_order"], 0);
    EXPECT_EQ(call("POST", "/goals/reorder", Json{{"goal_ids", Json::array()}}).status, 204);
    // Text that is not a UUID fails the whole request, while a well-formed id that names none of
    // her goals is merely passed over.
    EXPECT_EQ(call("POST", "/goals/reorder", Json{{"goal_ids", {"nope"}}}).status, 400);
}

TEST_F(GoalRoutesTest, ProgressSetsTheValueAndKeepsALogOldestFirst)
{
    const std::string id = goalId("Save");
    const Reply first = call("POST", "/goals/" + id + "/progress", Json{{"value", 2.5}, {"note", "start"}});
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.body["current_value"], 2.5);
    // Logging progress is a change to the goal too, so it bumps the version like an update.
    EXPECT_EQ(first.body["version"], 2);
    ASSERT_EQ(call("POST", "/goals/" + id + "/progress", Json{{"value", 4}, {"note", nullptr}}).status, 200);
    // A missing value, a number sent as text and a null all get the same message; text is not
    // converted.
    for (const Json &bad : {Json{{"note", "no value"}}, Json{{"value", "4"}}, Json{{"value", nullptr}}}) {
        const Reply refused = call("POST", "/goals/" + id + "/progress", bad);
        EXPECT_EQ(refused.status, 422) << bad;
        EXPECT_EQ(refused.body["message"], "value must be a number.");
    }
    const Json log = call("GET", "/goals/" + id + "/progress").body;
    ASSERT_TRUE(log.is_array()) << log;
    // Two accepted entries and three refused ones leave two, so a refused value is not logged.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["value"], 2.5);
    EXPECT_EQ(log[0]["note"], "start");
    EXPECT_EQ(log[0]["goal_id"], id);
    EXPECT_EQ(log[0]["user_id"], m_ann.id);
    EXPECT_EQ(log[1]["value"], 4.0);
    EXPECT_TRUE(log[1]["note"].is_null());
    // The goal carries the latest logged value, 4, and not a sum of the entries.
    EXPECT_EQ(goal(id)["current_value"], 4.0);
}

TEST_F(GoalRoutesTest, TasksListsOpenAndDoneLinkedTasksWithCounts)
{
    const std::string id = goalId("Garden");
    const std::string dig = createTask("Dig", id);
    const std::string sow = createTask("Sow", id);
    (void)createTask("Elsewhere", goalId("Other"));
    // Completing one of the two tasks shows that done tasks stay in the list and count towards
    // both numbers, giving 1 of 2. The task under the other goal would show up if the list were
    // not limited to this one.
    ASSERT_EQ(call("POST", "/tasks/" + dig + "/complete").status, 200);
    const Json reply = call("GET", "/goals/" + id + "/tasks").body;
    ASSERT_EQ(reply["tasks"].size(), 2u) << reply;
    EXPECT_TRUE(listed(reply["tasks"], dig));
    EXPECT_TRUE(listed(reply["tasks"], sow));
    EXPECT_EQ(reply["progress"], (Json{{"completed", 1}, {"total", 2}}));
    // A goal without tasks reports zeros, not null, so a client can read the counts without a
    // special case.
    EXPECT_EQ(call("GET", "/goals/" + goalId("Empty") + "/tasks").body["progress"],
              (Json{{"completed", 0}, {"total", 0}}));
}

TEST_F(GoalRoutesTest, DeleteUnlinksSubGoalsAndTasksWithVersionBumps)
{
    const std::string parent = goalId("Parent");
    const std::string child = goalId("Child", Json{{"parent_goal_id", parent}});
    const std::string task = createTask("Linked", parent);
    // Read from the server after linking and not assumed, so the check below depends only on what
    // the delete adds.
    const std::int64_t taskVersion = call("GET", "/tasks/" + task).body["version"];
    const std::string from = cursor();
    ASSERT_EQ(call("DELETE", "/goals/" + parent).status, 204);

    EXPECT_EQ(call("GET", "/goals/" + parent).status, 404);
    EXPECT_FALSE(listed(goals(), parent));
    const Json freed = goal(child);
    EXPECT_TRUE(freed["parent_goal_id"].is_null());
    // The sub-goal started at 1 and the unlinking raised it to 2, so an update still carrying the
    // old version is refused as stale.
    EXPECT_EQ(freed["version"], 2);
    const Json unlinked = call("GET", "/tasks/" + task).body;
    EXPECT_TRUE(unlinked["goal_id"].is_null());
    EXPECT_EQ(unlinked["version"], taskVersion + 1);
    // The deleted goal appears under deletes and not under upserts; the freed sub-goal and task
    // are upserts, which tells other clients to fetch them again.
    EXPECT_EQ(changesSince(from, "goals")["upserts"], Json::array({child}));
    EXPECT_EQ(changesSince(from, "goals")["deletes"], Json::array({parent}));
    EXPECT_EQ(changesSince(from, "tasks")["upserts"], Json::array({task}));
    // A task can no longer name the deleted goal.
    EXPECT_EQ(call("PUT", "/tasks/" + task, Json{{"goal_id", parent}}).status, 422);
}

TEST_F(GoalRoutesTest, CreatingADeletedGoalsIdRevivesItAsItWas)
{
    // The goal is moved away from its created state on purpose: value 5 through progress,
    // completed, archived and moved. A revival that reset any of these would then show.
    const std::string id = goalId("Marathon", Json{{"current_value", 1}});
    ASSERT_EQ(call("POST", "/goals/" + id + "/progress", Json{{"value", 5}, {"note", "long run"}}).status, 200);
    ASSERT_EQ(call("POST", "/goals/" + id + "/complete").status, 200);
    ASSERT_EQ(call("POST", "/goals/" + id + "/archive").status, 200);
    (void)goalId("Later");
    // The two unknown ids take places 0 and 1, so the goal gets sort_order 2, which is not the 0
    // it had as the first goal.
    ASSERT_EQ(call("POST", "/goals/reorder", Json{{"goal_ids", {uuid(), uuid(), id}}}).status, 204);
    // The state to compare with has to be read before the delete, since a deleted goal answers
    // 404.
    const Json before = goal(id);
    ASSERT_EQ(call("DELETE", "/goals/" + id).status, 204);

    // The detail page's Undo sends the goal's fields as a create would.
    const Reply revived = call("POST", "/goals", createBody(id, "Marathon"));
    // 200, not 201: the old goal comes back. The body sends status "active" and a null
    // current_value, so the equal fields below show that the stored values win over those sent.
    ASSERT_EQ(revived.status, 200) << revived.body;
    for (const char *key : {"title", "current_value", "completed_at", "archived_at", "sort_order",
                            "status", "created_at"})
        EXPECT_EQ(revived.body[key], before[key]) << key;
    // Only a higher version is asked for, so the test does not fix how many bumps the delete and
    // the revival make between them.
    EXPECT_GT(revived.body["version"].get<std::int64_t>(), before["version"].get<std::int64_t>());
    EXPECT_TRUE(listed(goals(), id));
    const Json log = call("GET", "/goals/" + id + "/progress").body;
    // The progress log outlives the delete, and the revival adds no entry of its own.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["note"], "long run");
}

TEST_F(GoalRoutesTest, GoalsAreFoundBySearchWithTheirTypeLabel)
{
    const std::string id = goalId("Pay off the car", Json{{"goal_type", "currency"}});
    const Json results = call("GET", "/search?q=car").body["results"];
    const auto found = std::find_if(results.begin(), results.end(),
                                    [&](const Json &r) { return r.value("id", std::string()) == id; });
    // Must stop here if nothing was found, because the next lines dereference the iterator.
    ASSERT_NE(found, results.end()) << results;
    EXPECT_EQ((*found)["entity_type"], "goal");
    // The subtitle is a label for the goal's type: the stored value "currency" is shown as
    // "Money".
    EXPECT_EQ((*found)["subtitle"], "Money");
    ASSERT_EQ(call("DELETE", "/goals/" + id).status, 204);
    // The same query no longer finds the goal, so deleting it has to update the search index as
    // well.
    EXPECT_FALSE(listed(call("GET", "/search?q=car").body["results"], id));
}

// Calendar dates must not move with the server's zone.
class GoalDatesTest : public SignedInServerTest, public testing::WithParamInterface<const char *> {
protected:
    // Starts from the base class's options and adds only TZ, so the server runs in the zone under
    // test with its other settings unchanged.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert("TZ", GetParam());
        return options;
    }
};

TEST_P(GoalDatesTest, DatesGoInAsEitherFormAndComeBackAsTheSameMidnight)
{
    struct Case {
        Json sent;
        Json stored;
    };
    // With milliseconds, as a bare date, or with hours and minutes only, each date comes back in
    // the one long form without a zone. 2024-02-29 is a real leap day and must pass, unlike a day
    // that does not exist. Null stays null.
    const Case cases[] = {
        {"2026-03-01T00:00:00.000", "2026-03-01T00:00:00.000"},
        {"2026-03-01", "2026-03-01T00:00:00.000"},
        {"2024-02-29T00:00", "2024-02-29T00:00:00.000"},
        {nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent.dump());
        const Reply made = callAs(m_ann, "POST", "/goals",
                                  createBody(uuid(), "Dated", Json{{"target_date", c.sent},
                                                                   {"start_date", c.sent}}));
        ASSERT_EQ(made.status, 201) << made.body;
        EXPECT_EQ(made.body["target_date"], c.stored);
        EXPECT_EQ(made.body["start_date"], c.stored);
        const std::string id = made.body["id"];
        // Only target_date is sent, so start_date must stay as stored even though the goal is
        // written again.
        const Reply moved = callAs(m_ann, "PUT", "/goals/" + id, Json{{"target_date", "2026-12-31"}});
        EXPECT_EQ(moved.body["target_date"], "2026-12-31T00:00:00.000");
        EXPECT_EQ(moved.body["start_date"], c.stored);
    }
}

// The two zones lie on opposite sides of UTC and catch opposite slips. Local midnight on
// 2026-03-01 in Kiritimati, 14 hours ahead, is 10:00 on 28 February in UTC. Midnight UTC on that
// date is 16:00 on 28 February in Los Angeles. Any conversion through UTC that is not undone would
// show as the day before in one of them.
INSTANTIATE_TEST_SUITE_P(Zones, GoalDatesTest,
                         testing::Values("Pacific/Kiritimati", "America/Los_Angeles"));

} // namespace
} // namespace server_tests::goals
