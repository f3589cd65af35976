// The knowledge graph over HTTP: the seeded workspace's nodes and edges, a recurring series as
// one node, structural, manual, mention and suggested edges, the scopes around an item with
// their limits, the caps of the workspace, the refusals, and the click batch with its cap.
#include "tests/server/account_client.h"

#include "server/store/database.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace server_tests::graph {
namespace {

// Qt puts braces around the text unless told not to. The tests use such ids for items they create
// and, unsaved, as ids that nothing has.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Calls are Ann's unless an account is passed; Bob serves to show that nothing crosses over
// between users. Tests build a workspace with make(), link() or seed(), read it back with graph(),
// and search the reply with the static helpers. A wrong status in these calls is recorded without
// stopping the test, so a first failure can bring others after it.
class GraphRoutesTest : public SignedInServerTest {
protected:
    GraphRoutesTest() : SignedInServerTest(true) {}

    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_TEST_ROUTES", "1");
        return options;
    }
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
    Json graph(const std::string &query = {}, const Account *as = nullptr)
    {
        const Reply reply = call("GET", "/graph/edges" + query, nullptr, as);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    Json seed(Json counts)
    {
        const Reply reply = call("POST", "/_test/graph/seed", counts);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body;
    }
    std::string make(const std::string &path, Json body)
    {
        // The id is chosen here and sent along, so later requests can name the item without
        // reading the reply. The body is a copy, and the caller's stays without an id.
        const std::string id = uuid();
        body["id"] = id;
        const Reply reply = call("POST", path, body);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return id;
    }
    std::string link(const std::string &sourceType, const std::string &sourceId, const std::string &targetType,
                     const std::string &targetId)
    {
        // Both types are sent as explicit nulls; the graph then shows such a link as "related" and
        // manual. Unlike in make(), the id comes from the reply, and is empty when it has none.
        const Reply reply = call("POST", "/links",
                                 Json{{"source_type", sourceType}, {"source_id", sourceId}, {"target_type", targetType},
                                      {"target_id", targetId}, {"link_type", nullptr}, {"relation_type", nullptr}});
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body.value("id", std::string());
    }
    // A second connection to the file the running server uses, for rows that are not made over
    // HTTP. Callers hold it in a block of its own, so it is gone before the graph is read.
    server::Database database() { return server::Database(server().dataDir() + QStringLiteral("/varnoset.db")); }

    // The edge between the two ids (either way), or null.
    static Json edgeBetween(const Json &graph, const std::string &a, const std::string &b)
    {
        // The first match wins, and only ids are compared, not types or direction. A test that
        // cares which end is the source checks source_id itself. The null makes a missing edge
        // testable with is_null() or is_object() before its keys are read.
        for (const Json &edge : graph["edges"])
            if ((edge["source_id"] == a && edge["target_id"] == b) || (edge["source_id"] == b && edge["target_id"] == a))
                return edge;
        return nullptr;
    }
    static Json nodeWith(const Json &graph, const std::string &id)
    {
        // Searches the stacked ids, so an occurrence's id finds the node of its series. A plain
        // item is found too, as its own id is in its list.
        for (const Json &node : graph["nodes"])
            for (const Json &stacked : node["stacked_ids"])
                if (stacked == id)
                    return node;
        return nullptr;
    }
    static std::set<std::string> nodeIds(const Json &graph)
    {
        std::set<std::string> ids;
        for (const Json &node : graph["nodes"])
            ids.insert(node["id"].get<std::string>());
        return ids;
    }
};

TEST_F(GraphRoutesTest, TheSeededWorkspaceIsOneNodePerItemAndASeriesIsOne)
{
    const Json seeded = seed(Json{{"seed", 7}, {"areas", 3}, {"projects", 6}, {"tasks", 20}, {"series", 2},
                                  {"notes", 10}, {"links", 30}});
    const Reply again = call("POST", "/_test/graph/seed",
                             Json{{"seed", 7}, {"areas", 3}, {"projects", 6}, {"tasks", 20}, {"series", 2}, {"notes", 10},
                                  {"links", 30}},
                             &m_bob);
    // The comparison covers the series' ids too, so equal ids exist under Ann and Bob at the same
    // time and the server has to keep them apart by user.
    EXPECT_EQ(again.body, seeded) << "the same seed, the same workspace";
    const Json g = graph();
    for (const char *key : {"nodes", "edges", "total", "truncated", "nodes_truncated", "scope_limited"})
        EXPECT_TRUE(g.contains(key)) << key;
    EXPECT_FALSE(g["truncated"].get<bool>());
    EXPECT_FALSE(g["nodes_truncated"].get<bool>());
    // total counts the edges before the cap, so it equals the size only while nothing is cut off;
    // the capped workspace below has 10,050 against 10,000.
    EXPECT_EQ(g["total"], g["edges"].size());

    // The series: the open parent stands for its two done occurrences.
    const Json &series = seeded["series"][0];
    const std::string parent = series["parent"];
    const Json node = nodeWith(g, series["occurrences"][0]);
    ASSERT_TRUE(node.is_object());
    EXPECT_EQ(node["id"], parent);
    EXPECT_EQ(node["canonical_id"], parent);
    // Arrays compare in order: the parent comes first, then its occurrences, which gives a stack
    // of 1 + 2 = 3.
    EXPECT_EQ(node["stacked_ids"], Json::array({parent, series["occurrences"][0], series["occurrences"][1]}));
    EXPECT_EQ(node["stack_count"], 3);
    EXPECT_EQ(node["is_completed"], false);
    EXPECT_EQ(node["type"], "task");
    int seriesNodes = 0;
    for (const Json &n : g["nodes"])
        seriesNodes += n["title"].get<std::string>().rfind("Series ", 0) == 0;
    EXPECT_EQ(seriesNodes, 2) << "one node per series, not per occurrence";

    // Every edge names its ends as a node stacks them, with the thirteen keys.
    std::set<std::string> covered;
    for (const Json &n : g["nodes"])
        for (const Json &id : n["stacked_ids"])
            covered.insert(n["type"].get<std::string>() + ":" + id.get<std::string>());
    for (const Json &edge : g["edges"]) {
        EXPECT_EQ(edge.size(), 13u) << edge;
        EXPECT_TRUE(covered.count(edge["source_type"].get<std::string>() + ":" + edge["source_id"].get<std::string>()));
        EXPECT_TRUE(covered.count(edge["target_type"].get<std::string>() + ":" + edge["target_id"].get<std::string>()));
    }
    // Relevance first.
    double last = 10;
    // Each edge is compared with the one before, and equal neighbours pass. The start of 10 lies
    // above the highest relevance these tests expect, 1.2, so the first edge passes as well.
    for (const Json &edge : g["edges"]) {
        EXPECT_LE(edge["relevance"].get<double>(), last);
        last = edge["relevance"].get<double>();
    }
    // Manual links, some to an occurrence, which keeps its own id.
    bool toOccurrence = false;
    for (const Json &edge : g["edges"])
        if (edge["source_kind"] == "manual") {
            EXPECT_EQ(edge["tier"], "primary");
            EXPECT_EQ(edge["relevance"], 1.0);
            EXPECT_EQ(edge["explanation"], "You linked these");
            EXPECT_EQ(edge["relation_type"], "related");
            EXPECT_TRUE(edge["link_id"].is_string());
            // The edge keeps the occurrence's id as its target even though the node shown is the
            // parent. One such link is enough, and it has to come from the seed and counts chosen
            // above.
            for (const Json &s : seeded["series"])
                toOccurrence = toOccurrence || edge["target_id"] == s["occurrences"][0] || edge["target_id"] == s["occurrences"][1];
        }
    EXPECT_TRUE(toOccurrence);
}

// Parents are made before the items filed in them, as each child sends its parent's id. Filings, a
// mention and a manual link then stand in one reply.
TEST_F(GraphRoutesTest, FilingIsStructureAndStoredLinksAreRankedByTheirKind)
{
    const std::string area = make("/areas", Json{{"name", "Home"}});
    const std::string project = make("/projects", Json{{"name", "Garden"}, {"area_id", area}});
    const std::string sub = make("/projects", Json{{"name", "Beds"}, {"parent_project_id", project}});
    const std::string task = make("/tasks", Json{{"title", "Dig"}, {"project_id", project}, {"area_id", area}});
    const std::string loose = make("/notes", Json{{"title", "Seeds list"}, {"area_id", area}});
    const std::string goal = make("/goals", Json{{"title", "Grow food"}});
    const std::string subgoal = make("/goals", Json{{"title", "Tomatoes"}, {"parent_goal_id", goal}});
    // The mention form is a bracketed @title followed by type and id; it creates an edge by
    // itself, with no call to /links.
    const std::string mention = make("/tasks", Json{{"title", "Water"}, {"description", "After [@Dig](task:" + task + ")"}});
    const std::string manual = link("note", loose, "goal", goal);

    const Json g = graph();
    struct Case {
        std::string a, b;
        const char *relation, *tier, *kind;
        double relevance;
        std::string explanation;
    };
    // The same relation ranks by what is filed: in_area is secondary at 0.6 for a project but weak
    // at 0.4 for a note. Above the structural values stand the mention at 0.9 and the manual link
    // at 1.0.
    const Case cases[] = {
        {task, project, "in_project", "secondary", "structural", 0.7, "Filed in Garden"},
        {project, area, "in_area", "secondary", "structural", 0.6, "Filed in Home"},
        {loose, area, "in_area", "weak", "structural", 0.4, "Filed in Home"},
        {sub, project, "subproject_of", "secondary", "structural", 0.6, "Part of Garden"},
        {subgoal, goal, "subgoal_of", "secondary", "structural", 0.6, "Part of Grow food"},
        {mention, task, "references", "primary", "system", 0.9, "Mentioned in Water"},
        {loose, goal, "related", "primary", "manual", 1.0, "You linked these"},
    };
    for (const Case &c : cases) {
        const Json edge = edgeBetween(g, c.a, c.b);
        ASSERT_TRUE(edge.is_object()) << c.relation;
        EXPECT_EQ(edge["relation_type"], c.relation);
        EXPECT_EQ(edge["tier"], c.tier) << c.relation;
        EXPECT_EQ(edge["source_kind"], c.kind) << c.relation;
        EXPECT_DOUBLE_EQ(edge["relevance"].get<double>(), c.relevance) << c.relation;
        EXPECT_EQ(edge["explanation"], c.explanation) << c.relation;
        EXPECT_EQ(edge["relationship_state"], "established");
        // A structural edge comes from a field of the item and has no stored link, so link_id is
        // null for it; the mention and the manual link have one.
        EXPECT_EQ(edge["link_id"].is_null(), std::string_view(c.kind) == "structural") << c.relation;
        EXPECT_EQ(edge["source_id"], c.a) << "from the item to where it is filed";
    }
    EXPECT_TRUE(edgeBetween(g, task, area).is_null()) << "a task in a project is not also in its area";
    EXPECT_EQ(edgeBetween(g, loose, goal)["link_id"], manual);

    // A suggestion from a title the text names: inferred, weak, its weight.
    ASSERT_EQ(call("PUT", "/tasks/" + mention, Json{{"description", "We went over the Grow food plan."}}).status, 200);
    // The new description holds no mention form, only the goal's title in plain words, which is
    // why this edge is inferred and not established.
    const Json suggested = edgeBetween(graph(), mention, goal);
    ASSERT_TRUE(suggested.is_object());
    EXPECT_EQ(suggested["relationship_state"], "inferred");
    EXPECT_EQ(suggested["tier"], "weak");
    EXPECT_EQ(suggested["source_kind"], "system");
    EXPECT_DOUBLE_EQ(suggested["relevance"].get<double>(), 0.5);
    EXPECT_EQ(suggested["explanation"], "Mentions \"Grow food\"");
    EXPECT_TRUE(suggested["feedback_verdict"].is_null());
}

TEST_F(GraphRoutesTest, PeopleAndOrganizationsAreNodesWithWhereTheyWork)
{
    const std::string company = make("/organizations", Json{{"name", "Acme"}});
    const std::string team = make("/organizations", Json{{"name", "Design"}, {"parent_organization_id", company}});
    const std::string ann = make("/people", Json{{"name", "Ann Lee"}, {"organization_id", team}});
    const Json g = graph();
    EXPECT_EQ(nodeWith(g, ann)["type"], "person");
    EXPECT_EQ(nodeWith(g, ann)["title"], "Ann Lee");
    EXPECT_EQ(nodeWith(g, company)["type"], "organization");
    const Json works = edgeBetween(g, ann, team);
    ASSERT_TRUE(works.is_object());
    EXPECT_EQ(works["relation_type"], "works_at");
    // The explanation names the organization the edge leads to: the team for Ann, and below, the
    // company for the team.
    EXPECT_EQ(works["explanation"], "Works at Design");
    EXPECT_EQ(works["source_kind"], "structural");
    const Json part = edgeBetween(g, team, company);
    ASSERT_TRUE(part.is_object());
    EXPECT_EQ(part["relation_type"], "suborg_of");
    EXPECT_EQ(part["explanation"], "Part of Acme");
    EXPECT_EQ(call("GET", "/graph/edges?context_type=person&context_id=" + ann).status, 200);
}

TEST_F(GraphRoutesTest, TitlesOfAnyTextReachTheReplyIntact)
{
    // Quotes, a backslash, accented letters, a character beyond sixteen bits and a control
    // character have to pass through JSON and come back unchanged.
    const std::string quoted = make("/tasks", Json{{"title", "Say \"hi\" \\ back \u00e9t\u00e9 \U0001F331 \x01"}});
    const std::string broken = uuid();
    {
        // Bytes that are not UTF-8 cannot travel in a valid JSON request, so the row goes straight
        // into the database.
        server::Database db = database();
        server::Statement insert(db, "INSERT INTO tasks (user_id, id, title, created_at, updated_at) VALUES (?, ?, ?, 1, 1)");
        // 0xC3 opens a two-byte sequence, but a space follows; 0xFF never occurs in UTF-8. Each
        // becomes one replacement character, and the space between them survives.
        insert.bind(1, m_ann.id).bind(2, broken).bind(3, std::string("Caf\xC3 \xFF")).run();
    }
    const Json g = graph();
    ASSERT_TRUE(g.is_object()) << g;
    EXPECT_EQ(nodeWith(g, quoted)["title"], "Say \"hi\" \\ back \u00e9t\u00e9 \U0001F331 \x01");
    EXPECT_EQ(nodeWith(g, broken)["title"], "Caf\uFFFD \uFFFD") << "bytes that are no text";
}

// The chain is a, b, c by links, with a and far both filed in one project, so a step over a link
// can be told from a step over a filing.
TEST_F(GraphRoutesTest, AroundAnItemDirectlyAndNearby)
{
    const std::string project = make("/projects", Json{{"name", "Garden"}});
    const std::string a = make("/tasks", Json{{"title", "Dig"}, {"project_id", project}});
    const std::string b = make("/notes", Json{{"title", "Soil"}});
    const std::string c = make("/notes", Json{{"title", "Compost"}});
    const std::string far = make("/tasks", Json{{"title", "Mulch"}, {"project_id", project}});
    (void)link("task", a, "note", b);
    (void)link("note", b, "note", c);
    const std::string elsewhere = make("/tasks", Json{{"title", "Unrelated"}});

    const Json direct = graph("?context_type=task&context_id=" + a);
    EXPECT_EQ(nodeIds(direct), (std::set<std::string>{a, b, project}));
    EXPECT_FALSE(direct["scope_limited"].get<bool>());
    // Nearby goes on from b over its link to c. From the project it does not go on, or far would
    // be here as well.
    const Json nearby = graph("?context_type=task&context_id=" + a + "&scope=nearby");
    EXPECT_EQ(nodeIds(nearby), (std::set<std::string>{a, b, c, project}))
        << "one step further over the link, not over the filing";
    EXPECT_TRUE(nodeIds(graph()).count(elsewhere) && nodeIds(graph()).count(far));

    // Of many neighbours the 40 strongest.
    for (int i = 0; i < 45; ++i)
        (void)link("task", a, "task", make("/tasks", Json{{"title", "Near " + std::to_string(i)}}));
    // By now a has 47 edges: 45 new links, the one to b and its filing in the project.
    const Json limited = graph("?context_type=task&context_id=" + a + "&scope=nearby");
    EXPECT_TRUE(limited["scope_limited"].get<bool>());
    std::size_t aroundA = 0;
    for (const Json &edge : limited["edges"])
        aroundA += edge["source_id"] == a || edge["target_id"] == a;
    EXPECT_EQ(aroundA, 40u);
    EXPECT_FALSE(graph("?context_type=task&context_id=" + a)["scope_limited"].get<bool>());
}

TEST_F(GraphRoutesTest, UnknownKindsAndScopesAreRefusedAndOthersItemsAreNotFound)
{
    const std::string mine = make("/tasks", Json{{"title", "Mine"}});
    const std::string bobs = uuid();
    ASSERT_EQ(call("POST", "/tasks", Json{{"id", bobs}, {"title", "Bob's"}}, &m_bob).status, 201);
    struct Case {
        std::string query;
        int status;
    };
    // A bad parameter is a 400, an item that cannot be reached a 404. Kinds are case-sensitive,
    // and a scope needs an item. Bob's task gets the same 404 as an id that nothing has, so the
    // status does not tell that it exists. In the last 404 the encoded ampersand and equals sign
    // belong to the id; were they read as a second parameter, the request would succeed.
    const Case cases[] = {
        {"?context_type=tag&context_id=" + mine, 400},
        {"?context_type=Task&context_id=" + mine, 400},
        {"?context_type=task&context_id=" + mine + "&scope=far", 400},
        {"?scope=nearby", 400},
        {"?context_type=task", 400},
        {"?context_type=task&context_id=" + bobs, 404},
        {"?context_type=task&context_id=" + uuid(), 404},
        {"?context_type=note&context_id=" + mine, 404},
        {"?context_type=task&context_id=a%2F..%2Fb", 404},
        {"?context_type=task&context_id=" + mine + "%26scope%3Dnearby", 404},
        {"?context_type=task&context_id=" + mine, 200},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call("GET", "/graph/edges" + c.query).status, c.status) << c.query;
    EXPECT_EQ(send(*m_client, "GET", "/graph/edges").status, 401);
    EXPECT_FALSE(nodeIds(graph()).count(bobs)) << "nobody else's items";
}

TEST_F(GraphRoutesTest, TheWorkspaceIsCappedAtItsStrongestEdgesAndConnectedItems)
{
    // Written straight into the store: 5,100 tasks, 10,050 links among the first 4,000.
    {
        server::Database db = database();
        // One transaction for all 15,150 rows, so they are not committed one by one.
        db.execute("BEGIN");
        std::vector<std::string> ids;
        for (int i = 0; i < 5100; ++i) {
            ids.push_back(uuid());
            server::Statement insert(db, "INSERT INTO tasks (user_id, id, title, created_at, updated_at) VALUES (?, ?, ?, ?, ?)");
            insert.bind(1, m_ann.id).bind(2, ids.back()).bind(3, "T" + std::to_string(i)).bind(4, i).bind(5, i).run();
        }
        // Sources run through the first 4,000 tasks, and each round reaches one task further: task
        // 0 links to 1 at i = 0, to 2 at i = 4000 and to 3 at i = 8000. No pair repeats and none
        // links to itself, so every row counts as an edge of its own. Weights run from 0.00 to
        // 0.99 and start again after 100 links.
        for (int i = 0; i < 10050; ++i) {
            server::Statement insert(db, "INSERT INTO links (user_id, id, source_type, source_id, target_type, target_id, "
                                         "link_type, source_kind, relationship_state, weight, created_at) VALUES "
                                         "(?, ?, 'task', ?, 'task', ?, 'similar_to', 'system', 'inferred', ?, ?)");
            insert.bind(1, m_ann.id).bind(2, uuid()).bind(3, ids[std::size_t(i % 4000)])
                .bind(4, ids[std::size_t((i / 4000 + 1 + i) % 4000)]).bind(5, double(i % 100) / 100).bind(6, i).run();
        }
        db.execute("COMMIT");
    }
    const Json g = graph();
    EXPECT_TRUE(g["truncated"].get<bool>());
    EXPECT_EQ(g["total"], 10050);
    // The 50 weakest go. Weight 0.00 occurs 101 times, so the cut falls within those links.
    EXPECT_EQ(g["edges"].size(), 10000u);
    EXPECT_GE(g["edges"].back()["relevance"].get<double>(), 0.0);
    EXPECT_TRUE(g["nodes_truncated"].get<bool>());
    // Room for the 4,000 linked tasks and 1,000 of the 1,100 others.
    EXPECT_EQ(g["nodes"].size(), 5000u);
    std::set<std::string> shown = nodeIds(g);
    for (const Json &edge : g["edges"])
        EXPECT_TRUE(shown.count(edge["source_id"]) && shown.count(edge["target_id"]));
}

TEST_F(GraphRoutesTest, ClicksRaiseTheirLinksRelevanceUpToItsCap)
{
    const std::string a = make("/tasks", Json{{"title", "A"}});
    const std::string b = make("/tasks", Json{{"title", "B"}});
    const std::string mine = link("task", a, "task", b);
    const std::string x = uuid();
    const std::string y = uuid();
    ASSERT_EQ(call("POST", "/tasks", Json{{"id", x}, {"title", "X"}}, &m_bob).status, 201);
    ASSERT_EQ(call("POST", "/tasks", Json{{"id", y}, {"title", "Y"}}, &m_bob).status, 201);
    const Reply bobs = call("POST", "/links",
                            Json{{"source_type", "task"}, {"source_id", x}, {"target_type", "task"}, {"target_id", y},
                                 {"link_type", nullptr}, {"relation_type", nullptr}},
                            &m_bob);
    ASSERT_EQ(bobs.status, 201);

    // In order: no clicks, an empty list, a text in place of the list, an empty id, a wrong key
    // and a bare id in place of an object.
    const std::vector<std::pair<Json, int>> refused = {
        {Json::object(), 400},
        {Json{{"clicks", Json::array()}}, 400},
        {Json{{"clicks", "l1"}}, 400},
        {Json{{"clicks", Json::array({Json{{"link_id", ""}}})}}, 400},
        {Json{{"clicks", Json::array({Json{{"link", mine}}})}}, 400},
        {Json{{"clicks", Json::array({mine})}}, 400},
    };
    for (const auto &[body, status] : refused)
        EXPECT_EQ(call("POST", "/graph/clicks/batch", body).status, status) << body;
    // Each entry is valid, so only their number, 51, can be the reason for the refusal.
    Json tooMany = Json::array();
    for (int i = 0; i < 51; ++i)
        tooMany.push_back(Json{{"link_id", mine}});
    EXPECT_EQ(call("POST", "/graph/clicks/batch", Json{{"clicks", tooMany}}).status, 400);

    // Entries that are not Ann's links do not fail the batch but are left out of the count: of her
    // link, Bob's, an unknown id and a malformed one, one is accepted.
    const Reply counted = call("POST", "/graph/clicks/batch",
                               Json{{"clicks", Json::array({Json{{"link_id", mine}}, Json{{"link_id", bobs.body["id"]}},
                                                            Json{{"link_id", uuid()}}, Json{{"link_id", "not-an-id"}}})}});
    ASSERT_EQ(counted.status, 200) << counted.body;
    EXPECT_EQ(counted.body, (Json{{"accepted", 1}}));
    EXPECT_DOUBLE_EQ(edgeBetween(graph(), a, b)["relevance"].get<double>(), 1.02);
    EXPECT_DOUBLE_EQ(edgeBetween(graph("", &m_bob), x, y)["relevance"].get<double>(), 1.0) << "Bob's stays";

    // Repeats within a batch count one by one. At 0.02 a click, these and the one before make 21,
    // or 0.42 uncapped; the rise stops at 0.2, reached after ten, and the clicks beyond it are
    // still accepted.
    Json many = Json::array();
    for (int i = 0; i < 20; ++i)
        many.push_back(Json{{"link_id", mine}});
    EXPECT_EQ(call("POST", "/graph/clicks/batch", Json{{"clicks", many}}).body["accepted"], 20);
    EXPECT_DOUBLE_EQ(edgeBetween(graph(), a, b)["relevance"].get<double>(), 1.2) << "+0.2 at most";
}

// One suggestion goes through rejected, neutral and confirmed in turn, under the same id, so the
// order of the steps matters: each starts from the state the last one left.
TEST_F(GraphRoutesTest, AVerdictConfirmsRejectsOrClearsASuggestion)
{
    const std::string project = make("/projects", Json{{"name", "Launch plan"}});
    const Json delta = Json::array({Json{{"insert", "We went over the launch plan."}}});
    const Json content{{"document", Json{{"type", "page"},
                                         {"children", Json::array({Json{{"type", "paragraph"},
                                                                        {"data", Json{{"delta", delta}}}}})}}}};
    const std::string note = make("/notes", Json{{"title", "Weekly"}, {"content_delta", content.dump()}});
    const auto suggestions = [&] {
        return call("GET", "/graph/suggestions?entity_type=note&entity_id=" + note).body;
    };
    ASSERT_EQ(suggestions().size(), 1u);
    // A suggestion's id is that of its stored link, and serves for the feedback, the sync feed and
    // the link list alike.
    const std::string id = suggestions()[0]["id"];
    const auto verdict = [&](const Json &body) { return call("POST", "/graph/relationships/" + id + "/feedback", body); };
    // Taken before the verdict, so the feed read from here shows what the verdict changed.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];

    const Reply rejected = verdict(Json{{"verdict", "rejected"}});
    ASSERT_EQ(rejected.status, 200) << rejected.body;
    // A rejection changes the verdict, not the state: the link stays stored as inferred and is
    // hidden.
    EXPECT_EQ(rejected.body, (Json{{"relationship_state", "inferred"}, {"verdict", "rejected"}, {"applied", true}}));
    EXPECT_TRUE(suggestions().empty());
    EXPECT_TRUE(edgeBetween(graph(), note, project).is_null()) << "no inferred edge either";
    // The rejected link arrives as an upsert, so a syncing client can learn of it; the list holds
    // bare ids.
    const Json upserts = call("GET", "/sync/changes?since=" + cursor).body["changes"]["links"]["upserts"];
    EXPECT_NE(std::find(upserts.begin(), upserts.end(), Json(id)), upserts.end()) << upserts;
    // Saved again, the note does not suggest the pair again.
    ASSERT_EQ(call("PUT", "/notes/" + note, Json{{"content_delta", content.dump()}}).status, 200);
    EXPECT_TRUE(suggestions().empty());

    const Reply neutral = verdict(Json{{"verdict", "neutral"}});
    ASSERT_EQ(neutral.status, 200) << neutral.body;
    EXPECT_EQ(neutral.body["verdict"], nullptr);
    EXPECT_EQ(suggestions().size(), 1u) << "offered again";

    const Reply confirmed = verdict(Json{{"verdict", "confirmed"}});
    ASSERT_EQ(confirmed.status, 200) << confirmed.body;
    EXPECT_EQ(confirmed.body, (Json{{"relationship_state", "established"}, {"verdict", "confirmed"}, {"applied", true}}));
    EXPECT_TRUE(suggestions().empty());
    const Json links = call("GET", "/links/entity/note/" + note).body["links"];
    // Confirming turns the suggestion itself into a link: one entry, the same id, and still of
    // system kind, not manual.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["id"], id);
    EXPECT_EQ(links[0]["source_kind"], "system");
    EXPECT_EQ(links[0]["feedback_verdict"], "confirmed");

    EXPECT_EQ(send(*m_client, "POST", "/graph/relationships/" + id + "/feedback", R"({"verdict":"confirmed"})").status,
              401);
    struct Case {
        const char *what;
        std::string path;
        Json body;
        const Account *as;
        int status;
    };
    const std::string feedback = "/graph/relationships/" + id + "/feedback";
    // The first three spoil the body and get 400, the last three spoil the link or the user and
    // get 404. Another user's link looks the same as one that is not there.
    const std::vector<Case> cases = {
        {"another verdict", feedback, Json{{"verdict", "maybe"}}, nullptr, 400},
        {"a verdict that is no text", feedback, Json{{"verdict", 1}}, nullptr, 400},
        {"no verdict", feedback, Json::object(), nullptr, 400},
        {"another user's link", feedback, Json{{"verdict", "rejected"}}, &m_bob, 404},
        {"a link that is not there", "/graph/relationships/" + uuid() + "/feedback", Json{{"verdict", "rejected"}},
         nullptr, 404},
        {"an id that is no id", "/graph/relationships/a%2F..%2Fb/feedback", Json{{"verdict", "rejected"}}, nullptr, 404},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call("POST", c.path, c.body, c.as).status, c.status) << c.what;
    // Bob's refused attempt carried "rejected", which would show here.
    EXPECT_EQ(call("GET", "/links/entity/note/" + note).body["links"][0]["feedback_verdict"], "confirmed")
        << "nothing refused changed the link";
}

} // namespace
} // namespace server_tests::graph
