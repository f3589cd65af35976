// The graph the screen shows: the items view (anchor, kinds, weak and inferred edges, reach,
// unconnected items), the grouped view by filing, the search and the connected keys.
#include "tests/app/features/graph/graph_fixtures.h"

#include "app/features/graph/state/graph_views.h"

#include <gtest/gtest.h>

namespace {

using namespace graph;
using namespace graph_test;
using models::GraphDensity;

// Eight kinds, passed as the kind filter so that a node missing from a result was dropped by
// density, anchor or connection and not by its kind. The kind is the part of a key before the
// colon.
const QSet<QString> kAllKinds = {"task", "note", "person", "organization", "project", "area", "goal", "habit"};

// Takes its list by value, so the caller's order survives the in-place sort. It is used where
// order is not under test; the expected lists beside it must then be written in alphabetical
// order, such as goal:5, note:2, task:1.
QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// Below density all, the items view needs an anchor that resolves to a node. Without one it comes
// back empty, yet total and truncated are still carried over from the reply, and nothing counts as
// hidden although the only-connected switch is on.
TEST(GraphItemsView, ScopedToNothingShowsNothingButKeepsTheCounters)
{
    models::WorkspaceGraph r = reply({replyNode("task:1"), replyNode("note:2")}, {{"task:1", "note:2"}});
    r.total = 9;
    r.truncated = true;
    const GraphData g = assembleGraphData(r);
    for (const GraphDensity density : {GraphDensity::direct, GraphDensity::nearby}) {
        // No anchor at all and an anchor that no node answers to must behave the same, so both run
        // at both densities.
        for (const std::optional<QString> anchor : {std::optional<QString>(), std::optional<QString>("task:404")}) {
            const GraphData shown = filterGraphForView(g, density, kAllKinds, anchor, true, false);
            EXPECT_TRUE(shown.nodes().empty());
            EXPECT_TRUE(shown.edges().empty());
            EXPECT_EQ(shown.total(), 9);
            EXPECT_TRUE(shown.truncated());
            EXPECT_EQ(shown.hiddenUnconnectedCount(), 0);
        }
    }
    // Density all needs no anchor. Both nodes survive the only-connected switch because the one
    // edge joins them.
    EXPECT_EQ(filterGraphForView(g, GraphDensity::all, kAllKinds, std::nullopt, true, false).nodes().size(), 2u);
}

// Each case starts from task:1 with both switches on, so what is missing was left out by the reach
// or by the rule for inferred edges. Direct takes the anchor's own neighbours; nearby goes one
// step further, but only through neighbours whose edge may carry the walk on.
TEST(GraphItemsView, ReachFollowsTheDensityAndOnlyStrongNeighboursGoFurther)
{
    struct Case {
        const char *what;
        std::vector<EdgeRow> edges;
        GraphDensity density;
        QStringList shown;
    };
    const EdgeRow manual{"task:1", "note:2"};
    const EdgeRow onward{"note:2", "person:3"};
    // Differs from the manual row only in its source kind. At nearby it still brings in project:4,
    // but the walk stops there: person:3 stays out although an edge leads to it. Otherwise one
    // project would pull in whatever else is tied to it.
    const EdgeRow filed{"task:1", "project:4", "structural"};
    const EdgeRow beyond{"project:4", "person:3"};
    // An inferred edge is drawn at nearby alone. Direct and all leave it out even with weak edges
    // switched on, and goal:5 goes with it, since no other edge reaches it.
    const EdgeRow suggested{"task:1", "goal:5", "system", "inferred", 0.5, "weak"};
    const Case cases[] = {
        {"direct", {manual, onward}, GraphDensity::direct, {"note:2", "task:1"}},
        {"nearby: one step further", {manual, onward}, GraphDensity::nearby, {"note:2", "person:3", "task:1"}},
        {"filed, direct", {filed, beyond}, GraphDensity::direct, {"project:4", "task:1"}},
        {"filed, nearby: nothing beyond", {filed, beyond}, GraphDensity::nearby, {"project:4", "task:1"}},
        {"inferred at nearby", {manual, suggested}, GraphDensity::nearby, {"goal:5", "note:2", "task:1"}},
        {"inferred hidden at direct", {manual, suggested}, GraphDensity::direct, {"note:2", "task:1"}},
        {"inferred hidden at all", {manual, suggested}, GraphDensity::all, {"note:2", "task:1"}},
    };
    for (const Case &c : cases) {
        // The five nodes are the same in every case; only the edges vary. A key that is absent
        // from the result was therefore filtered out and not missing from the reply.
        models::WorkspaceGraph r = reply({replyNode("task:1"), replyNode("note:2"), replyNode("person:3"),
                                          replyNode("project:4"), replyNode("goal:5")},
                                         {});
        for (const EdgeRow &e : c.edges)
            r.edges.append(replyEdge(e));
        const GraphData shown =
            filterGraphForView(assembleGraphData(r), c.density, kAllKinds, QStringLiteral("task:1"), true, true);
        EXPECT_EQ(sorted(keysOf(shown)), c.shown) << c.what;
        // An edge may stay only if both its ends do, or it would point at a node that is not on
        // the screen.
        for (const GraphEdge &e : shown.edges())
            EXPECT_TRUE(c.shown.contains(e.sourceKey()) && c.shown.contains(e.targetKey())) << c.what;
    }
    // Degrees are counted again over what is shown, not over inferred edges.
    models::WorkspaceGraph r = reply({replyNode("task:1"), replyNode("note:2"), replyNode("person:3"), replyNode("goal:5")},
                                     {manual, onward, suggested});
    // In the reply note:2 has two edges, to task:1 and to person:3. Direct from task:1 keeps only
    // the first, so the degree must fall from 2 to 1 and not be copied from the full graph.
    const GraphData shown =
        filterGraphForView(assembleGraphData(r), GraphDensity::direct, kAllKinds, QStringLiteral("task:1"), true, true);
    EXPECT_EQ(degreeOf(shown, "task:1"), 1);
    EXPECT_EQ(degreeOf(shown, "note:2"), 1) << "its edge to person:3 is not shown";
}

// With the weak switch off, a weak edge is kept only where it touches the anchor. The
// only-connected switch is off throughout, so the test sees the edge rule alone.
TEST(GraphItemsView, WeakEdgesShowOnlyAtTheAnchorUnlessSwitchedOn)
{
    const GraphData g = graphOf({"task:1", "note:2", "note:3", "note:4"},
                                {{"task:1", "note:2", "manual", "established", 1, "weak"},
                                 {"note:3", "note:4", "manual", "established", 1, "weak"}});
    // The pair key puts the smaller key first whichever end is the source: the edge runs from
    // task:1 to note:2 but reads note:2|task:1. The edge between note:3 and note:4 does not touch
    // the anchor and is dropped.
    EXPECT_EQ(pairsOf(filterGraphForView(g, GraphDensity::all, kAllKinds, QStringLiteral("task:1"), false, false)),
              QStringList{"note:2|task:1"});
    EXPECT_TRUE(pairsOf(filterGraphForView(g, GraphDensity::all, kAllKinds, std::nullopt, false, false)).isEmpty());
    EXPECT_EQ(pairsOf(filterGraphForView(g, GraphDensity::all, kAllKinds, std::nullopt, false, true)).size(), 2);
}

// One edge among five nodes leaves task:1, note:3 and goal:5 unconnected. As the anchor, task:1
// stays and is not counted, so 2 are hidden; without an anchor it is hidden like the others, which
// makes 3. With the switch off nothing is hidden and the count is 0.
TEST(GraphItemsView, OnlyConnectedKeepsTheAnchorAndCountsWhatItHid)
{
    const GraphData g = graphOf({"task:1", "note:2", "note:3", "person:4", "goal:5"}, {{"note:2", "person:4"}});
    const GraphData shown = filterGraphForView(g, GraphDensity::all, kAllKinds, QStringLiteral("task:1"), true, false);
    // Read before any sorting, because the place of the anchor in the list is what is checked
    // here.
    EXPECT_EQ(keysOf(shown).last(), QStringLiteral("task:1")) << "the edgeless anchor, last";
    EXPECT_EQ(sorted(keysOf(shown)), (QStringList{"note:2", "person:4", "task:1"}));
    EXPECT_EQ(shown.hiddenUnconnectedCount(), 2) << "the anchor is not counted";
    EXPECT_EQ(filterGraphForView(g, GraphDensity::all, kAllKinds, std::nullopt, true, false).hiddenUnconnectedCount(), 3);
    EXPECT_EQ(filterGraphForView(g, GraphDensity::all, kAllKinds, std::nullopt, false, false).hiddenUnconnectedCount(), 0);
}

// The kind filter spares the anchor but not others of its kind. With notes off, note:2 goes and
// takes two of the three edges with it, so only the one between note:1 and task:3 is left.
TEST(GraphItemsView, AHiddenKindStillShowsTheAnchorOfThatKind)
{
    const GraphData g = graphOf({"note:1", "note:2", "task:3"}, {{"note:1", "note:2"}, {"note:1", "task:3"}, {"note:2", "task:3"}});
    QSet<QString> kinds = kAllKinds;
    kinds.remove("note");
    const GraphData shown = filterGraphForView(g, GraphDensity::nearby, kinds, QStringLiteral("note:1"), true, false);
    EXPECT_EQ(sorted(keysOf(shown)), (QStringList{"note:1", "task:3"}));
    EXPECT_EQ(pairsOf(shown), QStringList{"note:1|task:3"});
}

// The node task:42 also stands for the stacked id 99. Resolving task:99 gives the key of the node
// that carries it, while nodeByKey compares whole keys only and finds nothing; code that starts
// from an outside key has to resolve it first.
TEST(GraphItemsView, TheAnchorIsFoundThroughAStackedId)
{
    const GraphData g = assembleGraphData(reply({replyNode("task:42", {"99"}), replyNode("note:2")}, {{"task:42", "note:2"}}));
    EXPECT_EQ(resolveNodeKey(g, u"task:99"), QStringLiteral("task:42"));
    EXPECT_EQ(resolveNodeKey(g, u"note:99"), std::nullopt) << "the type must match";
    EXPECT_EQ(nodeByKey(g, u"task:99"), nullptr) << "exact keys only";
    EXPECT_EQ(g.nodeForKey(u"task:99")->id, QStringLiteral("42"));
    // The anchor is given by its stacked id, and the result holds the real key task:42. Reach has
    // to start from the resolved key, since the edges name that one.
    const GraphData shown = filterGraphForView(g, GraphDensity::direct, kAllKinds, QStringLiteral("task:99"), true, false);
    EXPECT_EQ(sorted(keysOf(shown)), (QStringList{"note:2", "task:42"}));
    // The starting key belongs to its own reach.
    EXPECT_EQ(reachableKeys(g, "task:42", GraphDensity::direct), (QSet<QString>{"task:42", "note:2"}));
    EXPECT_EQ(reachableKeys(g, "task:42", GraphDensity::all).size(), 2);
}

// Each item is folded into one group, and a group's degree counts its items, not its edges. P
// holds two tasks and A holds only P, because both tasks prefer the project; task:2 lists its area
// first to show that the order of edges does not decide. The note and the person are filed nowhere
// and share the third group.
TEST(GraphGroupedView, ItemsFoldIntoTheirProjectsAndAreas)
{
    const GraphData g = graphOf(
        {"project:P", "area:A", "task:1", "task:2", "note:3", "person:4"},
        {{"task:1", "project:P", "structural", "established", 0.7, "secondary", "in_project"},
         {"task:1", "area:A", "structural", "established", 0.4, "weak", "in_area"},
         {"task:2", "area:A", "structural", "established", 0.4, "weak", "in_area"},
         {"task:2", "project:P", "structural", "established", 0.4, "secondary", "in_project"},
         {"project:P", "area:A", "structural", "established", 0.6, "secondary", "in_area"},
         {"note:3", "person:4"}});
    const GraphData grouped = groupByProjectAndArea(g, false);
    // P holds both tasks (a project wins over an area, whichever comes first); A holds P.
    EXPECT_EQ(degreeOf(grouped, "project:P"), 2);
    EXPECT_EQ(degreeOf(grouped, "area:A"), 1);
    EXPECT_EQ(degreeOf(grouped, "unfiled:all"), 2);
    EXPECT_EQ(keysOf(grouped), (QStringList{"area:A", "project:P", "unfiled:all"})) << "fewest items first";
    const GraphNode *p = grouped.nodeForKey(u"project:P");
    EXPECT_EQ(p->subtitle, QStringLiteral("2 items"));
    // The weight is the group's item count over the largest one: P has 2 of 2, which is 1.0, and A
    // has 1 of 2, which is 0.5.
    EXPECT_DOUBLE_EQ(*p->groupWeight, 1.0);
    EXPECT_DOUBLE_EQ(*grouped.nodeForKey(u"area:A")->groupWeight, 0.5);
    const GraphNode *nowhere = grouped.nodeForKey(u"unfiled:all");
    EXPECT_EQ(nowhere->title, QStringLiteral("Filed nowhere"));
    // The folded items appear in the degree and the subtitle only. A group is not a stack, so it
    // lists no stacked ids.
    EXPECT_EQ(nowhere->stackCount, 1);
    EXPECT_TRUE(nowhere->stackedIds.isEmpty());

    // An edge whose ends fall into the same group disappears. The assert also guards the index
    // below, which would be out of range on an empty list.
    ASSERT_EQ(grouped.edges().size(), 1u) << "the note and the person share a group";
    const GraphEdge &edge = grouped.edges()[0];
    EXPECT_EQ(edge.pairKey(), QStringLiteral("area:A|project:P"));
    EXPECT_EQ(edge.explanation, QStringLiteral("One is filed in the other"));
    // The filing edge between two groups gets its own relevance and tier: the input row said 0.6
    // and secondary. It is weak and yet present with the weak switch off, so that switch must not
    // be applied to it.
    EXPECT_DOUBLE_EQ(edge.relevance, 0.35);
    EXPECT_EQ(edge.tier, models::EdgeTier::weak);
    EXPECT_EQ(edge.linkType, QStringLiteral("in_area"));
    EXPECT_EQ(edge.sourceKind, models::EdgeSourceKind::structural);
    EXPECT_FALSE(edge.linkId);
    EXPECT_EQ(grouped.total(), 0);
}

// The tier of a group edge depends on how many links cross between the groups: 1 and 4 stay
// secondary, 5 becomes primary. The cases at 4 and 5 pin the boundary, and the case at 1 pins the
// singular wording.
TEST(GraphGroupedView, LinksBetweenGroupsAreCountedIntoTheirTier)
{
    struct Case {
        int links;
        models::EdgeTier tier;
        const char *explanation;
    };
    const Case cases[] = {{1, models::EdgeTier::secondary, "1 link between these groups"},
                          {4, models::EdgeTier::secondary, "4 links between these groups"},
                          {5, models::EdgeTier::primary, "5 links between these groups"}};
    for (const Case &c : cases) {
        models::WorkspaceGraph r = reply({replyNode("project:P"), replyNode("project:Q")}, {});
        // Each turn adds a fresh pair of tasks, one filed in P and one in Q, with a single link
        // between them. Four turns give eight tasks, eight filing edges and four crossing links;
        // only the crossing links may be counted.
        for (int i = 0; i < c.links; ++i) {
            r.nodes.append(replyNode(QStringLiteral("task:p%1").arg(i)));
            r.nodes.append(replyNode(QStringLiteral("task:q%1").arg(i)));
            r.edges.append(replyEdge({QStringLiteral("task:p%1").arg(i), "project:P", "structural", "established", 0.7,
                                      "secondary", "in_project"}));
            r.edges.append(replyEdge({QStringLiteral("task:q%1").arg(i), "project:Q", "structural", "established", 0.7,
                                      "secondary", "in_project"}));
            r.edges.append(replyEdge({QStringLiteral("task:p%1").arg(i), QStringLiteral("task:q%1").arg(i)}));
        }
        const GraphData grouped = groupByProjectAndArea(assembleGraphData(r), false);
        ASSERT_EQ(grouped.edges().size(), 1u) << c.links;
        const GraphEdge &edge = grouped.edges()[0];
        EXPECT_EQ(edge.tier, c.tier) << c.links;
        EXPECT_EQ(edge.explanation, QString::fromLatin1(c.explanation));
        EXPECT_DOUBLE_EQ(edge.relevance, 1.0);
        EXPECT_EQ(edge.linkType, QStringLiteral("related"));
    }
}

// Pins the texts for zero, one and many items, with a thousands separator in the last. With no
// project or area in the graph everything lands in the one unfiled group.
TEST(GraphGroupedView, CountsAndTheEmptyCases)
{
    EXPECT_TRUE(groupByProjectAndArea(GraphData(), false).isEmpty());

    models::WorkspaceGraph many;
    for (int i = 0; i < 1234; ++i)
        many.nodes.append(replyNode(QStringLiteral("note:%1").arg(i)));
    const GraphData unfiled = groupByProjectAndArea(assembleGraphData(many), false);
    ASSERT_EQ(unfiled.nodes().size(), 1u);
    EXPECT_EQ(unfiled.nodes()[0].key(), QStringLiteral("unfiled:all"));
    EXPECT_EQ(unfiled.nodes()[0].subtitle, QStringLiteral("1,234 items"));
    EXPECT_EQ(unfiled.nodes()[0].degree, 1234);
    EXPECT_TRUE(unfiled.edges().empty());

    // An empty project is still shown as a group. Its weight is 0 items over a largest count of 1,
    // so 0.0.
    const GraphData one = groupByProjectAndArea(graphOf({"note:1", "project:P"}, {}), false);
    EXPECT_EQ(one.nodeForKey(u"unfiled:all")->subtitle, QStringLiteral("1 item"));
    EXPECT_EQ(one.nodeForKey(u"project:P")->subtitle, QStringLiteral("Nothing filed here"));
    EXPECT_DOUBLE_EQ(*one.nodeForKey(u"project:P")->groupWeight, 0.0);
}

// The two tasks are joined only by weak rows, so their projects stay apart until the switch is on.
// Two rows for the same pair then still give a single edge between the groups.
TEST(GraphGroupedView, WeakLinksBetweenGroupsOnlyWithTheSwitchOn)
{
    const GraphData g = graphOf({"project:P", "project:Q", "task:1", "task:2"},
                                {{"task:1", "project:P", "structural", "established", 0.7, "secondary", "in_project"},
                                 {"task:2", "project:Q", "structural", "established", 0.7, "secondary", "in_project"},
                                 {"task:1", "task:2", "system", "established", 0.3, "weak", "similar_to"},
                                 {"task:1", "task:2", "system", "inferred", 0.3, "weak", "similar_to"}});
    EXPECT_TRUE(groupByProjectAndArea(g, false).edges().empty());
    EXPECT_EQ(groupByProjectAndArea(g, true).edges().size(), 1u);
}

// Results come in the order of the graph's nodes, not ranked. A mention is reduced to its visible
// name, so task:3 matches through "Plant" but not through the key behind it, while task:5 matches
// only through the address in its ordinary link.
TEST(GraphSearch, TrimmedCaseBlindOverPlainTitles)
{
    models::WorkspaceGraph r;
    for (const auto &[key, title] : std::vector<std::pair<QString, QString>>{
             {"project:1", "Project plan"}, {"note:2", "PLANNING"}, {"task:3", "Call [@Plant shop](person:9)"},
             {"task:4", "Unrelated"}, {"task:5", "see [link](https://planet.example)"}}) {
        models::WorkspaceGraphNode node = replyNode(key);
        node.title = title;
        r.nodes.append(node);
    }
    const GraphData g = assembleGraphData(r);
    EXPECT_EQ(graphSearchResults(g, "  Plan "), (QStringList{"project:1", "note:2", "task:3", "task:5"}));
    EXPECT_EQ(graphSearchResults(g, "person:9"), QStringList()) << "the markup is not searched";
    // A query that is blank after trimming finds nothing, although an empty text is contained in
    // every title.
    EXPECT_EQ(graphSearchResults(g, "   "), QStringList());
}

// Neighbours are taken in either direction and through inferred weak edges too: person:3 is the
// source of its edge to task:1. The key itself is always in the answer, even when it has no edges
// or no node in the graph.
TEST(GraphConnectedKeys, TheKeyAndItsNeighbours)
{
    const GraphData g = graphOf({"task:1", "note:2", "person:3", "goal:4"},
                                {{"task:1", "note:2"}, {"person:3", "task:1", "system", "inferred", 0.2, "weak"}});
    EXPECT_EQ(connectedKeys(g, "task:1"), (QSet<QString>{"task:1", "note:2", "person:3"}));
    EXPECT_EQ(connectedKeys(g, "goal:4"), QSet<QString>{"goal:4"});
    EXPECT_EQ(connectedKeys(g, "habit:9"), QSet<QString>{"habit:9"});
}

} // namespace
