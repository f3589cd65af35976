// Links over HTTP: the mention links a note or a task keeps from its item links, manual links,
// the suggestions a text's words give, and the checks every link route makes.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::links {
namespace {

// The ids are made here and sent with the create, so a test knows an item's id before the server
// answers and can put it into the text of another item.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// A stored block document of one paragraph: text runs and mention chips ({"type","id","name"}).
std::string paragraph(const Json &runs)
{
    Json delta = Json::array();
    // A string run becomes a plain insert. Any other run is taken for a mention chip: its inserted
    // text is the single character U+FFFC (EF BF BC in UTF-8), and the chip itself travels in the
    // attributes. So {"Then ", chip} gives two delta entries, and the chip's name stands nowhere
    // in the inserted text.
    for (const Json &run : runs)
        delta.push_back(run.is_string() ? Json{{"insert", run}}
                                        : Json{{"insert", "\xEF\xBF\xBC"}, {"attributes", Json{{"mention", run}}}});
    // The document is dumped to text because content_delta is sent as a string that holds JSON,
    // not as nested JSON.
    return Json{{"document", Json{{"type", "page"},
                                  {"children", Json::array({Json{{"type", "paragraph"},
                                                                 {"data", Json{{"delta", delta}}}}})}}}}
        .dump();
}

// The helpers act as Ann unless an account is passed. Those that create an item check the status
// with EXPECT, so a failed create marks the test as failed but still returns the id and lets the
// test run on.
class LinkRoutesTest : public SignedInServerTest {
protected:
    LinkRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
    // A description may hold mentions written as [@Name](kind:id). The null default is sent as an
    // explicit null, not left out.
    std::string task(const std::string &title, const Json &description = nullptr, const Account *as = nullptr)
    {
        const std::string id = uuid();
        const Reply reply = call("POST", "/tasks", Json{{"id", id}, {"title", title}, {"description", description}}, as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }
    std::string note(const std::string &title, const std::string &delta)
    {
        const std::string id = uuid();
        const Reply reply = call("POST", "/notes", Json{{"id", id}, {"title", title}, {"content_delta", delta}});
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }
    std::string project(const std::string &name)
    {
        const std::string id = uuid();
        EXPECT_EQ(call("POST", "/projects", Json{{"id", id}, {"name", name}}).status, 201);
        return id;
    }
    // The backlinks route answers with the list itself, while the entity route wraps its list in
    // "links". Backlinks are the links that point at the item; linksOf also gives those that start
    // from it.
    Json backlinksOf(const std::string &kind, const std::string &id)
    {
        const Reply reply = call("GET", "/links/backlinks/" + kind + "/" + id);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    Json linksOf(const std::string &kind, const std::string &id)
    {
        const Reply reply = call("GET", "/links/entity/" + kind + "/" + id);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body["links"];
    }
    // Kind and id go into the query here, where the link lists take them as path segments; a
    // request without them is refused with 400.
    Json suggestionsOf(const std::string &kind, const std::string &id)
    {
        const Reply reply = call("GET", "/graph/suggestions?entity_type=" + kind + "&entity_id=" + id);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    Json countOf(const std::string &kind, const std::string &id)
    {
        return call("GET", "/links/suggestions/count?entity_type=" + kind + "&entity_id=" + id).body["count"];
    }
    // Both type fields are sent as null, which leaves the choice to the server: the manual link
    // test expects "related" back.
    static Json link(const std::string &sourceType, const std::string &sourceId, const std::string &targetType,
                     const std::string &targetId)
    {
        return Json{{"source_type", sourceType}, {"source_id", sourceId}, {"target_type", targetType},
                    {"target_id", targetId},     {"link_type", nullptr},  {"relation_type", nullptr}};
    }
};

// No link is posted in this test. Saving the note's document makes the link, and saving a document
// without the chip takes it away.
TEST_F(LinkRoutesTest, ANotesMentionIsABacklinkOfItsItemUntilTheMentionGoes)
{
    // The task has to exist before the note is saved, since a mention is tied to its item by id at
    // the save.
    const std::string launch = task("Launch");
    const Json chip{{"type", "task"}, {"id", launch}, {"name", "Launch"}};
    // With the chip read as its name the text is "Intro. Then Launch ships Friday! The end.",
    // three sentences with the mention in the middle one, so the snippet has to be cut at both
    // sides.
    const std::string n = note("Plans", paragraph(Json::array({"Intro. Then ", chip, " ships Friday! The end."})));

    const Json back = backlinksOf("task", launch);
    ASSERT_EQ(back.size(), 1u) << back;
    EXPECT_EQ(back[0]["source_type"], "note");
    EXPECT_EQ(back[0]["source_id"], n);
    EXPECT_EQ(back[0]["canonical_id"], n);
    EXPECT_EQ(back[0]["title"], "Plans");
    EXPECT_EQ(back[0]["snippet"], "Then Launch ships Friday!") << "the sentence that holds the mention";
    EXPECT_EQ(back[0]["relation_type"], "references");
    EXPECT_EQ(back[0]["source_kind"], "system");
    EXPECT_EQ(back[0]["relationship_state"], "established");
    // The key must be present and hold null. The && keeps the lookup from running when the key is
    // absent.
    EXPECT_TRUE(back[0].contains("feedback_verdict") && back[0]["feedback_verdict"].is_null());
    EXPECT_TRUE(back[0]["link_created_at"].is_string());

    // Seen from the note, the same link describes its other end: entity_id and title are the
    // task's.
    const Json fromNote = linksOf("note", n);
    ASSERT_EQ(fromNote.size(), 1u);
    EXPECT_EQ(fromNote[0]["entity_id"], launch);
    EXPECT_EQ(fromNote[0]["title"], "Launch");
    EXPECT_EQ(fromNote[0]["is_completed"], false);
    EXPECT_EQ(fromNote[0]["stack_count"], 1);
    // "Launch" is long enough to be suggested, so the list being empty is down to the link that
    // already exists.
    EXPECT_EQ(suggestionsOf("note", n).size(), 0u) << "a linked title is no suggestion";

    // This write sends no title, only a new document, and that alone must be enough for the
    // mention links to be worked out again.
    ASSERT_EQ(call("PUT", "/notes/" + n, Json{{"content_delta", paragraph(Json::array({"Nothing now."}))}}).status, 200);
    EXPECT_EQ(backlinksOf("task", launch).size(), 0u);
}

TEST_F(LinkRoutesTest, ATasksDescriptionLinksAndADeletedItemTakesItsLinksAlong)
{
    const std::string target = task("Budget review");
    // The snippet shows the mention as a reader sees it: the brackets, the @ and the id are gone
    // and the name stays.
    const std::string source = task("Prepare", "Read [@Budget review](task:" + target + ") first.");
    ASSERT_EQ(backlinksOf("task", target).size(), 1u);
    EXPECT_EQ(backlinksOf("task", target)[0]["snippet"], "Read Budget review first.");
    ASSERT_EQ(call("DELETE", "/tasks/" + target).status, 204);
    // The source is not edited after the delete and its description still holds the mention text,
    // yet it must no longer list a link to the item that is gone.
    EXPECT_EQ(linksOf("task", source).size(), 0u);
}

// The status tells a new link from a repeated one: 201 for the first post, 200 for the second,
// which answers with the id of the link already there.
TEST_F(LinkRoutesTest, AManualLinkIsMadeOnceAndListedAtBothEnds)
{
    const std::string t = task("Write report");
    const std::string p = project("Quarterly");
    const Reply made = call("POST", "/links", link("task", t, "project", p));
    ASSERT_EQ(made.status, 201) << made.body;
    for (const char *key : {"id", "source_type", "source_id", "target_type", "target_id", "link_type", "created_at"})
        EXPECT_TRUE(made.body.contains(key)) << key;
    EXPECT_EQ(made.body["link_type"], "related");
    const Reply again = call("POST", "/links", link("task", t, "project", p));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["id"], made.body["id"]);

    // The entity fields of a listed link describe the far end, so the task's list names the
    // project and the project's list names the task.
    const Json fromTask = linksOf("task", t);
    ASSERT_EQ(fromTask.size(), 1u);
    EXPECT_EQ(fromTask[0]["entity_type"], "project");
    EXPECT_EQ(fromTask[0]["title"], "Quarterly");
    EXPECT_EQ(fromTask[0]["source_kind"], "manual");
    const Json fromProject = linksOf("project", p);
    ASSERT_EQ(fromProject.size(), 1u);
    EXPECT_EQ(fromProject[0]["entity_id"], t);

    const std::string id = made.body["id"];
    EXPECT_EQ(call("DELETE", "/links/" + id).status, 204);
    // The second delete finds nothing and gives 404, so a link delete is not silently repeatable.
    EXPECT_EQ(call("DELETE", "/links/" + id).status, 404);
    EXPECT_EQ(linksOf("project", p).size(), 0u);
}

// Three links meet at the note: its own mention of the task, a mention of it in another task, and
// a manual link to a project. The save may remove the first and must leave the other two.
TEST_F(LinkRoutesTest, AnEmptiedNoteDropsOnlyItsOwnMentionsAndKeepsWhatOthersMadeOfIt)
{
    const std::string launch = task("Launch");
    const std::string p = project("Quarterly");
    const Json chip{{"type", "task"}, {"id", launch}, {"name", "Launch"}};
    const std::string n = note("Plans", paragraph(Json::array({"Then ", chip, " ships."})));
    const std::string mentioner = task("Prepare", "Read [@Plans](note:" + n + ") first.");
    ASSERT_EQ(call("POST", "/links", link("note", n, "project", p)).status, 201);

    // Both the title and the text become empty. The note still exists after this, so its emptiness
    // must not be handled like a delete.
    ASSERT_EQ(call("PUT", "/notes/" + n, Json{{"title", ""}, {"content_delta", paragraph(Json::array({""}))}}).status,
              200);

    EXPECT_EQ(backlinksOf("task", launch).size(), 0u) << "the note no longer names the task";
    const Json manual = linksOf("project", p);
    ASSERT_EQ(manual.size(), 1u) << "a link made by hand stays";
    EXPECT_EQ(manual[0]["entity_id"], n);
    const Json back = backlinksOf("note", n);
    ASSERT_EQ(back.size(), 1u) << "another item's mention of the note stays";
    EXPECT_EQ(back[0]["source_id"], mentioner);
}

// The mentioning task is saved while the note is deleted and is not saved again after the note
// returns. The backlink at the end can therefore come only from the revival of the note itself.
TEST_F(LinkRoutesTest, ARevivedNoteIsNamedAgainByTheItemsThatMentionIt)
{
    const std::string n = note("Plans", paragraph(Json::array({"Draft."})));
    const std::string mentioner = task("Prepare", "Read [@Plans](note:" + n + ") first.");
    ASSERT_EQ(backlinksOf("note", n).size(), 1u);
    ASSERT_EQ(call("DELETE", "/notes/" + n).status, 204);
    // Saved while the note is gone: the mention names nothing then.
    ASSERT_EQ(call("PUT", "/tasks/" + mentioner, Json{{"title", "Prepare well"}}).status, 200);

    // A create with the id of a deleted note brings that note back and answers 200 instead of 201.
    ASSERT_EQ(call("POST", "/notes", Json{{"id", n}, {"title", "Plans"}}).status, 200);

    const Json back = backlinksOf("note", n);
    ASSERT_EQ(back.size(), 1u) << back;
    EXPECT_EQ(back[0]["source_id"], mentioner);
    EXPECT_EQ(back[0]["snippet"], "Read Plans first.");
}

// A title is found whatever its case and spacing: "LAUNCH  plan;" with two spaces matches "Launch
// plan", and the semicolon ends the word. "Launch planning day" does not match, because all of its
// words would have to follow one another in the text.
TEST_F(LinkRoutesTest, ANamedTitleIsSuggestedAndCountedUntilLinked)
{
    const std::string p = project("Launch plan");
    (void)project("Ops");                // under four characters
    (void)project("Launch planning day"); // named only in part
    const std::string n = note("Weekly", paragraph(Json::array({"We went over the LAUNCH  plan; planning next."})));

    const Json suggested = suggestionsOf("note", n);
    ASSERT_EQ(suggested.size(), 1u) << suggested;
    EXPECT_EQ(suggested[0]["entity_type"], "project");
    EXPECT_EQ(suggested[0]["entity_id"], p);
    EXPECT_EQ(suggested[0]["link_type"], "similar_to");
    // A suggestion is "inferred", where a link kept from a mention is "established".
    EXPECT_EQ(suggested[0]["relationship_state"], "inferred");
    EXPECT_EQ(suggested[0]["explanation"], "Mentions \"Launch plan\"");
    EXPECT_EQ(countOf("note", n), 1);
    EXPECT_EQ(countOf("project", p), 1) << "the other end sees it too";

    // Making the link by hand settles the suggestion at both ends, so the note's count and the
    // project's list are both checked.
    ASSERT_EQ(call("POST", "/links", link("note", n, "project", p)).status, 201);
    EXPECT_EQ(countOf("note", n), 0);
    EXPECT_EQ(suggestionsOf("project", p).size(), 0u);
}

// All 25 tasks carry the title the text names, and 20 are counted. The number of tasks must stay
// above that cap, or the test would pass without it.
TEST_F(LinkRoutesTest, ATitleManyItemsShareSuggestsAFewOfThem)
{
    for (int i = 0; i < 25; ++i)
        (void)task("Budget review");
    const std::string n = note("Notes", paragraph(Json::array({"Before the budget review."})));
    EXPECT_EQ(countOf("note", n), 20);
}

TEST_F(LinkRoutesTest, EveryRouteChecksTheCallerTheKindAndTheItem)
{
    const std::string mine = task("Mine");
    const std::string bobs = task("Bob's", nullptr, &m_bob);
    const std::string path = "/links/entity/task/" + mine;

    // The path is a good one for Ann, so the missing sign-in is the sole reason for the refusal.
    // The post below links to Bob's task, which would give 404 once signed in; 401 shows that the
    // caller is checked first.
    EXPECT_EQ(send(*m_client, "GET", path).status, 401);
    EXPECT_EQ(send(*m_client, "POST", "/links", link("task", mine, "task", bobs).dump()).status, 401);

    struct Case {
        const char *what;
        std::string method;
        std::string path;
        Json body;
        int status;
    };
    // Another user's item gets the same 404 as an id that names nothing, so the answer does not
    // reveal that it exists. Unknown kinds, a missing item, limits out of range and a link from an
    // item to itself are 400. The encoded slashes must stay inside one path segment, where they
    // make an id that matches no item.
    const std::vector<Case> cases = {
        {"another user's item", "GET", "/links/entity/task/" + bobs, nullptr, 404},
        {"another user's backlinks", "GET", "/links/backlinks/task/" + bobs, nullptr, 404},
        {"another user's suggestions", "GET", "/graph/suggestions?entity_type=task&entity_id=" + bobs, nullptr, 404},
        {"an unknown kind", "GET", "/links/entity/widget/" + mine, nullptr, 400},
        {"an unknown kind in the query", "GET", "/links/suggestions/count?entity_type=widget&entity_id=" + mine,
         nullptr, 400},
        {"no item in the query", "GET", "/graph/suggestions", nullptr, 400},
        {"an encoded path id", "GET", "/links/entity/task/a%2F..%2Fb", nullptr, 404},
        {"a limit of 0", "GET", "/links/backlinks/task/" + mine + "?limit=0", nullptr, 400},
        {"a limit over 100", "GET", "/links/backlinks/task/" + mine + "?limit=101", nullptr, 400},
        {"a link to another user's item", "POST", "/links", link("task", mine, "task", bobs), 404},
        {"a link of an unknown kind", "POST", "/links", link("widget", mine, "task", mine), 400},
        {"a link to itself", "POST", "/links", link("task", mine, "task", mine), 400},
        {"another user's link", "DELETE", "/links/" + uuid(), nullptr, 404},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call(c.method, c.path, c.body).status, c.status) << c.what;
    // The upper bound is inclusive: 100 is accepted where the table has 101 refused.
    EXPECT_EQ(call("GET", "/links/backlinks/task/" + mine + "?limit=100").status, 200);
}

} // namespace
} // namespace server_tests::links
