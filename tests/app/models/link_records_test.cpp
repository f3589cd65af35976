/*
 * Checks the records that describe links between items: stored links, linked entities, backlinks,
 * ranked edges, the scope of a graph view and the workspace graph reply. Most tests parse a
 * sample, change or remove keys and read it again, to settle which keys have defaults and which
 * fail the read. Unlike a list with skipped rows, the graph reply is read whole or not at all, so
 * one bad node or edge fails it and passes its message up. The edge sample is shared by the link
 * tests and the graph tests, so a change to it affects both.
 */
#include "app/models/graph_scope.h"
#include "app/models/link.h"

#include <QHash>

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;
using record_checks::roundTrip;

namespace {



// The creation time has six decimals, to see that the digits beyond milliseconds survive.
const char *kLink = R"({"id": "l1", "source_type": "task", "source_id": "t1",
  "target_type": "note", "target_id": "n1", "link_type": "related",
  "created_at": "2024-03-11T08:00:00.123456Z"})";

// Sets each optional value to something other than its default, for example a stack of 2 and a
// weight of 0.8, so that the defaults test can tell a fallback from the sent value.
const char *kLinked = R"({"id": "l1", "entity_type": "note", "entity_id": "n1",
  "canonical_id": "n1", "stack_count": 2, "title": "Plan", "link_type": "mention",
  "context_snippet": "see [[Plan]]", "is_completed": true, "source_kind": "structural",
  "relation_type": "references", "weight": 0.8, "relationship_state": "inferred",
  "feedback_verdict": "confirmed", "explanation": "Shared words"})";

// Includes nulls for the relation, the verdict and the explanation, which a backlink may lack.
const char *kBacklink = R"({"link_id": "l2", "source_type": "note", "source_id": "n2",
  "canonical_id": "n2", "stack_count": 1, "title": "Diary", "link_type": "related",
  "snippet": "met @Ann", "relation_type": null, "source_kind": "manual",
  "relationship_state": "established", "feedback_verdict": null,
  "link_created_at": "2024-03-10T20:00:00.000Z", "explanation": null})";

// An edge without a stored link, hence the null link_id. Its verdict is a made-up text, so any
// mapping onto a fixed set of values would alter it.
const char *kEdge = R"({"link_id": null, "source_type": "person", "source_id": "p1",
  "target_type": "organization", "target_id": "o1", "link_type": "structural",
  "relation_type": "works_at", "source_kind": "system", "relevance": 0.42, "tier": "primary",
  "relationship_state": "established", "feedback_verdict": "whatever-the-server-says",
  "explanation": "Works there"})";

// roundTrip takes the JSON text and returns the record it read, which lets each type be checked
// for a few values after the comparison.
TEST(LinkRecords, ServerObjectsReadAndWriteBackKeyForKey)
{
    const auto link = roundTrip<EntityLink>(kLink);
    // The fraction .123456 is split into fields: 123 milliseconds and 456 microseconds. The field
    // holds only the last three digits.
    EXPECT_EQ(link.createdAt.fields().microsecond, 456);
    const auto linked = roundTrip<LinkedEntity>(kLinked);
    EXPECT_EQ(linked.stackCount, 2);
    roundTrip<Backlink>(kBacklink);
    const auto edge = roundTrip<RankedEdge>(kEdge);
    EXPECT_EQ(edge.sourceKindRaw, QStringLiteral("system"));
    EXPECT_EQ(edge.tierRaw, QStringLiteral("primary"));
    EXPECT_EQ(edge.feedbackVerdictRaw, QStringLiteral("whatever-the-server-says"))
        << "raw texts are kept as sent";
}

// Runs twice, first with the keys erased and then with them null, and expects the same defaults
// both times.
TEST(LinkRecords, DefaultsForMissingOrNullValues)
{
    for (const bool asNull : {false, true}) {
        Json link = Json::parse(kLink);
        Json linked = Json::parse(kLinked);
        Json back = Json::parse(kBacklink);
        // Only linked entities have this many optional values. Links and backlinks are handled
        // below, because their lists are shorter.
        for (const char *key : {"stack_count", "is_completed", "source_kind", "weight", "link_type"})
            asNull ? void(linked[key] = nullptr) : void(linked.erase(key));
        for (Json *j : {&link, &back})
            asNull ? void((*j)["link_type"] = nullptr) : void(j->erase("link_type"));
        asNull ? void(back["source_kind"] = nullptr) : void(back.erase("source_kind"));

        EXPECT_EQ(readBoth<EntityLink>(link).linkType, QStringLiteral("related"));
        const auto l = readBoth<LinkedEntity>(linked);
        EXPECT_EQ(l.stackCount, 1);
        EXPECT_FALSE(l.isCompleted);
        EXPECT_EQ(l.sourceKind, QStringLiteral("manual"));
        EXPECT_EQ(l.weight, 0.0);
        EXPECT_EQ(l.linkType, QStringLiteral("related"));
        const auto b = readBoth<Backlink>(back);
        EXPECT_EQ(b.linkType, QStringLiteral("related"));
        // The default source kind depends on the record: "manual" for a linked entity but "system"
        // for a backlink. Sharing one default between them would be wrong.
        EXPECT_EQ(b.sourceKind, QStringLiteral("system"));
    }
    Json fractional = Json::parse(kLinked);
    // Stack counts are whole, so 3.9 is cut to 3.
    fractional["stack_count"] = 3.9;
    EXPECT_EQ(readBoth<LinkedEntity>(fractional).stackCount, 3);
}

// Each listed key is tested twice, once missing and once with the wrong kind of value.
TEST(LinkRecords, RequiredFieldsFailTheRead)
{
    // The reader is passed in as a lambda because the record type is a template argument that a
    // plain parameter cannot carry. An empty object serves as the wrong value since none of the
    // listed keys, be it text, number or time, accepts one.
    const auto fails = [](auto parse, const char *text, std::initializer_list<const char *> keys) {
        for (const char *key : keys) {
            Json missing = Json::parse(text);
            missing.erase(key);
            EXPECT_FALSE(parse(missing)) << key;
            Json wrong = Json::parse(text);
            wrong[key] = Json::object();
            EXPECT_FALSE(parse(wrong)) << key;
        }
    };
    fails([](const Json &j) { return tryReadBoth<EntityLink>(j).has_value(); }, kLink,
          {"id", "source_type", "source_id", "target_type", "target_id", "created_at"});
    fails([](const Json &j) { return tryReadBoth<LinkedEntity>(j).has_value(); }, kLinked,
          {"id", "entity_type", "entity_id", "title", "relationship_state"});
    // A backlink must state its stack_count, although a linked entity without one falls back to 1.
    fails([](const Json &j) { return tryReadBoth<Backlink>(j).has_value(); }, kBacklink,
          {"link_id", "source_type", "source_id", "canonical_id", "stack_count", "title",
           "relationship_state", "link_created_at"});
    // Leaves out link_id and feedback_verdict, the two keys an edge may lack. The explanation is
    // required here, while a backlink may have null for it.
    fails([](const Json &j) { return tryReadBoth<RankedEdge>(j).has_value(); }, kEdge,
          {"source_type", "source_id", "target_type", "target_id", "link_type", "relation_type",
           "source_kind", "relevance", "tier", "relationship_state", "explanation"});
}

// Compares the encoded text itself, so key order and the explicit null for relation_type are both
// fixed. The four values given are the two ends of the link; the link type falls back to
// "related".
TEST(LinkRecords, CreateRequestBody)
{
    CreateLinkRequest r{QStringLiteral("task"), QStringLiteral("t1"), QStringLiteral("note"),
                        QStringLiteral("n1")};
    EXPECT_EQ(encode(r), R"({"source_type":"task","source_id":"t1","target_type":"note",)"
                         R"("target_id":"n1","link_type":"related","relation_type":null})");
    r.relationType = QStringLiteral("references");
    EXPECT_EQ(toJson(r)["relation_type"], "references");
    EXPECT_TRUE(toString(r).startsWith(QStringLiteral("CreateLinkRequest(sourceType: task, ")));
}

// Changes a single number to show that it counts in both equality and the hash, then checks the
// printed forms.
TEST(LinkRecords, EqualityHashAndPrintedForm)
{
    const auto a = readBoth<RankedEdge>(Json::parse(kEdge));
    RankedEdge b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    // A step of 0.01 is enough to make the edges differ; relevance is compared exactly as far as
    // this shows, not rounded to one decimal.
    b.relevance = 0.43;
    EXPECT_NE(a, b) << "only the relevance differs";
    EXPECT_NE(hashRecord(a), hashRecord(b));

    EXPECT_TRUE(toString(a).startsWith(QStringLiteral("RankedEdge(linkId: null, sourceType: person, ")));
    EXPECT_TRUE(toString(a).contains(QStringLiteral(", sourceKindRaw: system, relevance: 0.42, tierRaw: primary, ")));
    // The only form compared in full. The time prints with a space instead of the T and keeps all
    // six decimals.
    EXPECT_EQ(toString(readBoth<EntityLink>(Json::parse(kLink))),
              QStringLiteral("EntityLink(id: l1, sourceType: task, sourceId: t1, targetType: note, "
                             "targetId: n1, linkType: related, "
                             "createdAt: 2024-03-11 08:00:00.123456Z)"));
    EXPECT_TRUE(toString(readBoth<LinkedEntity>(Json::parse(kLinked)))
                    .startsWith(QStringLiteral("LinkedEntity(id: l1, ")));
    EXPECT_TRUE(toString(readBoth<Backlink>(Json::parse(kBacklink)))
                    .startsWith(QStringLiteral("Backlink(linkId: l2, ")));
}

// A scope is a focus key and a density. The density matters only when there is a focus; without
// one it is turned into "all", so that scopes showing the same thing are equal and hash alike.
TEST(GraphScope, FocusDensityEqualityAndPrintedForm)
{
    const GraphScope nearby(QStringLiteral("task:t1"), GraphDensity::nearby);
    EXPECT_EQ(nearby.density(), GraphDensity::nearby);
    EXPECT_EQ(nearby, GraphScope(QStringLiteral("task:t1"), GraphDensity::nearby));
    // Equal scopes must have equal hashes under qHash, which QSet uses, and also under std::hash,
    // checked below for the standard containers.
    EXPECT_EQ(qHash(nearby), qHash(GraphScope(QStringLiteral("task:t1"), GraphDensity::nearby)));
    EXPECT_NE(nearby, GraphScope(QStringLiteral("task:t1"), GraphDensity::direct));
    // The focus key includes the kind of item, so a task and a note with the same id are two
    // different scopes.
    EXPECT_NE(nearby, GraphScope(QStringLiteral("note:t1"), GraphDensity::nearby));

    // Without a focus the whole workspace is shown, whatever the density unit holds.
    for (GraphDensity d : {GraphDensity::direct, GraphDensity::nearby, GraphDensity::all}) {
        // Each density is passed in, and each must come out as "all". If the given value were
        // kept, one view could exist under three unequal keys.
        const GraphScope workspace(std::nullopt, d);
        EXPECT_EQ(workspace.density(), GraphDensity::all);
        EXPECT_EQ(workspace, GraphScope(std::nullopt, GraphDensity::all));
        EXPECT_EQ(std::hash<GraphScope>()(workspace),
                  std::hash<GraphScope>()(GraphScope(std::nullopt, GraphDensity::all)));
    }
    EXPECT_NE(GraphScope(std::nullopt, GraphDensity::all),
              GraphScope(QString(), GraphDensity::all)) << "an empty key is still a focus";

    EXPECT_EQ(toString(nearby), QStringLiteral("GraphScope(task:t1, GraphDensity.nearby)"));
    // Built with "direct" but printed as "all", so the printed form shows the density in effect
    // and not the one passed in.
    EXPECT_EQ(toString(GraphScope(std::nullopt, GraphDensity::direct)),
              QStringLiteral("GraphScope(null, GraphDensity.all)"));

    // The two equal scopes collapse into one entry, which needs equality and qHash to agree.
    QSet<GraphScope> scopes = {nearby, GraphScope(QStringLiteral("task:t1"), GraphDensity::nearby)};
    EXPECT_EQ(scopes.size(), 1);
}

// ---- the graph reply -----------------------------------------------------------------------

const char *kNode = R"({"id": "t2", "type": "task", "canonical_id": "t1",
  "stacked_ids": ["t1", "t2", "t3"], "stack_count": 3, "title": "Water plants",
  "subtitle": "Every week", "is_completed": false})";

// Builds a valid reply with one node and one edge. It is made anew on each call, so a test can
// spoil its copy without touching the next. The flag nodes_truncated alone is true, so mixing it
// up with one of the other flags would be seen.
Json graphReply()
{
    return Json{{"nodes", Json::array({Json::parse(kNode)})},
                {"edges", Json::array({Json::parse(kEdge)})},
                {"total", 1},
                {"truncated", false},
                {"nodes_truncated", true},
                {"scope_limited", false}};
}

// A node must pass three rules, checked in this order: a known type, a stack that contains both
// its own id and its canonical id, and a count of at least 1. The first broken rule supplies the
// message.
TEST(GraphReply, ANodeReadsItsStackAndANodeThatBreaksARuleFailsWithItsMessage)
{
    const auto node = readBoth<WorkspaceGraphNode>(Json::parse(kNode));
    // The sample meets the stack rule with id t2 and canonical id t1, both among t1, t2 and t3.
    EXPECT_EQ(node.stackedIds, (QList<QString>{"t1", "t2", "t3"}));
    EXPECT_EQ(node.stackCount, 3);
    EXPECT_EQ(node.subtitle, QStringLiteral("Every week"));

    const QString stack = QStringLiteral("Scoped graph node must include its representative and canonical ID");
    const QString count = QStringLiteral("Scoped graph node stack_count must be >= 1");
    // Pairs the keys to overwrite with the exact message expected. The description only labels a
    // failure.
    struct Case {
        const char *what;
        Json change;
        QString message;
    };
    // Two cases break two rules at once to fix the order of the checks. The count of 0.9 is cut to
    // 0 first and so fails like 0 does, and "Task" fails because types are matched with their
    // case.
    const Case cases[] = {
        {"a tag", {{"type", "tag"}}, QStringLiteral("Unknown graph node type: tag")},
        {"a date", {{"type", "date"}}, QStringLiteral("Unknown graph node type: date")},
        {"a capital letter", {{"type", "Task"}}, QStringLiteral("Unknown graph node type: Task")},
        {"the type before the stack", {{"type", "tag"}, {"stacked_ids", Json::array()}},
         QStringLiteral("Unknown graph node type: tag")},
        {"no stacked ids", {{"stacked_ids", Json::array()}}, stack},
        {"the id missing from the stack", {{"stacked_ids", Json::array({"t1", "t3"})}}, stack},
        {"the canonical id missing from the stack", {{"stacked_ids", Json::array({"t2", "t3"})}}, stack},
        {"a count of 0", {{"stack_count", 0}}, count},
        {"a count of 0.9", {{"stack_count", 0.9}}, count},
        {"both wrong: the stack wins", {{"stacked_ids", Json::array()}, {"stack_count", 0}}, stack},
    };
    for (const Case &c : cases) {
        Json j = Json::parse(kNode);
        // update overwrites only the keys named in the change and leaves the rest of the valid
        // node alone, so nothing else can cause the failure.
        j.update(c.change);
        QString error;
        EXPECT_FALSE(tryReadBoth<WorkspaceGraphNode>(j, &error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        // The same message fails the whole reply.
        Json reply = graphReply();
        // Added behind a good node. The reply must still fail as a whole, since dropping the node
        // could leave edges pointing at nothing.
        reply["nodes"].push_back(j);
        EXPECT_FALSE(tryReadBoth<WorkspaceGraph>(reply, &error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
    Json missing = Json::parse(kNode);
    missing.erase("is_completed");
    EXPECT_FALSE(tryReadBoth<WorkspaceGraphNode>(missing)) << "a missing completion is no false";
}

// The first part reads a reply with loosened but acceptable values; the rest shows that any of the
// listed faults rejects all of it.
TEST(GraphReply, TheReplyReadsWholeOrNotAtAll)
{
    Json j = graphReply();
    // The total is cut to 12 although only one node is present, so it is not compared with the
    // length of the list.
    j["total"] = 12.7;
    // A whole relevance is accepted and read as 3.0, which also shows that values above 1 are not
    // refused.
    j["edges"][0]["relevance"] = 3;
    // Both erased keys are optional for an edge, so the edge stays and the two fields are empty.
    j["edges"][0].erase("link_id");
    j["edges"][0].erase("feedback_verdict");
    const auto reply = readBoth<WorkspaceGraph>(j);
    EXPECT_EQ(reply.total, 12);
    ASSERT_EQ(reply.edges.size(), 1);
    EXPECT_EQ(reply.edges[0].relevance, 3.0);
    EXPECT_FALSE(reply.edges[0].linkId);
    EXPECT_FALSE(reply.edges[0].feedbackVerdictRaw);
    EXPECT_TRUE(reply.nodesTruncated);
    // Stops the test if the list is not as expected, since the next line indexes into it.
    ASSERT_EQ(reply.nodes.size(), 1);
    EXPECT_EQ(reply.nodes[0].title, QStringLiteral("Water plants"));

    for (const char *key : {"nodes", "edges", "total", "truncated", "nodes_truncated", "scope_limited"}) {
        Json missing = graphReply();
        missing.erase(key);
        EXPECT_FALSE(tryReadBoth<WorkspaceGraph>(missing)) << key;
        Json wrong = graphReply();
        // The text "yes" is wrong for all six keys, as they are lists, a number or booleans. The
        // flags are required too: a missing one does not read as false.
        wrong[key] = "yes";
        EXPECT_FALSE(tryReadBoth<WorkspaceGraph>(wrong)) << key;
    }
    Json noExplanation = graphReply();
    // A required key is missing one level down, inside the edge, and that fails the reply just as
    // a bad node does.
    noExplanation["edges"][0].erase("explanation");
    EXPECT_FALSE(tryReadBoth<WorkspaceGraph>(noExplanation));
    Json notAnObject = graphReply();
    // A bare number where a node should be is not skipped either.
    notAnObject["nodes"].push_back(1);
    EXPECT_FALSE(tryReadBoth<WorkspaceGraph>(notAnObject));
}

// The written form of an edge does not depend on which optional keys were received: one is removed
// first and must still appear, in its usual place.
TEST(GraphReply, AnEdgeWritesBackItsThirteenKeysInOrder)
{
    Json j = Json::parse(kEdge);
    j.erase("feedback_verdict");
    const auto edge = readBoth<RankedEdge>(j);
    const Json written = toJson(edge);
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"link_id", "source_type", "source_id", "target_type", "target_id",
                                        "link_type", "relation_type", "source_kind", "relevance", "tier",
                                        "relationship_state", "feedback_verdict", "explanation"}));
    EXPECT_TRUE(written["link_id"].is_null());
    // The erased verdict comes back as an explicit null, twelfth of the thirteen keys.
    EXPECT_TRUE(written["feedback_verdict"].is_null());
    EXPECT_EQ(written["relevance"], 0.42);
    // Missing and null read alike, so the written edge equals the one read without the key.
    EXPECT_EQ(readBoth<RankedEdge>(written), edge);
}

} // namespace
