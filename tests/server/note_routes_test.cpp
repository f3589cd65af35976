// The note list and the note create over HTTP: the record shape, client and server ids, paging
// with has_more, the archived filter, refusals, per-user isolation, the change feed, and what an
// area or project delete leaves of the notes filed under it.
#include "tests/server/account_client.h"

#include "server/notes/note_versions.h"
#include "server/store/database.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace server_tests::notes {
namespace {

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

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
    for (const Json &item : list)
        ids.push_back(item.value("id", std::string()));
    return ids;
}

const std::vector<std::string> noteKeys = {
    "id",         "title",         "content",        "content_delta",   "area_id",
    "project_id", "is_pinned",     "sort_order",     "created_at",      "updated_at",
    "archived_at", "is_daily_note", "daily_note_date", "is_scratch_pad", "version",
    "google_event_id"};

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
        body.update(changes);
        return body;
    }

    std::string createNote(const std::string &title, Json changes = Json::object(),
                           const Account *as = nullptr)
    {
        const Json body = noteBody(title, std::move(changes));
        const Reply reply = call("POST", "/notes", body, as);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return body["id"];
    }

    std::string createArea(const std::string &name, const Account *as = nullptr)
    {
        const std::string id = uuid();
        EXPECT_EQ(call("POST", "/areas", Json{{"id", id}, {"name", name}}, as).status, 201);
        return id;
    }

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

    Json notes(const std::string &query = "", const Account *as = nullptr)
    {
        const Reply reply = call("GET", "/notes" + query, nullptr, as);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }

    Json note(const std::string &id, const std::string &query = "?limit=10000")
    {
        const Json list = notes(query)["notes"];
        for (const Json &n : list)
            if (n["id"] == id)
                return n;
        return nullptr;
    }

    // No archive route yet: the store itself stamps the note.
    void archiveInStore(const std::string &id)
    {
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        database.transaction([&] {
            server::Statement update(database,
                                     "UPDATE notes SET archived_at = ? WHERE user_id = ? AND id = ?");
            update.bind(1, QDateTime::currentMSecsSinceEpoch()).bind(2, m_ann.id).bind(3, id).run();
        });
    }

    // No note update route yet: the store writes the change and its version as a route would.
    void editInStore(const std::string &id, const std::string &title, const std::string &delta)
    {
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        database.transaction([&] {
            server::Statement update(database, "UPDATE notes SET title = ?, content_delta = ?, "
                                               "content = NULL, version = version + 1 "
                                               "WHERE user_id = ? AND id = ?");
            update.bind(1, title).bind(2, delta).bind(3, m_ann.id).bind(4, id).run();
            server::recordNoteVersion(database, m_ann.id, id, "ai", QDateTime::currentMSecsSinceEpoch(),
                                      server::VersionSave::mergeRecent);
        });
    }
};

TEST_F(NoteRoutesTest, BothRoutesNeedAValidAccessToken)
{
    for (const std::string method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        for (const httplib::Headers &headers : {httplib::Headers{}, bearer("x.y.z")}) {
            const Reply reply = send(*m_client, method, "/notes", "{}", headers);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.body, message("Not authenticated"));
        }
    }
}

TEST_F(NoteRoutesTest, CreateWritesEveryKeyKeepsTheClientIdAndAnswersARepeatUnchanged)
{
    const std::string area = createArea("Work");
    const std::string project = createProject("Plan", area);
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
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    EXPECT_TRUE(form.match(QString::fromStdString(chosen.body["id"].get<std::string>())).hasMatch())
        << chosen.body["id"];
    EXPECT_EQ(chosen.body["title"], "");
    EXPECT_EQ(chosen.body["is_pinned"], false);
}

TEST_F(NoteRoutesTest, BadCreateBodiesAreRefusedAndWriteNothing)
{
    const std::string bobsArea = createArea("Bob's", &m_bob);
    const std::string bobsProject = uuid();
    ASSERT_EQ(call("POST", "/projects", Json{{"id", bobsProject}, {"name", "Bob's"}}, &m_bob).status,
              201);
    struct Case {
        const char *name;
        std::string body;
        int status;
    };
    const auto with = [](Json changes) { return noteBody("N", std::move(changes)).dump(); };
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
        const Reply reply = send(*m_client, "POST", "/notes", c.body, m_ann.auth());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string()) << reply.body;
    }
    EXPECT_EQ(notes("?limit=100")["notes"], Json::array());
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
    for (const char *query : {"?limit=2&offset=0", "?limit=2&offset=2", "?limit=2&offset=4"})
        for (const std::string &id : idsOf(notes(query)["notes"]))
            paged.push_back(id);
    EXPECT_EQ(paged, idsOf(notes("?limit=10000")["notes"]));
    std::vector<std::string> sorted = paged;
    std::sort(sorted.begin(), sorted.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(sorted, made);

    for (const char *bad : {"?limit=0", "?limit=-1", "?limit=x", "?offset=-2", "?offset=1.5",
                            "?archived=yes", "?archived=1"}) {
        SCOPED_TRACE(bad);
        const Reply reply = call("GET", std::string("/notes") + bad);
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_TRUE(reply.body["message"].is_string());
    }
}

TEST_F(NoteRoutesTest, ArchivedNotesAreListedOnlyWhenAskedFor)
{
    const std::string kept = createNote("Kept");
    const std::string archived = createNote("Old");
    archiveInStore(archived);
    EXPECT_EQ(idsOf(notes()["notes"]), (std::vector<std::string>{kept}));
    EXPECT_EQ(idsOf(notes("?archived=false")["notes"]), (std::vector<std::string>{kept}));
    const Json only = notes("?archived=true&limit=10000");
    EXPECT_EQ(idsOf(only["notes"]), (std::vector<std::string>{archived}));
    EXPECT_TRUE(only["notes"][0]["archived_at"].is_string());
    EXPECT_EQ(only["has_more"], false);
}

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
    EXPECT_EQ(call("GET", "/sync/changes?since=0", nullptr, &m_bob).body["changes"]["notes"]["upserts"]
                  .size(),
              2u);
}

TEST_F(NoteRoutesTest, CreatesShowInTheChangeFeed)
{
    const std::string a = createNote("A");
    const std::string b = createNote("B");
    const Json feed = call("GET", "/sync/changes?since=0").body;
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
    const std::string inBoth = createNote("In both", Json{{"area_id", area}, {"project_id", plan}});
    const std::string inSub = createNote("In sub", Json{{"project_id", sub}});
    const std::string elsewhere = createNote("Elsewhere", Json{{"area_id", other}});
    // Bob cannot file under Ann's ids, so his note only shares the words.
    const std::string bobs = createNote("Bob's", Json::object(), &m_bob);
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];

    ASSERT_EQ(call("DELETE", "/areas/" + area).status, 204);
    EXPECT_EQ(note(inArea)["area_id"], nullptr);
    EXPECT_EQ(note(inBoth)["area_id"], nullptr);
    EXPECT_EQ(note(inBoth)["project_id"], plan);
    EXPECT_EQ(note(elsewhere)["area_id"], other);

    ASSERT_EQ(call("DELETE", "/projects/" + plan).status, 204);
    EXPECT_EQ(note(inBoth)["project_id"], nullptr);
    EXPECT_EQ(note(inSub)["project_id"], nullptr) << "a sub-project goes with its project";
    for (const std::string &id : {inArea, inBoth, inSub, elsewhere})
        EXPECT_EQ(note(id)["version"], 1) << id;
    EXPECT_EQ(notes("?limit=100", &m_bob)["notes"][0]["id"], bobs);

    const Json feed = call("GET", "/sync/changes?since=" + cursor).body;
    std::vector<std::string> changed =
        feed["changes"]["notes"]["upserts"].get<std::vector<std::string>>();
    std::sort(changed.begin(), changed.end());
    std::vector<std::string> expected{inArea, inBoth, inSub};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(changed, expected);
}

TEST_F(NoteRoutesTest, WritesBecomeVersionsThatCanBeShownAndRestored)
{
    const std::string first = R"({"document":{"type":"page","children":[]}})";
    const std::string id = createNote("Plan", Json{{"content", "one"}, {"content_delta", first}});
    const std::string path = "/notes/" + id;
    editInStore(id, "Plan B", R"([{"insert":"two\n"}])");

    const Reply reply = call("GET", path + "/versions");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body["has_more"], false);
    const Json list = reply.body["versions"];
    ASSERT_EQ(list.size(), 2u) << reply.body;
    EXPECT_EQ(keysOf(list[0]),
              (std::vector<std::string>{"id", "version", "title", "change_source", "created_at"}));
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
    const Json firstAi = call("GET", path).body["versions"][0];
    editInStore(id, "Plan C", R"([{"insert":"c\n"}])");

    const Json list = call("GET", path).body["versions"];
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
    EXPECT_EQ(note(id)["version"], 1);
}

} // namespace
} // namespace server_tests::notes
