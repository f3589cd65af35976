#pragma once
// Graphs for the graph screen's tests, made directly: nodes by key ("task:1") with a degree and
// a title, edges by their two keys with a state and tier.

#include "app/features/graph/state/graph_data.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace graph_screen_test {

struct NodeSpec {
    QString key;
    int degree = 1;
    QString title;
    bool completed = false;
    std::optional<double> groupWeight;
    int stackCount = 1;
};

struct EdgeSpec {
    QString source;
    QString target;
    bool inferred = false;
    models::EdgeTier tier = models::EdgeTier::primary;
    QString relation = QStringLiteral("related");
};

inline graph::GraphNode nodeOf(const NodeSpec &spec)
{
    graph::GraphNode node;
    node.type = spec.key.section(QLatin1Char(':'), 0, 0);
    node.id = spec.key.section(QLatin1Char(':'), 1);
    node.title = spec.title.isEmpty() ? QStringLiteral("Title of ") + spec.key : spec.title;
    node.degree = spec.degree;
    node.isCompleted = spec.completed;
    node.groupWeight = spec.groupWeight;
    node.stackCount = spec.stackCount;
    node.stackedIds = {node.id};
    return node;
}

inline graph::GraphEdge edgeOf(const EdgeSpec &spec)
{
    graph::GraphEdge edge;
    edge.linkId = QStringLiteral("l-") + spec.source + QStringLiteral("-") + spec.target;
    edge.sourceType = spec.source.section(QLatin1Char(':'), 0, 0);
    edge.sourceId = spec.source.section(QLatin1Char(':'), 1);
    edge.targetType = spec.target.section(QLatin1Char(':'), 0, 0);
    edge.targetId = spec.target.section(QLatin1Char(':'), 1);
    edge.linkType = QStringLiteral("related");
    edge.relationType = spec.relation;
    edge.relationshipState = spec.inferred ? models::EdgeRelationshipState::inferred
                                           : models::EdgeRelationshipState::established;
    edge.tier = spec.tier;
    edge.relevance = 0.5;
    return edge;
}

inline graph::GraphData graphOf(const std::vector<NodeSpec> &nodes, const std::vector<EdgeSpec> &edges,
                                graph::GraphCounters counters = {})
{
    std::vector<graph::GraphNode> n;
    for (const NodeSpec &spec : nodes)
        n.push_back(nodeOf(spec));
    std::vector<graph::GraphEdge> e;
    for (const EdgeSpec &spec : edges)
        e.push_back(edgeOf(spec));
    return graph::GraphData(std::move(n), std::move(e), counters);
}

// `count` tasks "task:0" … joined in a chain (each node's degree as the chain gives it).
inline graph::GraphData chainOf(int count, int extraEdges = 0)
{
    std::vector<NodeSpec> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back({QStringLiteral("task:%1").arg(i), i == 0 || i == count - 1 ? 1 : 2});
    std::vector<EdgeSpec> edges;
    for (int i = 1; i < count; ++i)
        edges.push_back({QStringLiteral("task:%1").arg(i - 1), QStringLiteral("task:%1").arg(i)});
    for (int i = 0; i < extraEdges; ++i)
        edges.push_back({QStringLiteral("task:%1").arg(i % count), QStringLiteral("task:%1").arg((i * 7 + 3) % count)});
    return graphOf(nodes, edges);
}

} // namespace graph_screen_test
