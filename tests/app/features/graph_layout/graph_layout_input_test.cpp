/*
 * Checks how graph data becomes layout input: layoutGraphOf turns nodes and edges into a
 * LayoutGraph, which graphSignature reduces to one number and the engine takes as its seed. Two
 * local helpers build the data. The last test ties the radius rule used for painting to the
 * reference copy that the other layout tests rely on.
 */
#include "app/features/graph/state/graph_layout_input.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/features/graph/layout/graph_layout_engine.h"
#include "app/features/graph/layout/layout_restart.h"
#include "app/features/graph/state/graph_data.h"
#include "tests/app/features/graph_layout/reference_layout.h"

#include <gtest/gtest.h>

namespace {

namespace gl = graph::layout;
using graph::GraphData;
using graph::GraphEdge;
using graph::GraphNode;

// The degree is taken as given and not counted from edges, so a test that adds an edge must raise
// the degrees of its ends itself.
GraphNode nodeOf(const char *type, const char *id, int degree, const char *title = "Plan the week")
{
    GraphNode node;
    node.type = QString::fromLatin1(type);
    node.id = QString::fromLatin1(id);
    node.title = QString::fromLatin1(title);
    node.degree = degree;
    node.stackedIds = {node.id};
    return node;
}

GraphEdge edgeOf(const GraphNode &source, const GraphNode &target, bool inferred = false)
{
    GraphEdge edge;
    edge.sourceId = source.id;
    edge.sourceType = source.type;
    edge.targetId = target.id;
    edge.targetType = target.type;
    edge.relationshipState =
        inferred ? models::EdgeRelationshipState::inferred : models::EdgeRelationshipState::established;
    return edge;
}

TEST(LayoutInput, OnlyTheGraphsShapeMakesItsSignature)
{
    const GraphNode task = nodeOf("task", "1", 1);
    const GraphNode note = nodeOf("note", "2", 1);
    const GraphNode goal = nodeOf("goal", "3", 0);
    const GraphData graph({task, note, goal}, {edgeOf(task, note)}, {});
    const std::uint64_t signature = gl::graphSignature(graph::layoutGraphOf(graph));

    // Title, subtitle and completion change while id, type, degree and edges stay, so the
    // signature has to stay too.
    GraphNode renamed = task;
    renamed.title = QStringLiteral("Plan the month");
    renamed.subtitle = QStringLiteral("Inbox");
    renamed.isCompleted = true;
    const GraphData retitled({renamed, note, goal}, {edgeOf(renamed, note)}, {});
    EXPECT_EQ(gl::graphSignature(graph::layoutGraphOf(retitled)), signature);

    // The new edge raises the goal from 0 to 1 and the task from 1 to 2. Edges and degrees change
    // together here, so the test does not tell which of them altered the signature.
    const GraphNode linkedGoal = nodeOf("goal", "3", 1);
    const GraphNode busierTask = nodeOf("task", "1", 2);
    const GraphData oneMoreEdge({busierTask, note, linkedGoal}, {edgeOf(busierTask, note), edgeOf(linkedGoal, busierTask)}, {});
    EXPECT_NE(gl::graphSignature(graph::layoutGraphOf(oneMoreEdge)), signature);
}

TEST(LayoutInput, TheLayoutReadsKeysDegreesGroupsAndInferredEdgesWithThePaintersRadius)
{
    GraphNode group = nodeOf("unfiled", "all", 4);
    group.groupWeight = 0.25;
    const GraphNode task = nodeOf("task", "1", 1);
    const GraphNode note = nodeOf("note", "2", 1);
    const GraphData graph({group, task, note}, {edgeOf(task, note), edgeOf(note, group, true)}, {});
    const gl::LayoutGraph input = graph::layoutGraphOf(graph);
    ASSERT_EQ(input.nodes.size(), 3);
    EXPECT_EQ(input.nodes[0].key(), QStringLiteral("unfiled:all"));
    EXPECT_EQ(input.nodes[0].groupWeight, 0.25);
    EXPECT_EQ(input.nodes[1].degree, 1);
    ASSERT_EQ(input.edges.size(), 2);
    EXPECT_FALSE(input.edges[0].inferred);
    EXPECT_TRUE(input.edges[1].inferred);

    gl::GraphLayoutEngine engine;
    engine.seed(input);
    // The group has degree 4, yet 0 is passed: with a weight the degree does not count. The radius
    // is 12 + 52 * 0.5 = 38, and the 26 that groups get on top makes 64. The plain task below gets
    // nothing on top.
    EXPECT_EQ(engine.collisionRadius()[0], entities::graphNodeRadius(0, 3, 0.25) + 26);
    EXPECT_EQ(engine.collisionRadius()[1], entities::graphNodeRadius(1, 3));
}

TEST(LayoutInput, ThePaintersRadiusIsTheRuleTheReferenceTranscribes)
{
    // The counts stand on both sides of 200 and of 500, so a limit shifted by one shows up. A
    // weight of 0 is tried beside no weight at all, as the two are different cases, and 1.5 covers
    // a weight above 1.
    for (const int count : {1, 200, 201, 500, 501, 5000})
        for (int degree = 0; degree <= 12; ++degree)
            for (const std::optional<double> weight : {std::optional<double>(), std::optional<double>(0.0),
                                                       std::optional<double>(0.25), std::optional<double>(1.5)})
                ASSERT_EQ(entities::graphNodeRadius(degree, count, weight), reference::nodeRadius(degree, count, weight))
                    << degree << " of " << count;
}

} // namespace
