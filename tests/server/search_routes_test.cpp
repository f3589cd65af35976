// Search over HTTP: what the index finds and in which order, who sees what, the options, the
// unsafe query texts, and the index kept up by writes and restarts.
#include "server/store/database.h"
#include "tests/server/account_client.h"

#include <QUuid>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::search {
namespace {

// Runs search requests over HTTP against a test server and compares each reply as an ordered list
// of "type:name" strings. Items are created through the same write routes a client uses, so the
// lists also test that a write reaches the index before the next search. The fixture's helpers
// build on one another: call sends a request as an account, make and makeDone create items through
// it, find searches, and namesOf flattens the reply. Two tests stop the server, change its
// database file and start it again on the same folder; they have to replace m_client afterwards.
std::string uuid()
{
    // QUuid puts braces around its text by default; the bare form is what goes into the JSON
    // bodies and into paths such as "/notes/" + id.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string encoded(const std::string &text)
{
    // Bytes other than letters, digits and - . _ ~ become %XX, so "budget rev" is sent as
    // budget%20rev, and a quote, a space or an & stays inside the value of q instead of ending it.
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// Keeps the reply's order, since most tests here are about ranking, and puts the type first so
// that a task and a note of the same name differ. The field named by key must be a string in each
// result; hybrid results need "title" here.
std::vector<std::string> namesOf(const Json &reply, const char *key = "name")
{
    std::vector<std::string> names;
    // A reply without results gives one entry holding its whole body. An empty list would let an
    // error pass in the tests that expect nothing to be found.
    if (!reply.contains("results"))
        return {"no results: " + reply.dump()};
    for (const Json &result : reply["results"])
        names.push_back(result["entity_type"].get<std::string>() + ":" + result[key].get<std::string>());
    return names;
}

// Adds to the signed-in fixture the helpers that write and search as m_ann unless another account
// is given.
class SearchRoutesTest : public SignedInServerTest {
protected:
    SearchRoutesTest() : SignedInServerTest(true) {}

    testing_support::TestServer::Options serverOptions() const override
    {
        // Starts from the base's options so that its settings are kept. The restart tests call
        // this method again and change only dataDir, so the second start runs with the same
        // environment as the first.
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        // Only the exact value 1 switches the test routes on; "yes" leaves them off.
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        return options;
    }

    // A null account means m_ann. Each call carries a new Idempotency-Key, so the note that
    // KeepsUpWithWritesAndRestarts posts twice with the same id and title is two requests, not a
    // repeat of one.
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body, {{"Idempotency-Key", uuid()}});
    }

    // Takes the body by value because it adds the id to it. The client picks the id, so it can be
    // returned without reading the reply.
    std::string make(const std::string &path, Json body, const Account *as = nullptr)
    {
        body["id"] = uuid();
        const Reply reply = call("POST", path, body, as);
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed creation is
        // recorded here and the test goes on.
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return body["id"];
    }

    // Only query is percent-encoded. The text in more is appended as it stands, so it must begin
    // with & and be encoded already. The body is returned even after a wrong status, and namesOf
    // then shows it.
    Json find(const std::string &route, const std::string &query, const std::string &more = {},
              const Account *as = nullptr)
    {
        const Reply reply = call("GET", route + "?q=" + encoded(query) + more, nullptr, as);
        EXPECT_EQ(reply.status, 200) << route << " " << query << " " << reply.body;
        return reply.body;
    }

    // Creates the task already completed in one request, with a fixed time, so it is at no point
    // open and its state does not depend on the clock.
    std::string makeDone(const std::string &title)
    {
        return make("/tasks", {{"title", title}, {"completed_at", "2025-01-02T10:00:00.000Z"}});
    }
};

TEST_F(SearchRoutesTest, FindsFoldedAndSegmentedText)
{
    struct Case {
        const char *title;
        const char *query;
    };
    // Each pair needs another reading step: ß meets SS, İ meets i, é and ё lose their marks, 議室
    // starts inside 会議室, and ทีม has no space before it.
    const Case cases[] = {
        {"STRASSE fegen", "straße"}, {"İstanbul trip", "istanbul"}, {"café visit", "cafe"},
        {"ёлка на праздник", "елка"}, {"会議室の予約", "議室"},       {"Check e-mail", "mail"},
        {"🍕 party", "party"},        {"ประชุมทีม", "ทีม"},
    };
    // All titles are stored before the first search, so each query runs against the whole set, and
    // the one-entry lists also prove that it finds none of the other seven.
    for (const Case &c : cases)
        make("/tasks", {{"title", c.title}});
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(find("/search", c.query)), (std::vector<std::string>{std::string("task:") + c.title}))
            << c.query;
}

// One query, "bud", meets a name at its first word, a name at its second word and a note's
// content, and the results must come in that order.
TEST_F(SearchRoutesTest, RanksByTierFieldAndState)
{
    make("/tasks", {{"title", "Q3 budget review"}});
    make("/notes", {{"title", "Weekly notes"}, {"content", "the budget is due on Friday"}});
    // The same title twice, first open and then done, so that only the state can put one before
    // the other.
    make("/tasks", {{"title", "Budget 2025"}});
    makeDone("Budget 2025");
    // Has no word that starts with "bud" and must be in none of the lists.
    make("/tasks", {{"title", "Pay the rent"}});

    const Json found = find("/search", "bud", "&status=all");
    EXPECT_EQ(namesOf(found), (std::vector<std::string>{"task:Budget 2025", "task:Budget 2025",
                                                        "task:Q3 budget review", "note:Weekly notes"}));
    // Both leading entries read "task:Budget 2025", so completed_at is what tells them apart: the
    // open one comes first.
    EXPECT_TRUE(found["results"][0]["completed_at"].is_null());
    EXPECT_FALSE(found["results"][1]["completed_at"].is_null());
    EXPECT_EQ(found["query"], "bud");
    EXPECT_EQ(found["degraded"], false);

    // "udge" is in no word's start: only the trigrams of the names find it.
    EXPECT_EQ(namesOf(find("/search", "udge", "&status=active")),
              (std::vector<std::string>{"task:Budget 2025", "task:Q3 budget review"}));
    // With status=active the done Budget 2025 drops out, and the note stays out because "udge"
    // occurs only in its content. Debug output then shows the tier that such a trigram match is
    // given, 4.
    const Json debug = find("/search/hybrid", "udge", "&debug=true");
    // Stops the test on an empty list, because the next line reads the first entry.
    ASSERT_FALSE(debug["results"].empty()) << debug;
    EXPECT_EQ(debug["results"][0]["debug"]["tier"], 4);
}

// Which probe finds an item, and how the scorer orders what they find, over one mixed set of
// items: changes to how the index is laid out or read must leave every list as it is.
TEST_F(SearchRoutesTest, KeepsTheRankingOfEachQuery)
{
    // The order of these creations is part of the test. The empty mention query below expects the
    // newest open items first, exactly the reverse of this order, and ends after eight of the
    // thirteen. Adding, moving or removing an item can change that list as well as the rankings.
    make("/tasks", {{"title", "Budget 2025"}});
    make("/tasks", {{"title", "Q3 budget review"}});
    make("/tasks", {{"title", "Review budget draft"}, {"description", "numbers for the quarterly budget"}});
    // The only done item. It still leads the lists for "b" and "bu", where both of its words
    // match, so state does not outweigh a better match.
    makeDone("Buy bread");
    make("/tasks", {{"title", "会議室の予約"}});
    make("/tasks", {{"title", "予約の会議"}});
    make("/tasks", {{"title", "Встреча с командой"}, {"description", "бюджет"}});
    make("/tasks", {{"title", "Planning budget review"}});
    make("/tasks", {{"title", "Budgeting workshop"}});
    make("/notes", {{"title", "Weekly notes"}, {"content", "the budget is due on Friday, review it"}});
    make("/notes", {{"title", "Review notes"}, {"content", "budget planning"}});
    make("/notes", {{"title", "Bread recipe"}, {"content", "buy flour"}});
    // Comes before the project, which needs its id. The area's name does not count as text of the
    // project: "Budget plan" is missing from the results of "budget rev".
    const std::string area = make("/areas", {{"name", "Reviews"}});
    make("/projects", {{"name", "Budget plan"}, {"area_id", area}});

    // The options are appended to the URL as written, and names is the full expected list in
    // order, so an extra item fails a case just as a missing one does.
    struct Case {
        const char *route;
        const char *query;
        const char *options;
        std::vector<std::string> names;
    };
    // Some pairs of cases explain each other. "budget rev" and "rev bud" find the same five items,
    // but the second puts "Review budget draft" first, where the words stand in that order.
    // "review" ranks the note with that exact word above the area "Reviews", while "re" and "rev"
    // put the area first. "udge" finds names only, so the notes with "budget" in their content are
    // absent. The limit=3 list is the first three of the "bud" list, and mentions of "re" equal
    // the active search for it.
    const Case cases[] = {
        {"/search", "b", "&status=all", {
            "task:Buy bread", "project:Budget plan", "task:Budget 2025", "note:Bread recipe",
            "task:Budgeting workshop", "task:Q3 budget review", "task:Review budget draft",
            "task:Planning budget review", "note:Review notes", "note:Weekly notes"
          }},
        {"/search", "bu", "&status=all", {
            "task:Buy bread", "project:Budget plan", "task:Budget 2025", "task:Budgeting workshop",
            "task:Q3 budget review", "task:Review budget draft", "task:Planning budget review",
            "note:Bread recipe", "note:Review notes", "note:Weekly notes"
          }},
        {"/search", "bud", "&status=all", {
            "project:Budget plan", "task:Budget 2025", "task:Budgeting workshop",
            "task:Q3 budget review", "task:Review budget draft", "task:Planning budget review",
            "note:Review notes", "note:Weekly notes"
          }},
        {"/search", "budg", "&status=all", {
            "project:Budget plan", "task:Budget 2025", "task:Budgeting workshop",
            "task:Q3 budget review", "task:Review budget draft", "task:Planning budget review",
            "note:Review notes", "note:Weekly notes"
          }},
        {"/search", "budget", "&status=all", {
            "project:Budget plan", "task:Budget 2025", "task:Budgeting workshop",
            "task:Q3 budget review", "task:Review budget draft", "task:Planning budget review",
            "note:Review notes", "note:Weekly notes"
          }},
        {"/search", "budget rev", "&status=all", {
            "task:Q3 budget review", "task:Review budget draft", "task:Planning budget review",
            "note:Review notes", "note:Weekly notes"
          }},
        {"/search", "rev bud", "&status=all", {
            "task:Review budget draft", "task:Q3 budget review", "task:Planning budget review",
            "note:Review notes", "note:Weekly notes"
          }},
        {"/search", "review", "&status=all", {
            "note:Review notes", "task:Review budget draft", "area:Reviews", "task:Q3 budget review",
            "task:Planning budget review", "note:Weekly notes"
          }},
        {"/search", "re", "&status=active", {
            "area:Reviews", "note:Review notes", "task:Review budget draft", "note:Bread recipe",
            "task:Q3 budget review", "task:Planning budget review", "note:Weekly notes"
          }},
        {"/search", "udge", "&status=all", {
            "project:Budget plan", "task:Budgeting workshop", "task:Planning budget review",
            "task:Review budget draft", "task:Q3 budget review", "task:Budget 2025"
          }},
        {"/search", "予約", "&status=all", {"task:予約の会議", "task:会議室の予約"}},
        {"/search", "会", "&status=all", {"task:会議室の予約", "task:予約の会議"}},
        {"/search", "議室", "&status=all", {"task:会議室の予約"}},
        {"/search", "встр", "&status=all", {"task:Встреча с командой"}},
        {"/search", "bread", "&status=all", {"note:Bread recipe", "task:Buy bread"}},
        {"/search", "friday", "&status=all", {"note:Weekly notes"}},
        {"/search", "plan", "&status=all", {
            "task:Planning budget review", "project:Budget plan", "note:Review notes"
          }},
        {"/search", "bud", "&status=all&limit=3", {
            "project:Budget plan", "task:Budget 2025", "task:Budgeting workshop"
          }},
        {"/search", "rev", "&status=active&limit=2", {"area:Reviews", "note:Review notes"}},
        {"/search/mentions", "", "", {
            "project:Budget plan", "area:Reviews", "note:Bread recipe", "note:Review notes",
            "note:Weekly notes", "task:Budgeting workshop", "task:Planning budget review",
            "task:Встреча с командой"
          }},
        {"/search/mentions", "bud", "&limit=4", {
            "project:Budget plan", "task:Budget 2025", "task:Budgeting workshop",
            "task:Q3 budget review"
          }},
        {"/search/mentions", "re", "", {
            "area:Reviews", "note:Review notes", "task:Review budget draft", "note:Bread recipe",
            "task:Q3 budget review", "task:Planning budget review", "note:Weekly notes"
          }},
    };
    // The cases only read, so they share one set of items and their order does not matter.
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(find(c.route, c.query, c.options)), c.names) << c.route << " " << c.query << c.options;
}

// Three items match "garden", each hidden for a different reason: one is done, one is archived and
// one belongs to the other account.
TEST_F(SearchRoutesTest, ShowsOnlyTheCallersRowsInTheirStates)
{
    makeDone("Garden fence");
    const std::string project = make("/projects", {{"name", "Garden plan"}});
    // Without the archived state the lists below would prove nothing, so a failure here ends the
    // test.
    ASSERT_EQ(call("PUT", "/projects/" + project, {{"archived", true}}).status, 200);
    make("/tasks", {{"title", "Garden party"}}, &m_bob);

    EXPECT_EQ(namesOf(find("/search", "garden", "&status=active")), std::vector<std::string>());
    // status=all brings in the done task but not the archived project, which needs
    // include_archived as well.
    EXPECT_EQ(namesOf(find("/search", "garden", "&status=all")),
              (std::vector<std::string>{"task:Garden fence"}));
    // More of the project's name is matched: that counts before its state.
    EXPECT_EQ(namesOf(find("/search", "garden", "&status=all&include_archived=true")),
              (std::vector<std::string>{"project:Garden plan", "task:Garden fence"}));
    EXPECT_EQ(namesOf(find("/search", "garden", "&status=all", &m_bob)),
              (std::vector<std::string>{"task:Garden party"}));
    // Mentions offer neither done nor archived items.
    EXPECT_EQ(namesOf(find("/search/mentions", "garden")), std::vector<std::string>());
    // include_archived also works without a status, and the result says that it is archived so a
    // client can show it.
    EXPECT_EQ(find("/search", "garden", "&include_archived=true")["results"][0]["archived"], true);
}

// Runs operator characters and operator words through all three routes and counts the results.
TEST_F(SearchRoutesTest, TakesQueryTextAsTextNeverAsSyntax)
{
    // Both titles have a word starting with "bud", so a count of 2 means that the punctuation was
    // ignored. Only the second also has the words name, and, or, not and near, so a count of 1 for
    // "NOT bud" or "NEAR(bud" means that the operator was matched as a plain word.
    make("/tasks", {{"title", "Budget 2025"}});
    make("/tasks", {{"title", "Name and or not near budget"}});
    // What the engine's query language would read as operators are words like any other.
    struct Case {
        const char *query;
        std::size_t found;
    };
    // Text with no word in it, such as "*" or "!!!", gives an empty list and not an error. "NEAR("
    // still holds the word near and finds one title.
    const Case cases[] = {
        {"bud\"", 2},      {"\"bud", 2},       {"bud*", 2},      {"*bud", 2},
        {"^bud", 2},       {"-bud", 2},        {"bud:", 2},      {"(bud", 2},
        {"bud)", 2},       {"  bud  ", 2},     {"NEAR(bud", 1},  {"name:bud", 1},
        {"bud AND", 1},    {"{name}: bud", 1}, {"bud OR \"", 1}, {"NOT bud", 1},
        {"\"", 0},         {"*", 0},           {"NEAR(", 1},     {"^", 0},
        {"-", 0},          {":", 0},           {"\"\"\"", 0},    {"()", 0},
        {"\xed\xa0\x80", 0}, {"  ", 0},          {"!!!", 0},       {"bud -2025", 1},
    };
    for (const std::string route : {"/search", "/search/hybrid", "/search/mentions"})
        for (const Case &c : cases) {
            // find also expects status 200, so a query that the engine rejects as bad syntax fails
            // there, before its results are counted.
            const Json found = find(route, c.query);
            EXPECT_EQ(found["results"].size(), c.found) << route << " " << c.query << " " << found;
        }
    // The spaces have no effect on what is found, but the reply repeats the query exactly as it
    // was sent.
    EXPECT_EQ(find("/search", "  bud  ")["query"], "  bud  ");
    // The lone surrogate is echoed as replacement characters.
    EXPECT_EQ(find("/search", "a\xed\xa0\x80")["query"], "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

// A malformed option is refused with 400 instead of being replaced by a default.
TEST_F(SearchRoutesTest, RefusesBadOptions)
{
    struct Case {
        const char *path;
        int status;
    };
    // A limit of 0, -1 or "many" is an error, but 500 is accepted. The switches take words:
    // debug=false passes, while debug=1 and include_archived=yes do not.
    const Case cases[] = {
        {"/search?q=a&limit=0", 400},          {"/search?q=a&limit=many", 400},
        {"/search?q=a&status=done", 400},      {"/search?q=a&include_archived=yes", 400},
        {"/search/hybrid?q=a&strategy=fast", 400}, {"/search/hybrid?q=a&debug=1", 400},
        {"/search/mentions?q=a&limit=-1", 400}, {"/search?q=a&limit=500", 200},
        {"/search/hybrid?q=a&strategy=balanced&debug=false", 200},
    };
    for (const Case &c : cases) {
        // Uses call and not find, because find expects 200 and builds the query string itself.
        const Reply reply = call("GET", c.path);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << reply.body;
        if (c.status == 400)
            EXPECT_TRUE(reply.body["message"].is_string()) << c.path;
    }
    // The same request that is valid for m_ann gets 401 when it is sent without an account.
    EXPECT_EQ(send(*m_client, "GET", "/search?q=a").status, 401);
    EXPECT_EQ(send(*m_client, "GET", "/search/mentions?q=a").status, 401);
}

// Hybrid search has to find items that share no word start with the query, by stem or by a close
// spelling.
TEST_F(SearchRoutesTest, HybridAddsStemsAndNearSpellings)
{
    make("/tasks", {{"title", "Budgeting workshop"}});
    make("/notes", {{"title", "Calendar cleanup"}});
    make("/tasks", {{"title", "Budget 2025"}});
    // No title has a word starting with "budgets", hence the zero keyword matches below. Both
    // tasks are found because "budgets" and "Budgeting" share the stem "budget".
    const Json stems = find("/search/hybrid", "budgets", "&strategy=balanced&limit=20&debug=false&status=all");
    EXPECT_EQ(stems["strategy"], "balanced");
    EXPECT_EQ(stems["degraded"], false);
    EXPECT_EQ(namesOf(stems, "title"),
              (std::vector<std::string>{"task:Budget 2025", "task:Budgeting workshop"}));
    EXPECT_GE(stems["total_semantic_matches"].get<int>(), 2);
    EXPECT_EQ(stems["total_keyword_matches"], 0);
    // Hybrid results carry their text in title, which is why this test passes that key to namesOf.
    EXPECT_FALSE(stems["results"][0].contains("name"));
    // One letter wrong in a word of 4 to 7, two in one of 8 or more.
    EXPECT_EQ(namesOf(find("/search/hybrid", "budgot"), "title"),
              (std::vector<std::string>{"task:Budget 2025"}));
    // "calandarr" has 9 letters and is two edits from "calendar": an a for an e, and one r too
    // many.
    EXPECT_EQ(namesOf(find("/search/hybrid", "calandarr"), "title"),
              (std::vector<std::string>{"note:Calendar cleanup"}));
    // Three letters are too few for a spelling match; "cal" finds the note as the start of its
    // word.
    EXPECT_EQ(namesOf(find("/search/hybrid", "cal"), "title"),
              (std::vector<std::string>{"note:Calendar cleanup"}));
}

TEST_F(SearchRoutesTest, TheFirstHybridSearchAfterAStartIsNotMarkedDegraded)
{
#ifdef __has_feature
#if __has_feature(address_sanitizer)
    // The meaning side's budget is 3 ms of the product's speed; a sanitized server is several
    // times slower, so every search there may be marked degraded.
    GTEST_SKIP() << "timed against the meaning side's budget: an optimised build only";
#endif
#endif
    // Takes the data folder from the running server, so the second start opens the same accounts
    // and rows.
    testing_support::TestServer::Options again = serverOptions();
    again.dataDir = server().dataDir();
    // The server is stopped before the test opens the database file, and the block below closes
    // the file again before the next start.
    server().stop();
    {
        // Enough titles that reading the user's terms takes longer than the meaning side's
        // budget, from few words, so that the search itself stays quick; indexed at the start.
        server::Database database(again.dataDir + QStringLiteral("/varnoset.db"));
        // One transaction makes the 30000 inserts a single commit and sets the version together
        // with them.
        database.transaction([&] {
            // Row i is titled from i % 200 and i / 200, so row 617 is "w17 x3". All 30000 titles
            // differ, yet they use only 351 words: w0 to w199 and x0 to x150.
            database.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                             "INSERT INTO tasks (user_id, id, title, created_at, updated_at) SELECT '"
                             + m_ann.id + "', 'seeded-' || i, 'w' || (i % 200) || ' x' || (i / 200 % 200), 0, 0 FROM n");
            // Rows written by SQL get into the index through the rebuild that this mark causes at
            // the next start.
            database.execute("UPDATE search_index_state SET version = 0");
        });
    }
    ASSERT_TRUE(server().start(again)) << server().errorText().toStdString();
    // The client is bound to a port, so it is made anew from the restarted server.
    m_client = clientFor(server());

    // This must be the first search after the start, since an earlier one could already have read
    // the terms. No title holds "zebra", so only the degraded mark matters.
    const Json first = find("/search/hybrid", "zebra");
    EXPECT_EQ(first["degraded"], false) << first;
    // Words match by their start, so "w17 x3" also fits titles like "w170 x30"; the limit brings
    // the count down to one.
    EXPECT_EQ(find("/search/hybrid", "w17 x3", "&limit=1")["results"].size(), 1u);
}

// With no text typed, mentions list open items from newest to oldest, whatever their type.
TEST_F(SearchRoutesTest, MentionsSuggestTheNewestOpenItems)
{
    const std::string area = make("/areas", {{"name", "Home"}});
    make("/projects", {{"name", "Annual report"}, {"area_id", area}});
    makeDone("Call Anna");
    make("/tags", {{"name", "anniversary"}});
    // Made last, so if another account's items were shown, this one would head the list.
    make("/tasks", {{"title", "Anna from Bob"}}, &m_bob);

    const Json suggestions = find("/search/mentions", "");
    EXPECT_EQ(namesOf(suggestions), (std::vector<std::string>{"tag:anniversary", "project:Annual report", "area:Home"}));
    // Entry 1 is the project, and its subtitle is the name of its area.
    EXPECT_EQ(suggestions["results"][1]["subtitle"], "Home");
    EXPECT_EQ(namesOf(find("/search/mentions", "ann", "&limit=1")),
              (std::vector<std::string>{"tag:anniversary"}));
}

// An untitled day's note is found and mentioned by its day; a title of its own wins.
TEST_F(SearchRoutesTest, AnUntitledDaysNoteIsNamedByItsDay)
{
    // No note is posted first: asking for a day is enough to get a note with an id that the later
    // PUT can use.
    const Reply day = call("GET", "/notes/daily/2026-12-30");
    ASSERT_EQ(day.status, 200) << day.body;
    // The title has to be empty, or the name found below could be a stored title and not one
    // formed from the date.
    ASSERT_EQ(day.body["title"], "");
    const Reply other = call("GET", "/notes/daily/2025-03-02");
    ASSERT_EQ(other.status, 200) << other.body;
    ASSERT_EQ(call("PUT", "/notes/" + other.body["id"].get<std::string>(), {{"title", "Moving day"}}).status, 200);

    // "dec 30" matches words of the formed name "Wednesday, Dec 30, 2026", which stands in no
    // title.
    for (const std::string route : {"/search", "/search/mentions"}) {
        EXPECT_EQ(namesOf(find(route, "dec 30")), (std::vector<std::string>{"note:Wednesday, Dec 30, 2026"}))
            << route;
        EXPECT_EQ(namesOf(find(route, "moving")), (std::vector<std::string>{"note:Moving day"})) << route;
    }
}

// Follows a task, a note and a project through each kind of write and searches after each one,
// then compares the result with an index rebuilt from the rows.
TEST_F(SearchRoutesTest, KeepsUpWithWritesAndRestarts)
{
    const std::string task = make("/tasks", {{"title", "Draft letter"}});
    const std::string note = make("/notes", {{"title", "Holiday plans"}});
    const std::string project = make("/projects", {{"name", "Letters"}});
    ASSERT_EQ(call("PUT", "/tasks/" + task, {{"title", "Final letter"}, {"project_id", project}}).status, 200);
    // The new title must be found and the old one must not, so an update has to take the old terms
    // out as well as add the new ones.
    EXPECT_EQ(namesOf(find("/search", "final")), (std::vector<std::string>{"task:Final letter"}));
    EXPECT_EQ(namesOf(find("/search", "draft")), std::vector<std::string>());
    // Only the project is written here, yet the task's subtitle has to follow its new name.
    ASSERT_EQ(call("PUT", "/projects/" + project, {{"name", "Mail"}}).status, 200);
    EXPECT_EQ(find("/search", "final")["results"][0]["subtitle"], "Mail");

    ASSERT_EQ(call("DELETE", "/notes/" + note).status, 204);
    EXPECT_EQ(namesOf(find("/search", "holiday")), std::vector<std::string>());
    // Posting a deleted note's id again answers 200, not 201, so make cannot be used for it. The
    // note must then be found as before.
    ASSERT_EQ(call("POST", "/notes", {{"id", note}, {"title", "Holiday plans"}}).status, 200);
    EXPECT_EQ(namesOf(find("/search", "holiday")), (std::vector<std::string>{"note:Holiday plans"}));
    ASSERT_EQ(call("POST", "/tasks/" + task + "/complete").status, 200);
    EXPECT_EQ(namesOf(find("/search", "final", "&status=active")), std::vector<std::string>());
    EXPECT_EQ(namesOf(find("/search", "final", "&status=all")), (std::vector<std::string>{"task:Final letter"}));
    ASSERT_EQ(call("DELETE", "/tasks/" + task).status, 204);
    EXPECT_EQ(namesOf(find("/search", "final")), std::vector<std::string>());

    // The whole reply is kept, not just its names, to be compared after the rebuild.
    const Json before = find("/search", "holi");
    testing_support::TestServer::Options again = serverOptions();
    again.dataDir = server().dataDir();
    server().stop();
    {
        // These checks have to come before the restart, because the rebuild replaces the index
        // that the writes above produced. FTS5 runs its integrity check as an insert, and the
        // statement fails if the index is inconsistent; with rank 1 it also compares an
        // external-content index with its content.
        server::Database database(again.dataDir + QStringLiteral("/varnoset.db"));
        // Each reindex took the old terms out: what every index holds is what its rows say.
        for (const std::string table : {"search_words", "search_names", "search_trigrams"})
            EXPECT_NO_THROW(database.execute("INSERT INTO " + table + "(" + table
                                             + ", rank) VALUES ('integrity-check', 1)"))
                << table;
        // An index built by another version is rebuilt at start-up.
        database.transaction([&] { database.execute("UPDATE search_index_state SET version = 0"); });
    }
    ASSERT_TRUE(server().start(again)) << server().errorText().toStdString();
    m_client = clientFor(server());
    EXPECT_EQ(find("/search", "holi"), before);
    // An index left as it was would give the same reply too, so this line proves that the rebuild
    // took place. The two items are the note and the project now named "Mail"; the task was
    // deleted.
    EXPECT_TRUE(server().stderrText().contains("search index rebuilt: 2 items"))
        << server().stderrText().toStdString();
}

} // namespace
} // namespace server_tests::search
