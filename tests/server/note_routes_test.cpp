// The note routes over HTTP: the record shape, client and server ids, paging with has_more, the
// archived filter, one note's reads and writes with their versions, conflicts and soft deletes,
// the reorder, the days' notes and the scratch pad, refusals, per-user isolation, the change
// feed, and what an area or project delete leaves of the notes filed under it.
#include "tests/server/account_client.h"

#include "server/notes/note_versions.h"
#include "server/store/database.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace server_tests::notes {
namespace {

std::string uuid()
{
    // This is the same lower-case form without braces that the server is expected to give the ids
    // it makes itself.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The keys come in the order in which the object holds them, and the result is compared as a
// vector. A check against noteKeys therefore fails on a missing key, an extra key and a changed
// order alike.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

std::vector<std::string> idsOf(const Json &list)
{
    std::vector<std::string> ids;
    // An item without an id gives an empty string, so it shows up as a difference in the
    // comparison and does not throw.
    for (const Json &item : list)
        ids.push_back(item.value("id", std::string()));
    return ids;
}

// The full record of a note. The routes that answer a note are held to this one list, so a key
// added to the record has to be added here, at its place.
const std::vector<std::string> noteKeys = {
    "id",         "title",         "content",        "content_delta",   "area_id",
    "project_id", "is_pinned",     "sort_order",     "created_at",      "updated_at",
    "archived_at", "is_daily_note", "daily_note_date", "is_scratch_pad", "version",
    "google_event_id"};

// The helpers send as Ann unless an account is passed. Some states cannot be reached through the
// routes, such as a chosen sort order or a write from another source; for those the fixture writes
// to the server's database file directly.
class NoteRoutesTest : public SignedInServerTest {
protected:
    NoteRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }

    // CreateNoteRequest's body as the client writes it, with `changes` over it.
    static Json noteBody(const std::string &title, Json changes = Json::object())
    {
        Json body{{"id", uuid()},         {"title", title},       {"content", nullptr},
                  {"content_delta", nullptr}, {"area_id", nullptr}, {"project_id", nullptr},
                  {"is_pinned", false},   {"google_event_id", nullptr}};
        // The update replaces keys and adds new ones, so a caller can set its own id:
        // noteBody("Other", {{"id", x}}) keeps x and drops the fresh one.
        body.update(changes);
        return body;
    }

    std::string createNote(const std::string &title, Json changes = Json::object(),
                           const Account *as = nullptr)
    {
        const Json body = noteBody(title, std::move(changes));
        const Reply reply = call("POST", "/notes", body, as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        // This is the id that was sent, not one read from the reply. It holds because the server
        // keeps a client's id.
        return body["id"];
    }

    std::string createArea(const std::string &name, const Account *as = nullptr)
    {
        const std::string id = uuid();
        EXPECT_EQ(call("POST", "/areas", Json{{"id", id}, {"name", name}}, as).status, 201);
        return id;
    }

    // With a parent id the project becomes a sub-project, which the delete test needs.
    std::string createProject(const std::string &name, const Json &areaId = nullptr,
                              const Json &parentId = nullptr)
    {
        const std::string id = uuid();
        EXPECT_EQ(call("POST", "/projects",
                       Json{{"id", id}, {"name", name}, {"area_id", areaId},
                            {"parent_project_id", parentId}})
                      .status,
                  201);
        return id;
    }

    // The whole page is returned with has_more, so callers pick out "notes" themselves.
    Json notes(const std::string &query = "", const Account *as = nullptr)
    {
        const Reply reply = call("GET", "/notes" + query, nullptr, as);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }

    // The note is looked up through the list route, not the route of a single note, so tests can
    // compare the two. With the default query an archived note is not found, and the result is
    // then null.
    Json note(const std::string &id, const std::string &query = "?limit=10000")
    {
        const Json list = notes(query)["notes"];
        for (const Json &n : list)
            if (n["id"] == id)
                return n;
        return nullptr;
    }

    void archive(const std::string &id)
    {
        // ASSERT leaves this helper only; the calling test goes on after a failure here.
        ASSERT_EQ(call("POST", "/notes/" + id + "/archive").status, 200);
    }

    // The whole reply is returned, so that a test can also check for the 404 of a note that is
    // gone.
    Reply get(const std::string &id, const Account *as = nullptr)
    {
        return call("GET", "/notes/" + id, nullptr, as);
    }

    // A block document of one paragraph per line, as the client stores it.
    static std::string document(const std::vector<std::string> &lines)
    {
        // A line becomes a paragraph with one insert and no newline of its own. The server joins
        // the blocks when it derives the text: document({"Agreed", "Ship"}) gives "Agreed\nShip".
        Json children = Json::array();
        for (const std::string &line : lines)
            children.push_back(Json{{"type", "paragraph"},
                                    {"data", Json{{"delta", Json::array({Json{{"insert", line}}})}}}});
        return Json{{"document", Json{{"type", "page"}, {"children", children}}}}.dump();
    }

    std::size_t versionCount(const std::string &id)
    {
        // This counts the history's entries, not the writes: writes that were folded together
        // count once, so the number can be lower than the note's version.
        return call("GET", "/notes/" + id + "/versions").body["versions"].size();
    }

    Json feedSince(const std::string &cursor)
    {
        // When no note has changed since the cursor, the feed has no "notes" entry and the result
        // is null. The conflict test relies on this.
        return call("GET", "/sync/changes?since=" + cursor).body["changes"]["notes"];
    }

    // Reading the feed from 0 gives a cursor behind all that has happened so far. Taken just
    // before a step, it leaves just that step's changes for feedSince.
    std::string cursorNow() { return call("GET", "/sync/changes?since=0").body["next_cursor"]; }

    // No route sets a sort order but the reorder itself: the store does.
    void setSortOrderInStore(const std::string &id, std::int64_t order)
    {
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        database.transaction([&] {
            // The same id may belong to notes of two users, so the user id is part of the
            // condition. Neither the version nor the feed is touched by this write.
            server::Statement update(database,
                                     "UPDATE notes SET sort_order = ? WHERE user_id = ? AND id = ?");
            update.bind(1, order).bind(2, m_ann.id).bind(3, id).run();
        });
    }

    // A day's note made by its route, then given text.
    std::string dailyNote(const std::string &day, const std::string &text = {})
    {
        // The GET itself makes the day's note if there is none, so no create comes before it.
        const Reply made = call("GET", "/notes/daily/" + day);
        EXPECT_EQ(made.status, 200) << made.body;
        const std::string id = made.body["id"];
        // Without a text the note stays as the route made it. A single space is not empty and is
        // written, which gives a note with nothing but a blank in it.
        if (!text.empty())
            EXPECT_EQ(call("PUT", "/notes/" + id, Json{{"content_delta", document({text})}}).status, 200);
        return id;
    }

    // A write of another source than the routes': the store writes it and its version.
    void editInStore(const std::string &id, const std::string &title, const std::string &delta)
    {
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        // The edit and its history entry belong in one transaction, as a note whose version went
        // up without an entry would have a gap in its history.
        database.transaction([&] {
            server::Statement update(database, "UPDATE notes SET title = ?, content_delta = ?, "
                                               "content = NULL, version = version + 1 "
                                               "WHERE user_id = ? AND id = ?");
            update.bind(1, title).bind(2, delta).bind(3, m_ann.id).bind(4, id).run();
            // This has to follow the update: the call is given no title or text, so it can only
            // take them from the stored row. mergeRecent allows the entry to be folded into a
            // recent one of the same source, here "ai".
            server::recordNoteVersion(database, m_ann.id, id, "ai", QDateTime::currentMSecsSinceEpoch(),
                                      server::VersionSave::mergeRecent);
        });
    }
};

TEST_F(NoteRoutesTest, BothRoutesNeedAValidAccessToken)
{
    for (const std::string method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        // No header at all and a token that is not a valid one must get the same answer, so the
        // reply does not say what was wrong with the token.
        for (const httplib::Headers &headers : {httplib::Headers{}, bearer("x.y.z")}) {
            const Reply reply = send(*m_client, method, "/notes", "{}", headers);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.body, message("Not authenticated"));
        }
    }
}

TEST_F(NoteRoutesTest, CreateWritesEveryKeyKeepsTheClientIdAndAnswersARepeatUnchanged)
{
    // The area and the project are made first, because a note that names an unknown one is refused
    // with 422.
    const std::string area = createArea("Work");
    const std::string project = createProject("Plan", area);
    // This delta is a bare list of inserts and not a block document, so no text can be derived
    // from it and the content sent with it has to be kept.
    const Json body = noteBody("Minutes", Json{{"content", "Agreed"},
                                               {"content_delta", R"([{"insert":"Agreed\n"}])"},
                                               {"area_id", area},
                                               {"project_id", project},
                                               {"is_pinned", true},
                                               {"google_event_id", "evt-1"}});
    const Reply created = call("POST", "/notes", body);
    ASSERT_EQ(created.status, 201) << created.body;
    const Json &n = created.body;
    EXPECT_EQ(keysOf(n), noteKeys);
    EXPECT_EQ(n["id"], body["id"]);
    EXPECT_EQ(n["title"], "Minutes");
    EXPECT_EQ(n["content"], "Agreed");
    EXPECT_EQ(n["content_delta"], body["content_delta"]);
    EXPECT_EQ(n["area_id"], area);
    EXPECT_EQ(n["project_id"], project);
    EXPECT_EQ(n["is_pinned"], true);
    EXPECT_EQ(n["sort_order"], 0);
    // A fresh note has one time for both fields; the trailing Z checked next marks it as UTC.
    EXPECT_EQ(n["created_at"], n["updated_at"]);
    EXPECT_TRUE(n["created_at"].get<std::string>().ends_with("Z")) << n["created_at"];
    EXPECT_EQ(n["archived_at"], nullptr);
    EXPECT_EQ(n["is_daily_note"], false);
    EXPECT_EQ(n["daily_note_date"], nullptr);
    EXPECT_EQ(n["is_scratch_pad"], false);
    EXPECT_EQ(n["version"], 1);
    EXPECT_EQ(n["google_event_id"], "evt-1");

    // A replayed create (a new Idempotency-Key, the same id) changes nothing.
    const Reply again = call("POST", "/notes", noteBody("Other", Json{{"id", body["id"]}}));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, created.body);
    EXPECT_EQ(notes("?limit=10")["notes"].size(), 1u);

    // Without an id the server makes a lower-case one; a missing title is the empty text.
    const Reply chosen = call("POST", "/notes", Json{{"id", nullptr}});
    ASSERT_EQ(chosen.status, 201) << chosen.body;
    // The pattern has no upper-case letters on purpose. A static object is compiled once.
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    EXPECT_TRUE(form.match(QString::fromStdString(chosen.body["id"].get<std::string>())).hasMatch())
        << chosen.body["id"];
    EXPECT_EQ(chosen.body["title"], "");
    EXPECT_EQ(chosen.body["is_pinned"], false);
}

TEST_F(NoteRoutesTest, BadCreateBodiesAreRefusedAndWriteNothing)
{
    // Bob's area and project really exist, so the 422 for Ann is about whose they are, not about
    // ids that name nothing.
    const std::string bobsArea = createArea("Bob's", &m_bob);
    const std::string bobsProject = uuid();
    ASSERT_EQ(call("POST", "/projects", Json{{"id", bobsProject}, {"name", "Bob's"}}, &m_bob).status,
              201);
    struct Case {
        const char *name;
        std::string body;
        int status;
    };
    // The change is laid over a valid body, so the key named in the case is the sole reason for
    // the refusal.
    const auto with = [](Json changes) { return noteBody("N", std::move(changes)).dump(); };
    // A value of the wrong type or form is 400. A well-formed id that names nothing the caller
    // owns is 422, the same for an unknown id as for another user's.
    const Case cases[] = {
        {"malformed JSON", "{\"id\": ", 400},
        {"not an object", "[1]", 400},
        {"id not a UUID", with({{"id", "note-1"}}), 400},
        {"id a number", with({{"id", 7}}), 400},
        {"title a number", with({{"title", 5}}), 400},
        {"content an object", with({{"content", Json::object()}}), 400},
        {"content_delta a list", with({{"content_delta", Json::array()}}), 400},
        {"is_pinned a text", with({{"is_pinned", "yes"}}), 400},
        {"area_id not a UUID", with({{"area_id", "home"}}), 400},
        {"project_id a number", with({{"project_id", 3}}), 400},
        {"google_event_id a number", with({{"google_event_id", 9}}), 400},
        {"unknown area", with({{"area_id", uuid()}}), 422},
        {"unknown project", with({{"project_id", uuid()}}), 422},
        {"another user's area", with({{"area_id", bobsArea}}), 422},
        {"another user's project", with({{"project_id", bobsProject}}), 422},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The body goes out as raw text, since malformed JSON could not be held in a Json value.
        const Reply reply = send(*m_client, "POST", "/notes", c.body, m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
    }
    EXPECT_EQ(notes("?limit=100")["notes"], Json::array());
    // No refused create may leave a trace in the feed either: the "notes" entry is missing
    // altogether, not just empty.
    EXPECT_EQ(call("GET", "/sync/changes?since=0").body["changes"].count("notes"), 0u);
}

TEST_F(NoteRoutesTest, TheListComesInPagesThatSayWhetherMoreFollow)
{
    std::vector<std::string> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(createNote("Note " + std::to_string(i)));
    struct Case {
        const char *query;
        std::size_t count;
        bool hasMore;
    };
    // With five notes, limit 2 at offset 4 gives one note and no more. Limit 5 fills its page
    // exactly and must still say false, so has_more cannot be worked out from a full page. Offset
    // 5 lies past the end and gives an empty page, not an error.
    const Case cases[] = {
        {"?limit=2&offset=0", 2, true},   {"?limit=2&offset=2", 2, true},
        {"?limit=2&offset=4", 1, false},  {"?limit=5", 5, false},
        {"?limit=10000&offset=5", 0, false}, {"", 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const Json page = notes(c.query);
        EXPECT_EQ(keysOf(page), (std::vector<std::string>{"notes", "has_more"}));
        EXPECT_EQ(page["notes"].size(), c.count);
        EXPECT_EQ(page["has_more"], c.hasMore);
    }
    // The pages together hold every note once, in the one order.
    std::vector<std::string> paged;
    // The three pages laid end to end must equal the full list, which fails if the order changes
    // between requests or a note falls between two pages.
    for (const char *query : {"?limit=2&offset=0", "?limit=2&offset=2", "?limit=2&offset=4"})
        for (const std::string &id : idsOf(notes(query)["notes"]))
            paged.push_back(id);
    EXPECT_EQ(paged, idsOf(notes("?limit=10000")["notes"]));
    // The list's order need not be the order of creation, so both sides are sorted before they are
    // compared. Equal vectors then mean that no note is missing and none came twice.
    std::vector<std::string> sorted = paged;
    std::sort(sorted.begin(), sorted.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(sorted, made);

    // A limit has to be at least 1 and an offset at least 0, both whole numbers. For archived
    // neither "yes" nor "1" will do; the tests use true and false.
    for (const char *bad : {"?limit=0", "?limit=-1", "?limit=x", "?offset=-2", "?offset=1.5",
                            "?archived=yes", "?archived=1"}) {
        SCOPED_TRACE(bad);
        const Reply reply = call("GET", std::string("/notes") + bad);
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string());
    }
}

// Leaving the parameter out means the same as archived=false. With archived=true the active notes
// are left out, so the two lists do not overlap.
TEST_F(NoteRoutesTest, ArchivedNotesAreListedOnlyWhenAskedFor)
{
    const std::string kept = createNote("Kept");
    const std::string archived = createNote("Old");
    archive(archived);
    EXPECT_EQ(idsOf(notes()["notes"]), (std::vector<std::string>{kept}));
    EXPECT_EQ(idsOf(notes("?archived=false")["notes"]), (std::vector<std::string>{kept}));
    const Json only = notes("?archived=true&limit=10000");
    EXPECT_EQ(idsOf(only["notes"]), (std::vector<std::string>{archived}));
    EXPECT_TRUE(only["notes"][0]["archived_at"].is_string());
    EXPECT_EQ(only["has_more"], false);
}

// Ids are made by clients, so two users can arrive at the same one. It must name a separate note
// for each of them, and the second create must be a real one with 201.
TEST_F(NoteRoutesTest, AnotherUsersNotesAreInvisibleAndTheirIdsStaySeparate)
{
    const std::string id = uuid();
    ASSERT_EQ(call("POST", "/notes", noteBody("Ann's", Json{{"id", id}})).status, 201);
    // The same client-made id is Bob's own note, not a replay of Ann's.
    const Reply bobs = call("POST", "/notes", noteBody("Bob's", Json{{"id", id}}), &m_bob);
    ASSERT_EQ(bobs.status, 201) << bobs.body;
    EXPECT_EQ(bobs.body["title"], "Bob's");
    (void)createNote("Bob's second", Json::object(), &m_bob);

    const Json annsList = notes("?limit=100");
    ASSERT_EQ(annsList["notes"].size(), 1u);
    EXPECT_EQ(annsList["notes"][0]["title"], "Ann's");
    EXPECT_EQ(notes("?limit=100", &m_bob)["notes"].size(), 2u);
    // Bob's feed holds his two notes and nothing of Ann's, although one of the ids is also hers.
    EXPECT_EQ(call("GET", "/sync/changes?since=0", nullptr, &m_bob).body["changes"]["notes"]["upserts"]
                  .size(),
              2u);
}

TEST_F(NoteRoutesTest, CreatesShowInTheChangeFeed)
{
    const std::string a = createNote("A");
    const std::string b = createNote("B");
    const Json feed = call("GET", "/sync/changes?since=0").body;
    // The upserts come in the order of the creates, and the empty list of deletes is present, not
    // left out.
    EXPECT_EQ(feed["changes"]["notes"]["upserts"], Json::array({a, b}));
    EXPECT_EQ(feed["changes"]["notes"]["deletes"], Json::array());
}

// The notes stay, without the area or project; their versions stay too, so that the client's
// next change of one does not meet a conflict it did not make.
TEST_F(NoteRoutesTest, AreaAndProjectDeletesDetachTheCallersNotesOnly)
{
    const std::string area = createArea("Work");
    const std::string other = createArea("Home");
    const std::string plan = createProject("Plan", area);
    const std::string sub = createProject("Sub", nullptr, plan);
    const std::string inArea = createNote("In area", Json{{"area_id", area}});
    // This note loses its places one at a time: the area's delete must clear the area and keep the
    // project, and the project's delete then clears the rest.
    const std::string inBoth = createNote("In both", Json{{"area_id", area}, {"project_id", plan}});
    // This note names the sub-project alone, so it is reached only if the delete of the plan goes
    // down to its sub-projects.
    const std::string inSub = createNote("In sub", Json{{"project_id", sub}});
    const std::string elsewhere = createNote("Elsewhere", Json{{"area_id", other}});
    // Bob cannot file under Ann's ids, so his note only shares the words.
    const std::string bobs = createNote("Bob's", Json::object(), &m_bob);
    // Taken after all the creates, so the feed read at the end holds just the notes that the two
    // deletes changed.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];

    ASSERT_EQ(call("DELETE", "/areas/" + area).status, 204);
    EXPECT_EQ(note(inArea)["area_id"], nullptr);
    EXPECT_EQ(note(inBoth)["area_id"], nullptr);
    EXPECT_EQ(note(inBoth)["project_id"], plan);
    EXPECT_EQ(note(elsewhere)["area_id"], other);

    ASSERT_EQ(call("DELETE", "/projects/" + plan).status, 204);
    EXPECT_EQ(note(inBoth)["project_id"], nullptr);
    EXPECT_EQ(note(inSub)["project_id"], nullptr) << "a sub-project goes with its project";
    // Version 1 for all four shows that being detached does not count as an edit: a client that
    // last saw version 1 can still save with expected_version 1.
    for (const std::string &id : {inArea, inBoth, inSub, elsewhere})
        EXPECT_EQ(note(id)["version"], 1) << id;
    EXPECT_EQ(notes("?limit=100", &m_bob)["notes"][0]["id"], bobs);

    const Json feed = call("GET", "/sync/changes?since=" + cursor).body;
    std::vector<std::string> changed =
        feed["changes"]["notes"]["upserts"].get<std::vector<std::string>>();
    // The feed's order does not matter here, so both lists are sorted. The note in both places
    // changed twice and must still be listed once, and the one filed elsewhere must not appear.
    std::sort(changed.begin(), changed.end());
    std::vector<std::string> expected{inArea, inBoth, inSub};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(changed, expected);
}

TEST_F(NoteRoutesTest, WritesBecomeVersionsThatCanBeShownAndRestored)
{
    const std::string first = R"({"document":{"type":"page","children":[]}})";
    // Content is sent along with a document that has no text of its own. The restore further down
    // has to bring back "one" as it was sent.
    const std::string id = createNote("Plan", Json{{"content", "one"}, {"content_delta", first}});
    const std::string path = "/notes/" + id;
    editInStore(id, "Plan B", R"([{"insert":"two\n"}])");

    const Reply reply = call("GET", path + "/versions");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body["has_more"], false);
    const Json list = reply.body["versions"];
    ASSERT_EQ(list.size(), 2u) << reply.body;
    // An entry of the list leaves the document out; the route of a single version adds
    // content_delta.
    EXPECT_EQ(keysOf(list[0]),
              (std::vector<std::string>{"id", "version", "title", "change_source", "created_at"}));
    // The newest version comes first, so the create, made by "user", is the last entry.
    EXPECT_EQ(list[0]["version"], 2);
    EXPECT_EQ(list[0]["title"], "Plan B");
    EXPECT_EQ(list[0]["change_source"], "ai");
    EXPECT_EQ(list[1]["version"], 1);
    EXPECT_EQ(list[1]["change_source"], "user");

    const std::string oldest = list[1]["id"];
    const Reply detail = call("GET", path + "/versions/" + oldest);
    ASSERT_EQ(detail.status, 200) << detail.body;
    EXPECT_EQ(keysOf(detail.body), (std::vector<std::string>{"id", "version", "title", "content_delta",
                                                             "change_source", "created_at"}));
    EXPECT_EQ(detail.body["title"], "Plan");
    EXPECT_EQ(detail.body["content_delta"], first);

    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    const Reply restored = call("POST", path + "/versions/" + oldest + "/restore");
    ASSERT_EQ(restored.status, 200) << restored.body;
    EXPECT_EQ(keysOf(restored.body), noteKeys);
    EXPECT_EQ(restored.body["title"], "Plan");
    EXPECT_EQ(restored.body["content"], "one");
    EXPECT_EQ(restored.body["content_delta"], first);
    // A restore goes forwards. The note was at 2, so the old content comes back as version 3 and
    // not as version 1 again.
    EXPECT_EQ(restored.body["version"], 3);
    EXPECT_EQ(note(id), restored.body);
    // The restore is a write like any other: a version of its own, and a change in the feed.
    const Json after = call("GET", path + "/versions").body["versions"];
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0]["version"], 3);
    EXPECT_EQ(after[1]["title"], "Plan B") << "the replaced content stays in the history";
    const Json feed = call("GET", "/sync/changes?since=" + cursor).body;
    EXPECT_EQ(feed["changes"]["notes"]["upserts"], Json::array({id}));
}

// Autosave writes every few seconds: one source's writes close together are one version, while
// another source's write and a restore each keep a version of their own.
TEST_F(NoteRoutesTest, WritesCloseTogetherFoldIntoOneVersionOfTheirSource)
{
    const std::string id = createNote("Plan");
    const std::string path = "/notes/" + id + "/versions";
    editInStore(id, "Plan B", R"([{"insert":"b\n"}])");
    // Kept before the second edit, so that the id can be compared after the fold.
    const Json firstAi = call("GET", path).body["versions"][0];
    editInStore(id, "Plan C", R"([{"insert":"c\n"}])");

    const Json list = call("GET", path).body["versions"];
    // Three writes give two entries: the create is of the source "user", and the two "ai" writes
    // after it share one. That entry moves up to the last write's version 3, title and text, while
    // its id stays the same.
    ASSERT_EQ(list.size(), 2u) << list;
    EXPECT_EQ(list[0]["id"], firstAi["id"]) << "the folded version keeps its id";
    EXPECT_EQ(list[0]["version"], 3);
    EXPECT_EQ(list[0]["title"], "Plan C");
    EXPECT_EQ(list[0]["change_source"], "ai");
    EXPECT_EQ(list[1]["title"], "Plan");
    EXPECT_EQ(list[1]["change_source"], "user");
    const Json detail = call("GET", path + "/" + list[0]["id"].get<std::string>()).body;
    EXPECT_EQ(detail["content_delta"], R"([{"insert":"c\n"}])");

    // A restore right after keeps the content it replaced one version below.
    ASSERT_EQ(call("POST", path + "/" + list[1]["id"].get<std::string>() + "/restore").status, 200);
    const Json after = call("GET", path).body["versions"];
    ASSERT_EQ(after.size(), 3u) << after;
    EXPECT_EQ(after[0]["title"], "Plan");
    EXPECT_EQ(after[1]["title"], "Plan C");
    EXPECT_EQ(after[2]["title"], "Plan");
}

TEST_F(NoteRoutesTest, VersionsOfAnUnknownOrAnotherUsersNoteAreNotFound)
{
    const std::string id = createNote("Mine");
    const std::string version = call("GET", "/notes/" + id + "/versions").body["versions"][0]["id"];
    const std::string path = "/notes/" + id + "/versions";
    struct Case {
        const char *method;
        std::string path;
        const Account *as;
    };
    // A null account stands for Ann. Her own requests use ids that do not exist or are no UUIDs,
    // and both are 404 in a path. Bob's requests use ids that do exist, so they are refused for
    // the owner alone.
    const Case cases[] = {
        {"GET", "/notes/" + uuid() + "/versions", nullptr},
        {"GET", "/notes/nope/versions", nullptr},
        {"GET", path + "/" + uuid(), nullptr},
        {"GET", path + "/nope", nullptr},
        {"POST", path + "/" + uuid() + "/restore", nullptr},
        {"GET", path, &m_bob},
        {"GET", path + "/" + version, &m_bob},
        {"POST", path + "/" + version + "/restore", &m_bob},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const Reply reply = call(c.method, c.path, nullptr, c.as);
        EXPECT_EQ(reply.status, 404) << reply.body;
    }
    // The refused restores wrote nothing: the note is still at the version it was made with.
    EXPECT_EQ(note(id)["version"], 1);
}

TEST_F(NoteRoutesTest, AnUpdateChangesOnlyTheKeysItSendsAndDerivesTheContent)
{
    const std::string area = createArea("Work");
    const std::string project = createProject("Plan", area);
    const std::string id = createNote("Minutes", Json{{"content", "old"}});
    const std::string path = "/notes/" + id;
    const Json before = get(id).body;
    EXPECT_EQ(before, note(id));
    const std::string cursor = cursorNow();

    // The expected version matches the stored 1, so the write goes in and the note moves to 2.
    const Reply moved = call("PUT", path, Json{{"area_id", area}, {"project_id", project},
                                               {"expected_version", 1}});
    ASSERT_EQ(moved.status, 200) << moved.body;
    EXPECT_EQ(keysOf(moved.body), noteKeys);
    EXPECT_EQ(moved.body["area_id"], area);
    EXPECT_EQ(moved.body["project_id"], project);
    EXPECT_EQ(moved.body["title"], "Minutes");
    EXPECT_EQ(moved.body["content"], "old") << "a write without a delta keeps the text";
    EXPECT_EQ(moved.body["version"], 2);
    EXPECT_EQ(moved.body["created_at"], before["created_at"]);

    const std::string delta = document({"Agreed", "Ship"});
    // A write without an expected_version is not checked for conflicts. The area is not sent and
    // stays; the project is sent as null and is cleared. So a missing key and a null mean
    // different things.
    const Reply written = call("PUT", path, Json{{"title", "Notes"}, {"content_delta", delta},
                                                 {"project_id", nullptr}, {"is_daily_note", false}});
    ASSERT_EQ(written.status, 200) << written.body;
    EXPECT_EQ(written.body["title"], "Notes");
    EXPECT_EQ(written.body["content_delta"], delta);
    // No content was sent. The server replaces the old text with the one it reads from the new
    // document.
    EXPECT_EQ(written.body["content"], "Agreed\nShip");
    EXPECT_EQ(written.body["project_id"], nullptr) << "null clears";
    EXPECT_EQ(written.body["area_id"], area);
    EXPECT_EQ(written.body["version"], 3);
    EXPECT_EQ(get(id).body, written.body);

    // The Inbox of a bulk move comes as the empty text: it names no place either.
    const Reply inbox = call("PUT", path, Json{{"area_id", ""}, {"content_delta", document({""})}});
    ASSERT_EQ(inbox.status, 200) << inbox.body;
    EXPECT_EQ(inbox.body["area_id"], nullptr);
    EXPECT_EQ(inbox.body["content"], nullptr) << "an empty document has no text";

    // Every write is a version and a change; the first two fold into one of the same source.
    EXPECT_GE(versionCount(id), 1u);
    // The create and the three updates bring the note to 4, and the newest entry carries that
    // number whether or not entries were folded.
    EXPECT_EQ(call("GET", path + "/versions").body["versions"][0]["version"], 4);
    // Three writes after the cursor give the id once, since the feed names what changed and not
    // how often.
    EXPECT_EQ(feedSince(cursor)["upserts"], Json::array({id}));

    // A create carrying a document and no text derives it too.
    const Reply made = call("POST", "/notes", noteBody("New", Json{{"content_delta", delta}}));
    ASSERT_EQ(made.status, 201) << made.body;
    EXPECT_EQ(made.body["content"], "Agreed\nShip");
}

TEST_F(NoteRoutesTest, AStaleExpectedVersionIsAConflictThatWritesNothing)
{
    const std::string id = createNote("Start");
    const std::string path = "/notes/" + id;
    // This write moves the note to version 2 without a check, as another device would. The record,
    // the number of versions and the cursor are then read as the state that must survive.
    ASSERT_EQ(call("PUT", path, Json{{"title", "Elsewhere"}}).status, 200);
    const Json current = get(id).body;
    const std::size_t versions = versionCount(id);
    const std::string cursor = cursorNow();

    // The note is at 2 and the write expects 1, so it is refused with 409 before the title is
    // touched.
    const Reply stale = call("PUT", path, Json{{"title", "Mine"}, {"expected_version", 1}});
    EXPECT_EQ(stale.status, 409) << stale.body;
    EXPECT_TRUE(stale.body["message"].is_string());
    EXPECT_EQ(get(id).body, current);
    EXPECT_EQ(versionCount(id), versions);
    EXPECT_EQ(feedSince(cursor), nullptr) << "no change is logged";
}

// Two devices within the merge window: the second one's overwrite after its conflict is a version
// of its own, so the first device's text can still be brought back.
TEST_F(NoteRoutesTest, AnOverwriteAfterAConflictKeepsTheOtherDevicesTextRestorable)
{
    const std::string id = createNote("Trip");
    const std::string path = "/notes/" + id;
    const std::string laptop = R"([{"insert":"from the laptop\n"}])";
    const std::string phone = R"([{"insert":"from the phone\n"}])";
    // The laptop's save takes the note from 1 to 2. The phone still expects 1 and meets the
    // conflict; it then sends 2 and its text becomes version 3.
    ASSERT_EQ(call("PUT", path, Json{{"content_delta", laptop}, {"expected_version", 1}}).status, 200);
    ASSERT_EQ(call("PUT", path, Json{{"content_delta", phone}, {"expected_version", 1}}).status, 409);
    ASSERT_EQ(call("PUT", path, Json{{"content_delta", phone}, {"expected_version", 2}}).status, 200);
    const Json list = call("GET", path + "/versions").body["versions"];
    // Three successful writes give two entries. The laptop's save folded into the create, both of
    // the same source and close together. The phone's overwrite did not fold, or the laptop's text
    // would be gone.
    ASSERT_EQ(list.size(), 2u) << list;
    EXPECT_EQ(list[0]["version"], 3);
    const std::string laptops = list[1]["id"];
    EXPECT_EQ(call("GET", path + "/versions/" + laptops).body["content_delta"], laptop);

    const Reply restored = call("POST", path + "/versions/" + laptops + "/restore");
    ASSERT_EQ(restored.status, 200) << restored.body;
    EXPECT_EQ(restored.body["content_delta"], laptop);

    // Saves close together after it fold again.
    ASSERT_EQ(call("PUT", path, Json{{"title", "Trip 2"}, {"expected_version", 4}}).status, 200);
    ASSERT_EQ(call("PUT", path, Json{{"title", "Trip 3"}, {"expected_version", 5}}).status, 200);
    EXPECT_EQ(versionCount(id), 3u);
}

TEST_F(NoteRoutesTest, BadUpdateBodiesAreRefusedAndWriteNothing)
{
    const std::string id = createNote("Mine");
    const std::string bobsArea = createArea("Bob's", &m_bob);
    const Json before = get(id).body;
    struct Case {
        const char *name;
        Json body;
        int status;
    };
    // The rules of the create hold for an update too: 400 for a wrong type or form, 422 for a
    // well-formed id that is not the caller's.
    const Case cases[] = {
        {"title a number", {{"title", 5}}, 400},
        {"content_delta a list", {{"content_delta", Json::array()}}, 400},
        {"area_id not a UUID", {{"area_id", "home"}}, 400},
        {"is_daily_note a text", {{"is_daily_note", "no"}}, 400},
        {"expected_version a text", {{"expected_version", "1"}}, 400},
        {"unknown project", {{"project_id", uuid()}}, 422},
        {"another user's area", {{"area_id", bobsArea}}, 422},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("PUT", "/notes/" + id, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.body;
    }
    // The whole record is compared, so a refused write that moved just the version or updated_at
    // would also be noticed.
    EXPECT_EQ(get(id).body, before);
}

// Another user's note, one that was deleted and an id that names nothing are all unknown, on
// every route of a note.
TEST_F(NoteRoutesTest, EveryNoteRouteAnswersNotFoundForNotesThatAreNotTheCallers)
{
    const std::string bobs = createNote("Bob's", Json::object(), &m_bob);
    const std::string deleted = createNote("Gone");
    ASSERT_EQ(call("DELETE", "/notes/" + deleted).status, 204);
    struct Route {
        const char *method;
        const char *suffix;
        Json body;
    };
    // The bodies are valid and the routes exist, so a 404 can only be about the note. A new route
    // for a single note belongs in this table.
    const Route routes[] = {
        {"GET", "", nullptr},
        {"PUT", "", Json{{"title", "Taken"}}},
        {"DELETE", "", nullptr},
        {"POST", "/archive", nullptr},
        {"POST", "/unarchive", nullptr},
        {"POST", "/pin", nullptr},
        {"GET", "/versions", nullptr},
    };
    // Seven routes are tried with four ids: Bob's note, a deleted one, an unknown UUID and a text
    // that is no UUID at all.
    for (const std::string &id : {bobs, deleted, uuid(), std::string("nope")}) {
        for (const Route &route : routes) {
            SCOPED_TRACE(std::string(route.method) + " " + id + route.suffix);
            const Reply reply = call(route.method, "/notes/" + id + route.suffix, route.body);
            EXPECT_EQ(reply.status, 404) << reply.body;
        }
    }
    // Bob reads his note himself. A 404 to Ann would not be enough if the pin or the update had
    // gone through behind it.
    const Json untouched = get(bobs, &m_bob).body;
    EXPECT_EQ(untouched["title"], "Bob's");
    EXPECT_EQ(untouched["version"], 1);
    EXPECT_EQ(untouched["is_pinned"], false);
}

TEST_F(NoteRoutesTest, ArchiveUnarchiveAndPinAnswerTheNote)
{
    const std::string id = createNote("Flags");
    const Reply archived = call("POST", "/notes/" + id + "/archive");
    ASSERT_EQ(archived.status, 200) << archived.body;
    EXPECT_EQ(keysOf(archived.body), noteKeys);
    EXPECT_TRUE(archived.body["archived_at"].is_string());
    // The create gives version 1 and the archive 2. The unarchive and the two pin calls follow,
    // which makes the 5 at the end: a flag change is a write like an edit.
    EXPECT_EQ(archived.body["version"], 2);
    EXPECT_EQ(idsOf(notes("?archived=true")["notes"]), (std::vector<std::string>{id}));

    const Reply back = call("POST", "/notes/" + id + "/unarchive");
    ASSERT_EQ(back.status, 200) << back.body;
    EXPECT_EQ(back.body["archived_at"], nullptr);
    EXPECT_EQ(idsOf(notes()["notes"]), (std::vector<std::string>{id}));

    const Reply pinned = call("POST", "/notes/" + id + "/pin");
    EXPECT_EQ(pinned.body["is_pinned"], true);
    const Reply unpinned = call("POST", "/notes/" + id + "/pin");
    EXPECT_EQ(unpinned.body["is_pinned"], false) << "each call flips the pin";
    EXPECT_EQ(unpinned.body["version"], 5);
}

// The pin is a good test for this because it flips. If the second request ran, the note would be
// unpinned again and at version 3; with the key it gets the first answer back, and the note stays
// pinned at 2.
TEST_F(NoteRoutesTest, ARepeatedIdempotencyKeyWritesOnce)
{
    const std::string id = createNote("Once");
    const httplib::Headers key = {{"Idempotency-Key", "0123456789abcdef0123456789abcdef"}};
    const Reply first = callAs(m_ann, "POST", "/notes/" + id + "/pin", nullptr, key);
    const Reply second = callAs(m_ann, "POST", "/notes/" + id + "/pin", nullptr, key);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(second.body, first.body);
    EXPECT_EQ(get(id).body["is_pinned"], true);
    EXPECT_EQ(get(id).body["version"], 2);
}

TEST_F(NoteRoutesTest, ADeletedNoteLeavesEveryListAndItsIdBringsItBack)
{
    const std::string id = createNote("Plans", Json{{"content_delta", document({"Trip"})}});
    const std::string kept = createNote("Kept");
    // The title is changed after the create, so the revived note can be told from one made anew
    // out of the body that the undo sends.
    ASSERT_EQ(call("PUT", "/notes/" + id, Json{{"title", "Plans B"}}).status, 200);
    const std::string tag = uuid();
    ASSERT_EQ(call("POST", "/tags", Json{{"id", tag}, {"name", "travel"}}).status, 201);
    // The tag and the favorite hang on the note by its id. Both must vanish from their lists with
    // the delete and be back after the revival.
    ASSERT_EQ(call("PUT", "/tags/note/" + id, Json{{"tag_ids", Json::array({tag})}}).status, 204);
    ASSERT_EQ(call("POST", "/favorites", Json{{"entity_id", id}, {"entity_type", "note"}}).status, 201);
    const std::size_t versions = versionCount(id);
    const std::string cursor = cursorNow();

    ASSERT_EQ(call("DELETE", "/notes/" + id).status, 204);
    EXPECT_EQ(get(id).status, 404);
    EXPECT_EQ(idsOf(notes()["notes"]), (std::vector<std::string>{kept}));
    EXPECT_EQ(notes("?archived=true")["notes"], Json::array());
    EXPECT_EQ(call("GET", "/tags/associations").body["associations"], Json::array());
    // The tag itself outlives the note; just its usage count falls to 0.
    EXPECT_EQ(call("GET", "/tags").body[0]["total_usage_count"], 0);
    EXPECT_EQ(call("GET", "/favorites").body, Json::array());
    EXPECT_EQ(call("GET", "/search/mentions?q=Plans").body["results"], Json::array());
    EXPECT_EQ(feedSince(cursor)["deletes"], Json::array({id}));
    // Nothing new can point at it.
    EXPECT_EQ(call("PUT", "/tags/note/" + id, Json{{"tag_ids", Json::array()}}).status, 404);
    EXPECT_EQ(call("POST", "/favorites", Json{{"entity_id", id}, {"entity_type", "note"}}).status,
              422);

    // The create of the undo sends the old id: the note returns as it was.
    const Reply revived = call("POST", "/notes", noteBody("Plans", Json{{"id", id}}));
    ASSERT_EQ(revived.status, 200) << revived.body;
    // The body says "Plans" but the stored title wins: for a known id the create revives the note
    // and does not write the fields that were sent.
    EXPECT_EQ(revived.body["title"], "Plans B");
    EXPECT_EQ(revived.body["content"], "Trip");
    EXPECT_EQ(get(id).body, revived.body);
    EXPECT_GE(versionCount(id), versions);
    // Neither the tag nor the favorite was set again, so the delete must have hidden them without
    // losing them.
    EXPECT_EQ(call("GET", "/tags/associations").body["associations"].size(), 1u);
    EXPECT_EQ(call("GET", "/favorites").body.size(), 1u);
    EXPECT_EQ(notes()["notes"].size(), 2u);
}

TEST_F(NoteRoutesTest, AReorderRenumbersTheSectionsOwnSortOrders)
{
    const std::string a = createNote("A");
    const std::string b = createNote("B");
    const std::string c = createNote("C");
    // The three notes hold the orders 5, 2 and 2, and the new sequence is C, A, B. Sorted, the
    // values are 2, 2, 5: C gets the first 2, A cannot share it and gets 3, and B gets 5. Their
    // numbers stay in the range they already had, so notes outside the section are not overtaken.
    setSortOrderInStore(a, 5);
    setSortOrderInStore(b, 2);
    setSortOrderInStore(c, 2);
    ASSERT_EQ(call("POST", "/notes/reorder", Json{{"note_ids", Json::array({c, a, b})}}).status, 204);
    EXPECT_EQ(note(c)["sort_order"], 2);
    EXPECT_EQ(note(a)["sort_order"], 3);
    EXPECT_EQ(note(b)["sort_order"], 5);
    // The order is no edit of the note: a save that read it before the reorder still goes in.
    EXPECT_EQ(note(a)["version"], 1);
    EXPECT_EQ(call("PUT", "/notes/" + a, Json{{"title", "A2"}, {"expected_version", 1}}).status, 200);
    EXPECT_EQ(note(a)["version"], 2);
    EXPECT_EQ(note(a)["sort_order"], 3);

    // Another user's note, a deleted one or a duplicate refuses the whole reorder.
    const std::string bobs = createNote("Bob's", Json::object(), &m_bob);
    const std::string gone = createNote("Gone");
    ASSERT_EQ(call("DELETE", "/notes/" + gone).status, 204);
    struct Case {
        const char *name;
        Json ids;
        int status;
    };
    // The bad id stands at the end, in the middle or behind a good one, so a reorder that wrote as
    // it went would have changed the notes before it. The first three lists are 422 for their ids;
    // a duplicate and a value that is no list are 400.
    const Case cases[] = {
        {"another user's note", Json::array({b, a, bobs}), 422},
        {"a deleted note", Json::array({b, gone, a}), 422},
        {"an unknown id", Json::array({b, uuid()}), 422},
        {"a note twice", Json::array({b, a, b}), 400},
        {"no list", Json("x"), 400},
    };
    for (const Case &c2 : cases) {
        SCOPED_TRACE(c2.name);
        EXPECT_EQ(call("POST", "/notes/reorder", Json{{"note_ids", c2.ids}}).status, c2.status);
    }
    // The orders are those of the first reorder, and version 2 comes from the title edit, not from
    // a refused request.
    EXPECT_EQ(note(a)["sort_order"], 3);
    EXPECT_EQ(note(b)["sort_order"], 5);
    EXPECT_EQ(note(a)["version"], 2);
}

TEST_F(NoteRoutesTest, ADaysNoteIsMadeOnceAndOnlyWhenAskedFor)
{
    // The first read makes the note and later reads answer the same record, with the version still
    // at 1, so reading a day again does not write.
    const Reply made = call("GET", "/notes/daily/2024-03-10");
    ASSERT_EQ(made.status, 200) << made.body;
    EXPECT_EQ(keysOf(made.body), noteKeys);
    EXPECT_EQ(made.body["is_daily_note"], true);
    EXPECT_EQ(made.body["daily_note_date"], "2024-03-10");
    EXPECT_EQ(made.body["version"], 1);
    EXPECT_EQ(made.body["is_scratch_pad"], false);
    EXPECT_EQ(call("GET", "/notes/daily/2024-03-10").body, made.body);
    EXPECT_EQ(call("GET", "/notes/daily/2024-03-10?create_if_missing=false").body, made.body);
    EXPECT_EQ(notes()["notes"].size(), 1u);
    // Bob's day is his own.
    EXPECT_NE(call("GET", "/notes/daily/2024-03-10", nullptr, &m_bob).body["id"], made.body["id"]);

    // With create_if_missing=false a missing day is 404, and the count below shows that it was not
    // made on the way.
    EXPECT_EQ(call("GET", "/notes/daily/2024-03-11?create_if_missing=false").status, 404);
    EXPECT_EQ(notes()["notes"].size(), 1u);

    // The first two have the right form but name no real day. The next three are not written as
    // YYYY-MM-DD. The last has a good date and a bad flag, and must not make a note for that date
    // either.
    for (const char *bad : {"2024-02-30", "2024-13-01", "2024-3-1", "today", "20240310",
                            "2024-03-10?create_if_missing=maybe"}) {
        SCOPED_TRACE(bad);
        const Reply reply = call("GET", std::string("/notes/daily/") + bad);
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string());
    }
    EXPECT_EQ(notes()["notes"].size(), 1u);
}

// "Before today" is read in the user's own zone: the two zones here are a day apart.
TEST_F(NoteRoutesTest, OldDailyNotesAreThePastDaysThatHoldText)
{
    const auto todayIn = [](const char *zone) {
        return QDateTime::currentDateTimeUtc()
            .toTimeZone(QTimeZone(zone))
            .date()
            .toString(Qt::ISODate)
            .toStdString();
    };
    // The sign in Etc/GMT+12 is reversed by convention: it is twelve hours behind UTC.
    // Pacific/Kiritimati is fourteen ahead, 26 hours apart from it, so at any moment its date is
    // at least one day later. At 00:30 UTC on 10 May it is 9 May in the west and 10 May there.
    ASSERT_EQ(call("PATCH", "/users/me", Json{{"timezone", "Etc/GMT+12"}}).status, 200);
    const std::string westToday = todayIn("Etc/GMT+12");
    // This is the one note that passes all the conditions. The others each fail one: a day that is
    // not over, no text, no longer a daily note, a text of one blank, deleted, or a scratch pad.
    const std::string old = dailyNote("2024-03-10", "Ran 5k");
    const std::string westsToday = dailyNote(westToday, "Today");
    (void)dailyNote("2024-03-11");
    const std::string converted = dailyNote("2024-03-12", "Moved");
    ASSERT_EQ(call("PUT", "/notes/" + converted, Json{{"is_daily_note", false}}).status, 200);
    (void)dailyNote("2024-03-13", " ");
    const std::string deleted = dailyNote("2024-03-14", "Gone");
    ASSERT_EQ(call("DELETE", "/notes/" + deleted).status, 204);
    ASSERT_EQ(call("GET", "/notes/scratch-pad").status, 200);
    ASSERT_EQ(call("GET", "/notes/daily/2024-03-09", nullptr, &m_bob).status, 200);

    const Reply west = call("GET", "/notes/daily-old");
    ASSERT_EQ(west.status, 200) << west.body;
    ASSERT_TRUE(west.body.is_array()) << west.body;
    EXPECT_EQ(idsOf(west.body), (std::vector<std::string>{old})) << "today is not old";
    EXPECT_EQ(west.body[0]["daily_note_date"], "2024-03-10");

    // Fourteen hours east of UTC the west's today has already passed.
    ASSERT_EQ(call("PATCH", "/users/me", Json{{"timezone", "Pacific/Kiritimati"}}).status, 200);
    // The notes are the same and just the user's zone has changed. What was today in the west is
    // now a past day, listed after the older one.
    EXPECT_EQ(idsOf(call("GET", "/notes/daily-old").body),
              (std::vector<std::string>{old, westsToday}));
    // Bob has a past day too, but it holds no text, so his list is empty and shows none of Ann's.
    EXPECT_EQ(call("GET", "/notes/daily-old", nullptr, &m_bob).body, Json::array());
}

TEST_F(NoteRoutesTest, EachUserHasOneScratchPadOutsideTheNoteList)
{
    const Reply pad = call("GET", "/notes/scratch-pad");
    ASSERT_EQ(pad.status, 200) << pad.body;
    EXPECT_EQ(keysOf(pad.body), noteKeys);
    EXPECT_EQ(pad.body["is_scratch_pad"], true);
    EXPECT_EQ(pad.body["is_daily_note"], false);
    EXPECT_EQ(pad.body["version"], 1);
    // The pad is made by the first read and the same one is answered from then on.
    EXPECT_EQ(call("GET", "/notes/scratch-pad").body, pad.body);
    const Reply bobs = call("GET", "/notes/scratch-pad", nullptr, &m_bob);
    EXPECT_NE(bobs.body["id"], pad.body["id"]);

    const std::string path = "/notes/" + pad.body["id"].get<std::string>();
    // The pad is saved through the ordinary note route, with the same version check and the same
    // derived text as any other note.
    const Reply saved = call("PUT", path, Json{{"content_delta", document({"jot"})},
                                               {"expected_version", 1}});
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(saved.body["content"], "jot");
    EXPECT_EQ(call("GET", "/notes/scratch-pad").body, saved.body);
    // The pad now has text and is still in neither list; its own route is the way to reach it
    // without knowing its id.
    EXPECT_EQ(notes()["notes"], Json::array());
    EXPECT_EQ(notes("?archived=true")["notes"], Json::array());
}

} // namespace
} // namespace server_tests::notes
