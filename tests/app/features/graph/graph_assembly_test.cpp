// A graph reply assembled: stacks folded (of any kind), undrawable edges dropped and counted in
// one warning, one edge per pair, degrees, order, colours, and the shared graph itself.
#include "tests/app/features/graph/graph_fixtures.h"

#include "app/models/record.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace {

using namespace graph;
using namespace graph_test;
using models::EdgeRelationshipState;

// The warning up to its number, so one constant serves to find the line, to prove its absence and
// to check the count that follows.
const QString kDropped = QStringLiteral("[graph] assembleGraphData: dropped ");

// Folding changes where an edge ends but not what it remembers: the key names the node drawn,
// while the raw ids still name the items the link was made between.
TEST(GraphAssembly, AnEdgeToAStackedIdEndsAtItsNodeAndKeepsTheRawId)
{
    // F17: stacks of every kind fold, not only task series.
    for (const QString kind : {QStringLiteral("task"), QStringLiteral("note"), QStringLiteral("person")}) {
        toolkit::log::Capture log;
        // replyNode puts the node's own id first, so this node stacks 42 and 99. The edge from 99
        // must then end at the node keyed 42.
        const GraphData g = assembleGraphData(reply(
            {replyNode(kind + QStringLiteral(":42"), {QStringLiteral("99")}), replyNode(QStringLiteral("project:1"))},
            {{kind + QStringLiteral(":99"), QStringLiteral("project:1")}}));
        // Fatal, because the next line reads the first edge.
        ASSERT_EQ(g.edges().size(), 1u) << kind.toStdString();
        const GraphEdge &edge = g.edges()[0];
        EXPECT_EQ(edge.sourceKey(), kind + QStringLiteral(":42"));
        EXPECT_EQ(edge.rawSourceId, QStringLiteral("99"));
        EXPECT_EQ(edge.rawTargetId, QStringLiteral("1"));
        EXPECT_EQ(degreeOf(g, kind + QStringLiteral(":42")), 1);
        EXPECT_FALSE(log.contains(kDropped));
        // The ends are indices into nodeKeys(), held in the order of edges(), so entry 0 belongs
        // to the edge checked above.
        const GraphData::Ends ends = g.edgeEnds()[0];
        EXPECT_EQ(g.nodeKeys()[std::size_t(ends.source)], kind + QStringLiteral(":42"));
        EXPECT_EQ(g.nodeKeys()[std::size_t(ends.target)], QStringLiteral("project:1"));
    }
}

// Two reasons for an edge to go missing are kept apart: one that folds onto a single node is
// expected and silent, one whose end isn't in the reply is worth a warning.
TEST(GraphAssembly, EdgesInsideASeriesVanishAndEdgesToMissingItemsAreCountedOnce)
{
    toolkit::log::Capture log;
    // 43 is stacked under 42, so both ends resolve to the same node and the edge would be a loop.
    const GraphData inside = assembleGraphData(reply(
        {replyNode(QStringLiteral("task:42"), {QStringLiteral("43")})}, {{QStringLiteral("task:42"), QStringLiteral("task:43")}}));
    EXPECT_TRUE(inside.edges().empty());
    EXPECT_FALSE(log.contains(kDropped)) << "not counted as dropped";

    // Three of the four edges touch note:5 or person:9, which the reply has no nodes for. They
    // share one warning with the count 3 instead of giving three lines.
    const GraphData missing = assembleGraphData(reply(
        {replyNode(QStringLiteral("task:1")), replyNode(QStringLiteral("note:2"))},
        {{QStringLiteral("task:1"), QStringLiteral("note:5")},
         {QStringLiteral("note:5"), QStringLiteral("note:2")},
         {QStringLiteral("person:9"), QStringLiteral("task:1")},
         {QStringLiteral("task:1"), QStringLiteral("note:2")}}));
    // The surviving edge runs from the task to the note, but a pair key puts its two keys in text
    // order, so the note comes first.
    EXPECT_EQ(pairsOf(missing), QStringList{QStringLiteral("note:2|task:1")});
    const QStringList lines = log.lines().filter(kDropped);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(kDropped + QStringLiteral("3 edge(s) whose endpoints the server did not hydrate")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("900")));
}

// Direction doesn't make a second pair: a to b and b to a compete for one place. The degree counts
// established edges only, which is why the kept state shows in it.
TEST(GraphAssembly, OneEdgePerPairAndAnEstablishedEdgeDisplacesAnInferredOne)
{
    const QString a = QStringLiteral("task:a");
    const QString b = QStringLiteral("note:b");
    const QString c = QStringLiteral("person:c");
    struct Case {
        const char *what;
        std::vector<EdgeRow> edges;
        const char *keptState;
        int degree;
    };
    // The degree is that of b. In the first row a also has an edge to c, which must not leak into
    // it; with two inferred edges one is kept and drawn, yet b stays at 0.
    const Case cases[] = {
        {"inferred then established",
         {{a, b, "system", "inferred", 0.5}, {b, a, "manual", "established", 0.5}, {a, c, "manual", "established", 0.4}},
         "established",
         1},
        {"established then inferred", {{a, b, "manual", "established", 0.5}, {a, b, "system", "inferred", 0.5}},
         "established", 1},
        {"two inferred", {{a, b, "system", "inferred", 0.5}, {b, a, "system", "inferred", 0.5}}, "inferred", 0},
        {"two established", {{a, b, "manual", "established", 0.5}, {b, a, "structural", "established", 0.5}},
         "established", 1},
    };
    // reply() takes initializer lists, so the edges of a case held in a vector are appended
    // afterwards.
    for (const Case &c0 : cases) {
        models::WorkspaceGraph r = reply({replyNode(a), replyNode(b), replyNode(c)}, {});
        for (const EdgeRow &e : c0.edges)
            r.edges.append(replyEdge(e));
        const GraphData g = assembleGraphData(r);
        const auto ab = std::find_if(g.edges().begin(), g.edges().end(),
                                     [&](const GraphEdge &e) { return e.pairKey() == pairKeyOf(a, b); });
        // Checked before the iterator is dereferenced below.
        ASSERT_NE(ab, g.edges().end()) << c0.what;
        // Compared as a string_view, since comparing two char pointers would compare addresses.
        EXPECT_EQ(ab->isInferred(), std::string_view(c0.keptState) == "inferred") << c0.what;
        EXPECT_EQ(std::count_if(g.edges().begin(), g.edges().end(),
                                [&](const GraphEdge &e) { return e.pairKey() == pairKeyOf(a, b); }),
                  1)
            << c0.what;
        EXPECT_EQ(degreeOf(g, b), c0.degree) << c0.what;
    }
    // The established edge takes the inferred one's place: ahead of a later edge of equal relevance.
    const GraphData g = assembleGraphData(reply({replyNode(a), replyNode(b), replyNode(c)},
                                                {{a, b, "system", "inferred", 0.5},
                                                 {a, c, "manual", "established", 0.5},
                                                 {b, a, "structural", "established", 0.5}}));
    // All three relevances are 0.5, so relevance can't decide the order. The pair a–b leads only
    // because the replacement took over the first position instead of being appended.
    EXPECT_EQ(pairsOf(g), (QStringList{pairKeyOf(a, b), pairKeyOf(a, c)}));
    // Structural occurs in the third row alone, which proves that the inferred edge was replaced
    // and not merely relabelled.
    EXPECT_EQ(g.edges()[0].sourceKind, models::EdgeSourceKind::structural);
}

// Nodes go from the lowest degree to the highest, edges from the highest relevance to the lowest.
TEST(GraphAssembly, NodesByDegreeEdgesByRelevanceAndTheCountersKept)
{
    models::WorkspaceGraph r = reply({replyNode(QStringLiteral("task:hub")), replyNode(QStringLiteral("note:1")),
                                      replyNode(QStringLiteral("note:2")), replyNode(QStringLiteral("note:3"))},
                                     {{QStringLiteral("task:hub"), QStringLiteral("note:1"), "manual", "established", 0.2},
                                      {QStringLiteral("task:hub"), QStringLiteral("note:2"), "manual", "established", 0.9},
                                      {QStringLiteral("note:3"), QStringLiteral("note:2"), "manual", "established", 0.5}});
    // Overwrites the 3 that reply() counted: the totals and flags are the server's word and are
    // not recomputed from the edges that arrived.
    r.total = 40;
    r.truncated = true;
    r.scopeLimited = true;
    const GraphData g = assembleGraphData(r);
    // note:1 and note:3 have degree 1, task:hub and note:2 have 2. Equal degrees keep the order of
    // the reply, so the hub stands before note:2 although its key sorts after it.
    EXPECT_EQ(keysOf(g), (QStringList{QStringLiteral("note:1"), QStringLiteral("note:3"), QStringLiteral("task:hub"),
                                      QStringLiteral("note:2")}));
    std::vector<double> relevances;
    for (const GraphEdge &e : g.edges())
        relevances.push_back(e.relevance);
    EXPECT_EQ(relevances, (std::vector<double>{0.9, 0.5, 0.2}));
    EXPECT_EQ(g.total(), 40);
    EXPECT_TRUE(g.truncated());
    EXPECT_FALSE(g.nodesTruncated());
    EXPECT_TRUE(g.scopeLimited());
    EXPECT_EQ(g.hiddenUnconnectedCount(), 0);

    // A reply without nodes still has its counters read, so a graph with nothing to draw can say
    // that something was left out.
    models::WorkspaceGraph empty;
    empty.total = 7;
    empty.nodesTruncated = true;
    const GraphData none = assembleGraphData(empty);
    EXPECT_TRUE(none.nodes().empty());
    EXPECT_TRUE(none.edges().empty());
    EXPECT_EQ(none.total(), 7);
    EXPECT_TRUE(none.nodesTruncated());
}

// One unreadable edge gives no partial graph. Each row repairs one more field than the row before,
// so the message shows which field is read first: source kind, tier, state, then verdict.
TEST(GraphAssembly, AnEnumOutsideItsTableFailsTheWholeGraphInOrder)
{
    struct Case {
        const char *sourceKind;
        const char *tier;
        const char *state;
        std::optional<QString> verdict;
        const char *message;
    };
    const Case cases[] = {
        {"human", "lowest", "maybe", QStringLiteral("perhaps"), "Unknown edge source kind: human"},
        {"manual", "lowest", "maybe", QStringLiteral("perhaps"), "Unknown edge tier: lowest"},
        {"manual", "weak", "maybe", QStringLiteral("perhaps"), "Unknown relationship state: maybe"},
        {"manual", "weak", "inferred", QStringLiteral("perhaps"), "Unknown feedback verdict: perhaps"},
    };
    for (const Case &c : cases) {
        // Valid in each field by default; the raw texts are then replaced, because a typed enum
        // couldn't hold a wrong value.
        models::RankedEdge edge = replyEdge({QStringLiteral("task:1"), QStringLiteral("note:2")});
        edge.sourceKindRaw = QString::fromLatin1(c.sourceKind);
        edge.tierRaw = QString::fromLatin1(c.tier);
        edge.relationshipStateRaw = QString::fromLatin1(c.state);
        edge.feedbackVerdictRaw = c.verdict;
        models::WorkspaceGraph r = reply({replyNode(QStringLiteral("task:1")), replyNode(QStringLiteral("note:2"))}, {});
        r.edges.append(edge);
        try {
            (void)assembleGraphData(r);
            // Reached only if the assembly did not throw.
            ADD_FAILURE() << c.message;
        } catch (const models::RecordReadError &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.message));
        }
    }
    // The verdicts the client reads; "neutral" is none.
    for (const auto &[raw, verdict] : std::vector<std::pair<std::optional<QString>, std::optional<models::RelationshipVerdict>>>{
             {std::nullopt, std::nullopt},
             {QStringLiteral("neutral"), std::nullopt},
             {QStringLiteral("confirmed"), models::RelationshipVerdict::confirmed},
             {QStringLiteral("rejected"), models::RelationshipVerdict::rejected}}) {
        // Converted alone, without a graph around it, as the verdict depends on the edge's own
        // text.
        models::RankedEdge edge = replyEdge({QStringLiteral("task:1"), QStringLiteral("note:2")});
        edge.feedbackVerdictRaw = raw;
        EXPECT_EQ(GraphEdge::fromRankedEdge(edge).verdict, verdict);
    }
}

TEST(GraphAssembly, ACompletedItemIsFadedAndKeysAndPairsReadAsText)
{
    GraphNode open;
    open.type = QStringLiteral("task");
    open.id = QStringLiteral("42");
    EXPECT_EQ(open.color().name(), QStringLiteral("#046f84"));
    GraphNode done = open;
    // Completion is the only difference between the two nodes, so it alone accounts for the duller
    // colour.
    done.isCompleted = true;
    EXPECT_EQ(done.color().name(), QStringLiteral("#35575e"));
    EXPECT_EQ(open.key(), QStringLiteral("task:42"));
    // Both argument orders give one key, the smaller text first; the search for duplicate pairs
    // rests on this.
    EXPECT_EQ(pairKeyOf(u"task:42", u"note:7"), QStringLiteral("note:7|task:42"));
    EXPECT_EQ(pairKeyOf(u"note:7", u"task:42"), QStringLiteral("note:7|task:42"));

    // Fields not named keep their values, and naming none gives an equal node. Setting a group
    // weight is what makes the copy a group.
    const GraphNode group = open.copyWith({.degree = 3, .subtitle = QStringLiteral("3 items"), .groupWeight = 0.5});
    EXPECT_EQ(group.degree, 3);
    EXPECT_EQ(group.subtitle, QStringLiteral("3 items"));
    EXPECT_TRUE(group.isGroup());
    EXPECT_EQ(open.copyWith({}), open);
}

// Identity and equality are separate questions: a copy is the same object, a second assembly of
// the same input is only equal.
TEST(GraphAssembly, AGraphIsOneSharedValue)
{
    const GraphData g = graphOf({QStringLiteral("task:1"), QStringLiteral("note:2")},
                                {{QStringLiteral("task:1"), QStringLiteral("note:2")}});
    const GraphData copy = g;
    EXPECT_TRUE(copy.isSameObject(g));
    // The same address, so copying a graph does not copy its nodes.
    EXPECT_EQ(copy.nodes().data(), g.nodes().data());
    const GraphData again = graphOf({QStringLiteral("task:1"), QStringLiteral("note:2")},
                                    {{QStringLiteral("task:1"), QStringLiteral("note:2")}});
    EXPECT_FALSE(again.isSameObject(g));
    EXPECT_EQ(again, g) << "equal by value";
    EXPECT_NE(graphOf({QStringLiteral("task:1")}, {}), g);
    EXPECT_TRUE(GraphData().isSameObject(GraphData())) << "one empty graph";
    EXPECT_EQ(g.nodeForKey(u"note:2")->id, QStringLiteral("2"));
    // Null answers an unknown item, a key without a colon and a lookup in the empty graph alike,
    // so callers must check before they dereference.
    EXPECT_EQ(g.nodeForKey(u"note:3"), nullptr);
    EXPECT_EQ(g.nodeForKey(u"note"), nullptr);
    EXPECT_EQ(g.possibleEdgeCount(), 0);
    EXPECT_EQ(GraphData().nodeForKey(u"task:1"), nullptr);
}

} // namespace
