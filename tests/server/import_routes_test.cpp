// The import's routes: the outside ids already imported, and batches made item by item with one
// result each, safe to send again.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::imports {
namespace {

// Drives the import endpoints as signed-in accounts and compares status codes, the result of each
// item and the data the account ends up with. One group of helpers builds request JSON, another
// sends it and flattens the replies into plain string lists that can be compared whole. The
// fixture's calls act as Ann unless a test passes another account. Steps within a test depend on
// their order, since later batches name ids made by earlier ones and the repeat checks need
// something already stored.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Spells out the fields, nulls included, so a test overrides just the one it studies. The two ids
// differ in role: "id" is the task's own id, chosen by the sender, while "external_id" is the
// outside id by which repeats are recognised. Both are strings and the outside one comes first, so
// swapped arguments still compile.
Json taskItem(const std::string &externalId, const std::string &id, const std::string &title)
{
    return Json{{"id", id},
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
                {"recurrence", nullptr},
                {"external_id", externalId}};
}

// The items go in unchecked, which lets a test send an empty list or even an object in their
// place.
Json batch(const std::string &kind, Json items)
{
    return Json{{"source", "ticktick-csv"}, {"entity_type", kind}, {"items", std::move(items)}};
}

// "outcome/reason" of each result, in order.
std::vector<std::string> outcomes(const Json &reply)
{
    // A reply without "results" gives an empty list, so a batch refused whole shows up as a
    // mismatch against the expected outcomes.
    std::vector<std::string> found;
    for (const Json &result : reply.value("results", Json::array()))
        found.push_back(result.value("outcome", std::string()) + "/" + result.value("reason", std::string()));
    return found;
}

class ImportRoutesTest : public SignedInServerTest {
protected:
    ImportRoutesTest() : SignedInServerTest(true) {}

    // A null account means Ann.
    Reply post(const Json &body, const Account *as = nullptr, const std::string &key = {})
    {
        httplib::Headers headers;
        // With no key the header is left out altogether, not sent blank.
        if (!key.empty())
            headers.emplace("Idempotency-Key", key);
        return callAs(as ? *as : m_ann, "POST", "/imports/batch", body, std::move(headers));
    }

    // Returns an object with one array of outside ids per kind, such as "tasks" or "projects". A
    // wrong status is recorded as a failure but does not stop the test.
    Json known(const Account *as = nullptr)
    {
        const Reply reply = callAs(as ? *as : m_ann, "GET", "/imports/external-ids?source=ticktick-csv");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }

    // The titles are sorted, so expectations are written in alphabetical order and do not depend
    // on the order in which the server lists tasks.
    std::vector<std::string> taskTitles(const Account *as = nullptr)
    {
        std::vector<std::string> titles;
        const Reply reply = callAs(as ? *as : m_ann, "GET", "/tasks");
        // Accepts a bare array or an object holding "tasks". One branch yields a temporary, so the
        // result is a copy, which the const reference keeps alive until the function ends.
        const Json &list = reply.body.is_array() ? reply.body : reply.body.value("tasks", Json::array());
        for (const Json &task : list)
            titles.push_back(task.value("title", std::string()));
        std::sort(titles.begin(), titles.end());
        return titles;
    }
};

TEST_F(ImportRoutesTest, BadBatchesAndSourcesAreRefusedWhole)
{
    // Every item here is well formed, with its own outside id (x0 to x200) and a fresh task id, so
    // the count is the only ground for refusal.
    Json tooMany = Json::array();
    for (int i = 0; i < 201; ++i)
        tooMany.push_back(taskItem("x" + std::to_string(i), uuid(), "T"));
    struct Case {
        const char *name;
        Json body;
    };
    // Each case breaks one thing about the batch as a whole; the task items inside are good ones.
    const std::vector<Case> cases = {
        {"201 items", batch("task", tooMany)},
        {"no items", batch("task", Json::array())},
        {"items not a list", batch("task", Json::object())},
        {"another source", Json{{"source", "other"}, {"entity_type", "task"}, {"items", Json::array({taskItem("a", uuid(), "T")})}}},
        {"tags are no batch kind", batch("tag", Json::array({Json{{"name", "x"}, {"external_id", "a"}}}))},
        {"no kind", Json{{"source", "ticktick-csv"}, {"items", Json::array({taskItem("a", uuid(), "T")})}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(post(c.body).status, 400) << c.name;
    // Several refused batches carried good items, so an empty list shows that none of them was
    // applied in part.
    EXPECT_TRUE(taskTitles().empty());
    EXPECT_EQ(callAs(m_ann, "GET", "/imports/external-ids").status, 400);
    EXPECT_EQ(callAs(m_ann, "GET", "/imports/external-ids?source=other").status, 400);
    // Sent without an account, so the expected answer is 401 although the source is a valid one.
    EXPECT_EQ(send(*m_client, "GET", "/imports/external-ids?source=ticktick-csv", "", {}).status, 401);
}

// One batch mixes good and bad items. The reply is still 200, and a bad item spoils only itself
// and the items that name it as parent.
TEST_F(ImportRoutesTest, EachItemHasItsOwnResultInOrder)
{
    const std::string projectId = uuid();
    // The project goes in first, because a task in the second batch refers to it by id.
    const Reply projects = post(batch("project", Json::array({Json{{"id", projectId},
                                                                    {"name", "Work"},
                                                                    {"color", nullptr},
                                                                    {"area_id", nullptr},
                                                                    {"parent_project_id", nullptr},
                                                                    {"external_id", "p1"}}})));
    ASSERT_EQ(projects.status, 200) << projects.body;
    EXPECT_EQ(outcomes(projects.body), std::vector<std::string>{"created/created"});

    // Bob's project is nothing of Ann's, however its id is known.
    const std::string bobsProject = uuid();
    ASSERT_EQ(callAs(m_bob, "POST", "/projects", Json{{"id", bobsProject}, {"name", "Bob's"}}).status, 201);

    const std::string parentId = uuid();
    // This id belongs to t3, which is refused for its priority. t4 then names it as parent and
    // must get "parent_failed", which tells it apart from a reference that was never there.
    const std::string failingParentId = uuid();
    Json filed = taskItem("t2", uuid(), "Filed");
    filed["project_id"] = projectId;
    filed["tag_names"] = Json::array({"home", "Errands"});
    Json badPriority = taskItem("t3", failingParentId, "Bad");
    badPriority["priority"] = "urgent";
    Json childOfFailed = taskItem("t4", uuid(), "Child of bad");
    childOfFailed["parent_id"] = failingParentId;
    // The project does exist, but in Bob's account. Ann gets "reference_not_found", the same
    // answer as for an id that nobody has.
    Json othersProject = taskItem("t5", uuid(), "Elsewhere");
    othersProject["project_id"] = bobsProject;
    Json child = taskItem("t6", uuid(), "Child");
    child["parent_id"] = parentId;
    // The parent stands before its child, so t6 can refer to a task made in the same batch. The
    // second "t1" has a fresh task id, so only its outside id repeats. The last item has no
    // outside id at all.
    const Reply reply = post(batch("task", Json::array({taskItem("t1", parentId, "Parent"), filed, badPriority,
                                                        childOfFailed, othersProject, taskItem("t1", uuid(), "Again"),
                                                        child, Json{{"title", "no outside id"}}})));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(outcomes(reply.body),
              (std::vector<std::string>{"created/created", "created/created", "failed/invalid", "failed/parent_failed",
                                        "failed/reference_not_found", "skipped/duplicate_in_batch", "created/created",
                                        "failed/invalid"}));
    const Json &results = reply.body["results"];
    // Results line up with the items by index: 1 is t2, which succeeded and so has a null message,
    // 4 is t5 and 5 is the repeated t1.
    EXPECT_EQ(results[1]["message"], nullptr);
    EXPECT_EQ(results[4]["message"], "project_id does not name a project.");
    EXPECT_EQ(results[5]["external_id"], "t1");
    EXPECT_EQ(taskTitles(), (std::vector<std::string>{"Child", "Filed", "Parent"}));
    // The item that named Bob's project must not land in his account either.
    EXPECT_TRUE(callAs(m_bob, "GET", "/tasks").body.dump().find("Elsewhere") == std::string::npos);

    // The tags were made by name and the task wears them.
    const Json tags = callAs(m_ann, "GET", "/tags").body;
    std::vector<std::string> tagNames;
    for (const Json &tag : tags.is_array() ? tags : tags.value("tags", Json::array()))
        tagNames.push_back(tag.value("name", std::string()));
    std::sort(tagNames.begin(), tagNames.end());
    // Sorting compares bytes, so the capital E comes before the small h.
    EXPECT_EQ(tagNames, (std::vector<std::string>{"Errands", "home"}));

    const Json ids = known();
    // Only created items are remembered. The failed t3, t4 and t5 are absent, so they do not count
    // as imported.
    EXPECT_EQ(ids["tasks"], (Json::array({"t1", "t2", "t6"})));
    EXPECT_EQ(ids["projects"], Json::array({"p1"}));
    EXPECT_EQ(ids["areas"], Json::array());
    EXPECT_EQ(known(&m_bob)["tasks"], Json::array());
}

TEST_F(ImportRoutesTest, ARepeatedBatchCreatesNothingTwice)
{
    const Json body = batch("task", Json::array({taskItem("a", uuid(), "One"), taskItem("b", uuid(), "Two")}));
    const std::string key = "imp-0123456789abcdef0123456789abcdef-task-0123456789abcdef";
    const Reply first = post(body, nullptr, key);
    ASSERT_EQ(first.status, 200) << first.body;
    // The same key answers the stored reply; a new run (another key) finds both imported.
    const Reply replay = post(body, nullptr, key);
    // Had the batch been worked through again, the outcomes would read "skipped/already_imported",
    // so an equal body shows the stored reply came back.
    EXPECT_EQ(replay.body, first.body);
    const Reply rerun = post(body, nullptr, "imp-fedcba9876543210fedcba9876543210-task-0123456789abcdef");
    EXPECT_EQ(outcomes(rerun.body), (std::vector<std::string>{"skipped/already_imported", "skipped/already_imported"}));
    EXPECT_EQ(taskTitles(), (std::vector<std::string>{"One", "Two"}));

    // An id the account holds already under no outside id is refused, not overwritten.
    const std::string taken = uuid();
    ASSERT_EQ(callAs(m_ann, "POST", "/tasks", Json{{"id", taken}, {"title", "Mine"}}).status, 201);
    // The outside id "c" is new, but the task id is that of "Mine". The item fails and the
    // existing title stays, as the list below confirms.
    const Reply clash = post(batch("task", Json::array({taskItem("c", taken, "Imported")})));
    EXPECT_EQ(outcomes(clash.body), std::vector<std::string>{"failed/invalid"});
    EXPECT_EQ(taskTitles(), (std::vector<std::string>{"Mine", "One", "Two"}));
}

// Builds a chain of area, project, section and task, one batch per kind. Each step names an id
// made by the step before, so the batches cannot change places.
TEST_F(ImportRoutesTest, ReferencesMadeInEarlierBatchesAreFound)
{
    const std::string areaId = uuid();
    const std::string projectId = uuid();
    const std::string sectionId = uuid();
    EXPECT_EQ(outcomes(post(batch("area", Json::array({Json{{"id", areaId}, {"name", "Home"}, {"color", nullptr},
                                                            {"icon", nullptr}, {"external_id", "a1"}}})))
                           .body),
              std::vector<std::string>{"created/created"});
    // Unlike the project in the earlier test, this one leaves out "color" and "parent_project_id"
    // and is still created.
    EXPECT_EQ(outcomes(post(batch("project", Json::array({Json{{"id", projectId}, {"name", "List"}, {"area_id", areaId},
                                                               {"external_id", "p1"}}})))
                           .body),
              std::vector<std::string>{"created/created"});
    // The second section names a project id that was never made. It fails alone, and the first
    // section is created all the same.
    EXPECT_EQ(outcomes(post(batch("section", Json::array({Json{{"id", sectionId}, {"name", "Doing"}, {"project_id", projectId},
                                                               {"external_id", "s1"}},
                                                          Json{{"id", uuid()}, {"name", "Lost"}, {"project_id", uuid()},
                                                               {"external_id", "s2"}}})))
                           .body),
              (std::vector<std::string>{"created/created", "failed/reference_not_found"}));
    const Reply notes = post(batch("note", Json::array({Json{{"id", uuid()}, {"title", "N"}, {"content", "line\nline"},
                                                            {"content_delta", nullptr}, {"area_id", nullptr},
                                                            {"project_id", projectId}, {"is_pinned", false},
                                                            {"google_event_id", nullptr}, {"external_id", "n1"}}})));
    EXPECT_EQ(outcomes(notes.body), std::vector<std::string>{"created/created"});
    Json task = taskItem("t1", uuid(), "In a section");
    task["project_id"] = projectId;
    task["section_id"] = sectionId;
    EXPECT_EQ(outcomes(post(batch("task", Json::array({task}))).body), std::vector<std::string>{"created/created"});
    // The failed s2 must not appear among the section ids.
    const Json ids = known();
    EXPECT_EQ(ids["sections"], Json::array({"s1"}));
    EXPECT_EQ(ids["notes"], Json::array({"n1"}));
}

} // namespace
} // namespace server_tests::imports
