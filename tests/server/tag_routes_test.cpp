// Tags over HTTP: the record shape and its counts, create with its name rules, client ids and
// conflicts, an item's tags replaced whole, the association list's order, per-user isolation,
// Idempotency-Key replay and the change feed.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::tags {
namespace {

std::string uuid()
{
    // Without the braces the id can go straight into a path segment such as /tags/task/<id>, and
    // it compares equal to the text a reply carries.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Keys come out in the order items() walks them. The expected lists are not alphabetical, so
// comparing the result pins the order of the fields as well as which fields exist.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// Order is kept, so a comparison checks the listing order too. An item without a name adds an
// empty string instead of throwing, and the comparison then shows the gap.
std::vector<std::string> namesOf(const Json &list)
{
    std::vector<std::string> names;
    for (const Json &item : list)
        names.push_back(item.value("name", std::string()));
    return names;
}

// The full tag record in reply order. Create and update replies are both held to it, so a field
// added, dropped or moved in the record has to be changed here as well.
const std::vector<std::string> tagKeys = {"id",          "name",       "color",
                                          "sort_order",  "usage_count", "total_usage_count",
                                          "created_at",  "updated_at"};

// Helpers act as Ann unless given an account pointer, which is how the isolation tests speak for
// Bob. The tests count on starting without tags: several expect the first tag at sort_order 0 or
// read it as tags()[0].
class TagRoutesTest : public SignedInServerTest {
protected:
    TagRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr, httplib::Headers extra = {})
    {
        return callAs(as ? *as : m_ann, method, path, body, std::move(extra));
    }

    // A null colour is sent as an explicit "color": null, not left out. The status check is EXPECT
    // because gtest's ASSERT macros return without a value and so cannot stand in a function that
    // returns one.
    Json createTag(const std::string &name, const Json &color = nullptr, const Account *as = nullptr)
    {
        const Reply reply = call("POST", "/tags", Json{{"name", name}, {"color", color}}, as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body;
    }
    // Falls back to an empty id when the reply object has none. The 201 check in createTag has
    // already failed the test by then, so the later failures are only consequences of it.
    std::string tagId(const std::string &name, const Account *as = nullptr)
    {
        return createTag(name, nullptr, as).value("id", std::string());
    }
    // The id is chosen here and sent with the create, so it can be returned without reading the
    // reply.
    std::string createTask(const std::string &title, const Account *as = nullptr)
    {
        const std::string id = uuid();
        const Reply reply = call("POST", "/tasks", Json{{"id", id}, {"title", title}}, as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }
    // An empty vector becomes an empty JSON array, which is a valid request that clears the item's
    // tags; it is not the same as a body with no tag_ids, which gets 400.
    Reply setTags(const std::string &kind, const std::string &id, const std::vector<std::string> &tags,
                  const Account *as = nullptr, httplib::Headers extra = {})
    {
        return call("PUT", "/tags/" + kind + "/" + id, Json{{"tag_ids", tags}}, as, std::move(extra));
    }
    Json tags(const Account *as = nullptr) { return call("GET", "/tags", nullptr, as).body; }
    Json associations(const Account *as = nullptr)
    {
        return call("GET", "/tags/associations", nullptr, as).body["associations"];
    }
    Json tagNamed(const std::string &name, const Account *as = nullptr)
    {
        for (const Json &tag : tags(as))
            if (tag["name"] == name)
                return tag;
        return nullptr;
    }
    // Creates as Ann only. The id is set on a copy of the body, replacing one the caller may have
    // put there, and the path goes into the failure text because one helper serves several kinds.
    std::string createIn(const std::string &path, const Json &body)
    {
        const std::string id = uuid();
        Json withId = body;
        withId["id"] = id;
        const Reply reply = call("POST", path, withId);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return id;
    }
    // Builds the complete expected record. Comparisons are on whole JSON values, so an extra field
    // in an association fails them just as a wrong id does.
    static Json association(const std::string &kind, const std::string &entity, const std::string &tag)
    {
        return Json{{"entity_type", kind}, {"entity_id", entity}, {"tag_id", tag}};
    }
};

TEST_F(TagRoutesTest, EveryRouteNeedsAValidAccessToken)
{
    // The ids are random and match no tag, and the body sent is a bare {}. A 401 for these shows
    // that the token is checked before the lookup that would answer 404 and the body rules that
    // would answer 400.
    const std::pair<std::string, std::string> routes[] = {
        {"GET", "/tags"},
        {"POST", "/tags"},
        {"GET", "/tags/associations"},
        {"PUT", "/tags/task/" + uuid()},
        {"PUT", "/tags/" + uuid()},
        {"DELETE", "/tags/" + uuid()},
        {"POST", "/tags/" + uuid() + "/merge"},
        {"POST", "/tags/reorder"},
        {"GET", "/search/tag-contents/" + uuid()},
    };
    for (const auto &[method, path] : routes) {
        SCOPED_TRACE(method + " " + path);
        // Two ways to be signed out: no Authorization header at all, and a token that has three
        // dotted parts but means nothing. Both must give the same status and message.
        for (const httplib::Headers &headers : {httplib::Headers{}, bearer("x.y.z")}) {
            // Uses send directly because call goes through an account, which would sign the
            // request in.
            const Reply reply = send(*m_client, method, path, "{}", headers);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.body, message("Not authenticated"));
        }
    }
}

TEST_F(TagRoutesTest, CreateNormalisesTheNameAndListsTagsInTheirOrder)
{
    // Spaces and marks alternate at the front, so stripping one round of each is not enough: "  #
    // #Work  " has to lose space, mark, space, mark and the trailing spaces to become "Work".
    const Reply created = call("POST", "/tags", Json{{"name", "  # #Work  "}, {"color", "#AE5F4D"}});
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(keysOf(created.body), tagKeys);
    EXPECT_EQ(created.body["name"], "Work");
    EXPECT_EQ(created.body["color"], "#AE5F4D");
    EXPECT_EQ(created.body["sort_order"], 0);
    EXPECT_EQ(created.body["usage_count"], 0);
    EXPECT_EQ(created.body["total_usage_count"], 0);
    // The trailing Z marks the timestamp as UTC.
    EXPECT_EQ(created.body["created_at"].get<std::string>().back(), 'Z');
    EXPECT_EQ(QUuid::fromString(QString::fromStdString(created.body["id"].get<std::string>())).isNull(),
              false);

    const Json home = createTag("Home");
    EXPECT_EQ(home["color"], nullptr) << "no colour reads as null";
    const Json listed = tags();
    ASSERT_TRUE(listed.is_array()) << listed;
    EXPECT_EQ(namesOf(listed), (std::vector<std::string>{"Work", "Home"}));
    // Positions count from 0 and a new tag goes to the end: Work took 0, so Home gets 1.
    EXPECT_EQ(listed[1]["sort_order"], 1);
    // The list and the create reply must give an identical record, so a client can store the
    // create reply without fetching the list again.
    EXPECT_EQ(listed[0], created.body);

    // A name of exactly 100 characters after normalising is fine; 101 is not.
    EXPECT_EQ(call("POST", "/tags", Json{{"name", "#" + std::string(100, 'x') + " "}}).status, 201);
    EXPECT_EQ(call("POST", "/tags", Json{{"name", std::string(101, 'y')}}).status, 400);
}

TEST_F(TagRoutesTest, BadCreateBodiesAreRefusedAndWriteNothing)
{
    (void)createTag("Work");
    struct Case {
        const char *name;
        // Kept as raw text, not Json, so that a body that does not parse can be sent too.
        std::string body;
        int status;
    };
    // The name " # # " is refused because nothing is left after normalising. "#WORK" normalises to
    // "WORK", which is valid in itself but equals the stored "Work" when case is ignored, hence
    // 409 and not 400.
    const Case cases[] = {
        {"malformed JSON", "{\"name\": ", 400},
        {"not an object", "[1]", 400},
        {"no name", Json{{"color", nullptr}}.dump(), 400},
        {"name a number", Json{{"name", 5}}.dump(), 400},
        {"name only marks", Json{{"name", " # # "}}.dump(), 400},
        {"id not a UUID", Json{{"id", "tag-1"}, {"name", "A"}}.dump(), 400},
        {"colour by word", Json{{"name", "A"}, {"color", "red"}}.dump(), 400},
        {"colour without mark", Json{{"name", "A"}, {"color", "AE5F4D"}}.dump(), 400},
        {"colour a number", Json{{"name", "A"}, {"color", 255}}.dump(), 400},
        {"name of another tag in another case", Json{{"name", "#WORK"}}.dump(), 409},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*m_client, "POST", "/tags", c.body, m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
    }
    const Reply conflict = call("POST", "/tags", Json{{"name", "work"}});
    EXPECT_EQ(conflict.body, message("A tag with that name already exists."));
    // Checked once after the loop: if a refused body had still written a tag, its name would show
    // up beside Work.
    EXPECT_EQ(namesOf(tags()), std::vector<std::string>{"Work"});
}

TEST_F(TagRoutesTest, TheSameClientIdAgainAnswersTheStoredTagAndAddsNothing)
{
    const std::string id = uuid();
    const Reply first = call("POST", "/tags", Json{{"id", id}, {"name", "Errands"}});
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.body["id"], id);
    // A replay of a queued create under a new Idempotency-Key: the name is taken by itself.
    const Reply again = call("POST", "/tags", Json{{"id", id}, {"name", "Other"}});
    // 200 instead of 201 tells the client that nothing was created. The id decides before the name
    // does, so "Other" is neither stored nor applied to the existing tag.
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(tags().size(), 1u);

    // Ids are the caller's own: Bob may use the same one, and his tag names are his.
    const Reply bobs = call("POST", "/tags", Json{{"id", id}, {"name", "Errands"}}, &m_bob);
    EXPECT_EQ(bobs.status, 201) << bobs.body;
    EXPECT_EQ(tags(&m_bob).size(), 1u);
    EXPECT_EQ(tags().size(), 1u);
}

TEST_F(TagRoutesTest, SettingAnItemsTagsReplacesThemInOneTransaction)
{
    const std::string work = tagId("Work");
    const std::string home = tagId("Home");
    const std::string errands = tagId("Errands");
    const std::string first = createTask("First");
    const std::string second = createTask("Second");

    // home is given twice on purpose. The repeat is dropped and the first place kept, so {home,
    // work, home} is stored as home, work.
    ASSERT_EQ(setTags("task", first, {home, work, home}).status, 204);
    ASSERT_EQ(setTags("task", second, {errands}).status, 204);
    EXPECT_EQ(associations(),
              Json::array({association("task", first, home), association("task", first, work),
                           association("task", second, errands)}))
        << "repeats dropped, in the order given";

    // Set again, the first task's list comes after the second's: the order each list was set.
    ASSERT_EQ(setTags("task", first, {work}).status, 204);
    EXPECT_EQ(associations(), Json::array({association("task", second, errands),
                                           association("task", first, work)}));

    // An unknown tag refuses the whole list and leaves the item's tags as they were.
    const Reply unknown = setTags("task", first, {home, uuid()});
    EXPECT_EQ(unknown.status, 400) << unknown.body;
    EXPECT_TRUE(unknown.body["message"].is_string());
    EXPECT_EQ(associations()[1], association("task", first, work));
    EXPECT_EQ(associations().size(), 2u);

    // An empty list is accepted and takes the last tag off; the other task's link must survive it.
    ASSERT_EQ(setTags("task", first, {}).status, 204);
    EXPECT_EQ(associations(), Json::array({association("task", second, errands)}));
}

TEST_F(TagRoutesTest, BadAssignmentsAreRefused)
{
    const std::string work = tagId("Work");
    const std::string task = createTask("Mine");
    const std::string bobsTask = createTask("Bob's", &m_bob);
    const std::string bobsTag = tagId("Bob's tag", &m_bob);
    struct Case {
        const char *name;
        std::string path;
        std::string body;
        int status;
    };
    // A valid body for the cases that vary the path, so the refusal can only come from the kind or
    // the item.
    const Json mine = Json{{"tag_ids", {work}}};
    // The status tells which part was wrong. An unknown kind is 400, while a known kind whose item
    // is absent, foreign or not a UUID is 404. A bad tag in the body is 400, also when it belongs
    // to another user. "habit" is a known kind, so it gets 404 where "widget" gets 400.
    const Case cases[] = {
        {"an unknown kind", "/tags/widget/" + task, mine.dump(), 400},
        {"a kind in another case", "/tags/Task/" + task, mine.dump(), 400},
        {"another user's task", "/tags/task/" + bobsTask, mine.dump(), 404},
        {"a task that does not exist", "/tags/task/" + uuid(), mine.dump(), 404},
        {"an entity id that is no UUID", "/tags/task/not-an-id", mine.dump(), 404},
        {"a kind without items here", "/tags/habit/" + uuid(), mine.dump(), 404},
        {"malformed JSON", "/tags/task/" + task, "{\"tag_ids\": [", 400},
        {"no list", "/tags/task/" + task, Json::object().dump(), 400},
        {"a list of numbers", "/tags/task/" + task, Json{{"tag_ids", {1, 2}}}.dump(), 400},
        {"a tag id that is no UUID", "/tags/task/" + task, Json{{"tag_ids", {"work"}}}.dump(), 400},
        {"another user's tag", "/tags/task/" + task, Json{{"tag_ids", {bobsTag}}}.dump(), 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*m_client, "PUT", c.path, c.body, m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
    }
    // Both users are checked, since some cases name Bob's task or Bob's tag. The value must be an
    // empty array, not null or absent.
    EXPECT_EQ(associations(), Json::array());
    EXPECT_EQ(associations(&m_bob), Json::array());
}

TEST_F(TagRoutesTest, CountsFollowTheItemsThatCarryTheTag)
{
    const std::string work = tagId("Work");
    const std::string open = createTask("Open");
    const std::string done = createTask("Done");
    const std::string gone = createTask("Gone");
    // All three tasks carry the tag before two of them change state, so the counts must fall from
    // 3 as a result of completing and deleting, with no new assignment.
    for (const std::string &task : {open, done, gone})
        ASSERT_EQ(setTags("task", task, {work}).status, 204);
    ASSERT_EQ(call("POST", "/tasks/" + done + "/complete", Json::object()).status, 200);
    ASSERT_EQ(call("DELETE", "/tasks/" + gone).status, 204);

    // Of the three tasks, one is open, one completed and one deleted. usage_count takes the open
    // one, giving 1; total_usage_count adds the completed one, giving 2.
    const Json tag = tags()[0];
    EXPECT_EQ(tag["usage_count"], 1) << "open items only";
    EXPECT_EQ(tag["total_usage_count"], 2) << "a deleted item no longer counts";
    // Completing a task keeps its link, while deleting the task removes the link from the list.
    EXPECT_EQ(associations(), Json::array({association("task", open, work),
                                           association("task", done, work)}));
}

TEST_F(TagRoutesTest, ARepeatedIdempotencyKeyAnswersTheFirstReplyWithoutWritingAgain)
{
    const httplib::Headers createKey = {{"Idempotency-Key", "0123456789abcdef0123456789abcdef"}};
    const Reply first = call("POST", "/tags", Json{{"name", "Once"}}, nullptr, createKey);
    ASSERT_EQ(first.status, 201) << first.body;
    // Same body and same key. Under a new key this request would meet the stored "Once" and get
    // 409, so a 201 can only be the remembered reply.
    const Reply replay = call("POST", "/tags", Json{{"name", "Once"}}, nullptr, createKey);
    EXPECT_EQ(replay.status, 201) << "the first reply, not a conflict";
    EXPECT_EQ(replay.body, first.body);
    EXPECT_EQ(tags().size(), 1u);

    const std::string task = createTask("Task");
    const std::string tag = first.body["id"];
    const httplib::Headers setKey = {{"Idempotency-Key", "fedcba9876543210fedcba9876543210"}};
    EXPECT_EQ(setTags("task", task, {tag}, nullptr, setKey).status, 204);
    // The cursor is taken after the first write and before the replay. Taken any earlier, the feed
    // would show the first write and hide whether the second one wrote too.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    EXPECT_EQ(setTags("task", task, {tag}, nullptr, setKey).status, 204);
    // With nothing to report, changes is an empty object; no kind is listed with empty arrays.
    EXPECT_EQ(call("GET", "/sync/changes?since=" + cursor).body["changes"], Json::object())
        << "the replay wrote nothing";
}

TEST_F(TagRoutesTest, WritesShowInTheChangeFeedUnderTags)
{
    const std::string work = tagId("Work");
    const std::string home = tagId("Home");
    const Json before = call("GET", "/sync/changes?since=0").body;
    // The feed carries tag ids, not records, and here lists them in the order they were created.
    EXPECT_EQ(before["changes"]["tags"]["upserts"], Json::array({work, home}));

    const std::string task = createTask("Task");
    ASSERT_EQ(setTags("task", task, {work}).status, 204);
    // Moving the cursor past the first assignment leaves only the switch from work to home in the
    // next read.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    ASSERT_EQ(setTags("task", task, {home}).status, 204);
    const Json after = call("GET", "/sync/changes?since=" + cursor).body;
    // Both tags' counts changed: the one the item left and the one it took.
    const Json upserts = after["changes"]["tags"]["upserts"];
    // work goes from one item to none and home from none to one, so both records differ from what
    // a client holds. Only the number is checked, so either order passes.
    EXPECT_EQ(upserts.size(), 2u) << after;
    EXPECT_EQ(call("GET", "/sync/changes?since=0", nullptr, &m_bob).body["changes"], Json::object());
}

TEST_F(TagRoutesTest, UpdateRenamesAndRecoloursByTheCreateRules)
{
    const std::string work = createTag("Work", "#AE5F4D")["id"];
    (void)tagId("Home");
    struct Case {
        const char *name;
        Json body;
        int status;
        Json nameAfter;
        Json colorAfter;
    };
    // The cases run in order on one tag, and each starts from what the one before left, so moving
    // or removing a case changes what later ones must expect. An absent colour keeps the stored
    // one, while an explicit null clears it. After the clearing, the refused cases expect null:
    // "no name" brings a valid colour that must not be applied.
    const Case cases[] = {
        {"a new name keeps an absent colour", Json{{"name", " #Office "}}, 200, "Office", "#AE5F4D"},
        {"its own name in another case", Json{{"name", "OFFICE"}}, 200, "OFFICE", "#AE5F4D"},
        {"a new colour", Json{{"name", "Office"}, {"color", "#6B9DAE"}}, 200, "Office", "#6B9DAE"},
        {"null clears the colour", Json{{"name", "Office"}, {"color", nullptr}}, 200, "Office", nullptr},
        {"another tag's name", Json{{"name", "home"}}, 409, "Office", nullptr},
        {"no name", Json{{"color", "#6B9DAE"}}, 400, "Office", nullptr},
        {"only marks", Json{{"name", " # "}}, 400, "Office", nullptr},
        {"too long", Json{{"name", std::string(101, 'x')}}, 400, "Office", nullptr},
        {"a colour by word", Json{{"name", "Office"}, {"color", "red"}}, 400, "Office", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("PUT", "/tags/" + work, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.status == 200)
            EXPECT_EQ(keysOf(reply.body), tagKeys);
        else
            EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
        // The tag was created first and a rename does not change its position, so it stays at
        // index 0 through all the cases.
        const Json stored = tags()[0];
        EXPECT_EQ(stored["name"], c.nameAfter);
        EXPECT_EQ(stored["color"], c.colorAfter);
    }
    EXPECT_EQ(call("PUT", "/tags/" + work, Json{{"name", "home"}}).body,
              message("A tag with that name already exists."));
}

TEST_F(TagRoutesTest, AnotherUsersOrAnUnknownTagIsNotFound)
{
    const std::string bobs = tagId("Bob's", &m_bob);
    const std::string mine = tagId("Mine");
    // Three kinds of unusable id must look alike: another user's tag, a UUID that matches nothing
    // and text that is no UUID. The same 404 and message for each keeps a caller from learning
    // that Bob's tag exists.
    for (const std::string &id : {bobs, uuid(), std::string("not-a-uuid")}) {
        const std::pair<std::string, std::string> requests[] = {
            {"PUT", "/tags/" + id},
            {"DELETE", "/tags/" + id},
            {"POST", "/tags/" + id + "/merge"},
            {"GET", "/search/tag-contents/" + id},
        };
        for (const auto &[method, path] : requests) {
            SCOPED_TRACE(method + " " + path);
            // One body serves all the requests: it has a valid name for the rename and a valid
            // source for the merge, so the id in the path is the only reason to refuse.
            const Reply reply =
                call(method, path, Json{{"name", "Taken"}, {"source_tag_ids", {mine}}});
            EXPECT_EQ(reply.status, 404) << reply.body;
            EXPECT_EQ(reply.body, message("Tag not found"));
        }
    }
    EXPECT_EQ(namesOf(tags(&m_bob)), std::vector<std::string>{"Bob's"});
    EXPECT_EQ(namesOf(tags()), std::vector<std::string>{"Mine"}) << "the source stays";
    // Bob's tag is no source of Ann's either.
    const Reply merged = call("POST", "/tags/" + mine + "/merge", Json{{"source_tag_ids", {bobs}}});
    // A foreign tag is 404 as the target in the path but 400 as a source in the body, the same
    // split as when setting an item's tags.
    EXPECT_EQ(merged.status, 400) << merged.body;
    EXPECT_EQ(tags(&m_bob).size(), 1u);
}

TEST_F(TagRoutesTest, DeleteTakesTheTagOffEveryItem)
{
    const std::string work = tagId("Work");
    const std::string home = tagId("Home");
    const std::string task = createTask("Task");
    ASSERT_EQ(setTags("task", task, {work, home}).status, 204);
    // Taken after the setup so that the feed read below covers the delete alone.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];

    const Reply deleted = call("DELETE", "/tags/" + work);
    EXPECT_EQ(deleted.status, 204) << deleted.body;
    EXPECT_EQ(namesOf(tags()), std::vector<std::string>{"Home"});
    EXPECT_EQ(associations(), Json::array({association("task", task, home)}));
    // The tag appears by id under deletes, which is how another client learns to drop it.
    EXPECT_EQ(call("GET", "/sync/changes?since=" + cursor).body["changes"]["tags"]["deletes"],
              Json::array({work}));
    EXPECT_EQ(call("DELETE", "/tags/" + work).status, 404) << "deleted once";
}

TEST_F(TagRoutesTest, MergeMovesTheItemsOfTheSourcesWithoutDuplicates)
{
    const std::string a = tagId("a");
    const std::string b = tagId("b");
    const std::string c = tagId("c");
    const std::string first = createTask("First");
    const std::string second = createTask("Second");
    const std::string third = createTask("Third");
    // The three tasks cover the three outcomes: the first has both source and target, the second
    // only the source, the third neither.
    ASSERT_EQ(setTags("task", first, {a, c, b}).status, 204);
    ASSERT_EQ(setTags("task", second, {a}).status, 204);
    ASSERT_EQ(setTags("task", third, {c}).status, 204);

    // b among the sources is the target itself: ignored.
    const Reply merged = call("POST", "/tags/" + b + "/merge", Json{{"source_tag_ids", {a, b}}});
    ASSERT_EQ(merged.status, 200) << merged.body;
    EXPECT_EQ(keysOf(merged.body), (std::vector<std::string>{"tag", "links_moved", "tags_merged"}));
    EXPECT_EQ(merged.body["tag"]["id"], b);
    // The first and second tasks carry b after the merge; the third has only c.
    EXPECT_EQ(merged.body["tag"]["usage_count"], 2);
    // Of the two links to a, the second task's is turned into b and counted. The first task's is
    // dropped, since moving it would give that task b twice, and does not count as moved.
    EXPECT_EQ(merged.body["links_moved"], 1) << "the first task had b already";
    EXPECT_EQ(merged.body["tags_merged"], 1);
    EXPECT_EQ(namesOf(tags()), (std::vector<std::string>{"b", "c"}));
    // The first task's list keeps b once; the second's a became b.
    EXPECT_EQ(associations(),
              Json::array({association("task", first, c), association("task", first, b),
                           association("task", second, b), association("task", third, c)}));

    // Merged into itself, nothing changes.
    const Reply self = call("POST", "/tags/" + b + "/merge", Json{{"source_tag_ids", {b}}});
    EXPECT_EQ(self.status, 200) << self.body;
    // The request still succeeds: once the target is taken out of the sources nothing is left to
    // merge, which is not an error, unlike a body with no list.
    EXPECT_EQ(self.body["tags_merged"], 0);
    EXPECT_EQ(namesOf(tags()), (std::vector<std::string>{"b", "c"}));

    // An unknown source refuses the whole merge: c stays with its items.
    const Reply unknown = call("POST", "/tags/" + b + "/merge", Json{{"source_tag_ids", {c, uuid()}}});
    EXPECT_EQ(unknown.status, 400) << unknown.body;
    EXPECT_EQ(namesOf(tags()), (std::vector<std::string>{"b", "c"}));
    // The four links from the first merge: c and b on the first task, b on the second, c on the
    // third.
    EXPECT_EQ(associations().size(), 4u);
    EXPECT_EQ(call("POST", "/tags/" + b + "/merge", Json::object()).status, 400) << "no list";
}

TEST_F(TagRoutesTest, ReorderGivesEachNamedTagItsPosition)
{
    const std::string one = tagId("One");
    const std::string two = tagId("Two");
    const std::string three = tagId("Three");
    const std::string four = tagId("Four");
    struct Case {
        const char *name;
        std::vector<std::string> order;
        int status;
        std::vector<std::string> namesAfter;
    };
    // The cases build on each other. After the first, the order is Two, Three, One, Four; naming
    // only Four puts it at 0 and moves the others to 1, 2 and 3 as they stood. Bob's tag is
    // created while this array is built, before the first request runs.
    const Case cases[] = {
        {"all of them", {two, three, one, four}, 204, {"Two", "Three", "One", "Four"}},
        {"the unnamed follow in their order", {four}, 204, {"Four", "Two", "Three", "One"}},
        {"an unknown id changes nothing", {one, uuid()}, 400, {"Four", "Two", "Three", "One"}},
        {"another user's id", {tagId("Bob's", &m_bob)}, 400, {"Four", "Two", "Three", "One"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("POST", "/tags/reorder", Json{{"tag_ids", c.order}});
        EXPECT_EQ(reply.status, c.status) << reply.body;
        const Json listed = tags();
        EXPECT_EQ(namesOf(listed), c.namesAfter);
        // Positions are rewritten without gaps from 0, so after a partial reorder the unnamed tags
        // must have new numbers too, not only the right place in the list.
        for (std::size_t i = 0; i < listed.size(); ++i)
            EXPECT_EQ(listed[i]["sort_order"], static_cast<int>(i));
    }
}

TEST_F(TagRoutesTest, TagContentsListTheOpenItemsByKindAndCountEveryCarrier)
{
    const std::string work = tagId("Work");
    const std::string area = createIn("/areas", Json{{"name", "Home"}, {"color", nullptr}, {"icon", nullptr}});
    // The project sits in the area, and a task and a note are placed below, so that the reply has
    // names to show as subtitles.
    const std::string project = createIn("/projects", Json{{"name", "Garden"}, {"color", nullptr},
                                                           {"area_id", area}, {"parent_project_id", nullptr}});
    const std::string open = createIn("/tasks", Json{{"title", "Dig"}, {"project_id", project}});
    const std::string done = createTask("Done");
    const std::string loose = createTask("Loose");
    const std::string note = createIn("/notes", Json{{"title", "Plan"}, {"area_id", area}});
    for (const auto &[kind, id] : std::vector<std::pair<std::string, std::string>>{
             {"task", open}, {"task", done}, {"task", loose}, {"note", note}, {"project", project}, {"area", area}})
        ASSERT_EQ(setTags(kind, id, {work}).status, 204) << kind;
    // Completed after tagging, so this task keeps the tag but is no longer open.
    ASSERT_EQ(call("POST", "/tasks/" + done + "/complete", Json::object()).status, 200);

    const Reply reply = call("GET", "/search/tag-contents/" + work);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(keysOf(reply.body),
              (std::vector<std::string>{"tag_id", "tag_name", "tasks", "notes", "people", "organizations",
                                        "projects", "goals", "areas", "habits", "totals"}));
    EXPECT_EQ(reply.body["tag_name"], "Work");
    // The subtitle is where the item belongs: the project's name for Dig, the area's name for the
    // note, null for a task without a project. The project itself gets null although it lies in an
    // area.
    auto item = [](const std::string &id, const std::string &name, const Json &subtitle) {
        return Json{{"id", id}, {"name", name}, {"subtitle", subtitle}};
    };
    EXPECT_EQ(reply.body["tasks"], Json::array({item(open, "Dig", "Garden"), item(loose, "Loose", nullptr)}))
        << "a completed task is left out";
    EXPECT_EQ(reply.body["notes"], Json::array({item(note, "Plan", "Home")}));
    EXPECT_EQ(reply.body["projects"], Json::array({item(project, "Garden", nullptr)}));
    EXPECT_EQ(reply.body["areas"], Json::array({item(area, "Home", nullptr)}));
    // A kind with no items is still present as an empty array, so a client can read each list
    // without testing for it.
    EXPECT_EQ(reply.body["people"], Json::array());
    // Dig, Loose and Done make 3 while the tasks list shows 2, so totals cannot be worked out from
    // the lengths of the lists. Its keys are the singular kinds, unlike the plural list names.
    EXPECT_EQ(reply.body["totals"]["task"], 3) << "the completed task counts";
    EXPECT_EQ(reply.body["totals"]["note"], 1);
    EXPECT_EQ(reply.body["totals"]["habit"], 0);
}

} // namespace
} // namespace server_tests::tags
