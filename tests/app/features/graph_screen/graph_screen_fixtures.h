#pragma once
// Graphs for the graph screen's tests, made directly: nodes by key ("task:1") with a degree and
// a title, edges by their two keys with a state and tier.

#include "app/features/graph/layout/graph_layout_engine.h"
#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/graph_layout_input.h"
#include "app/features/graph/state/graph_node_points.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <set>
#include <vector>

namespace graph_screen_test {

struct NodeRow {
    QString key;
    int degree = 1;
    QString title;
    bool completed = false;
    std::optional<double> groupWeight;
    int stackCount = 1;
};

struct EdgeRow {
    QString source;
    QString target;
    bool inferred = false;
    models::EdgeTier tier = models::EdgeTier::primary;
    QString relation = QStringLiteral("related");
};

inline graph::GraphNode nodeOf(const NodeRow &row)
{
    graph::GraphNode node;
    node.type = row.key.section(QLatin1Char(':'), 0, 0);
    node.id = row.key.section(QLatin1Char(':'), 1);
    node.title = row.title.isEmpty() ? QStringLiteral("Title of ") + row.key : row.title;
    node.degree = row.degree;
    node.isCompleted = row.completed;
    node.groupWeight = row.groupWeight;
    node.stackCount = row.stackCount;
    node.stackedIds = {node.id};
    return node;
}

inline graph::GraphEdge edgeOf(const EdgeRow &row)
{
    graph::GraphEdge edge;
    edge.linkId = QStringLiteral("l-") + row.source + QStringLiteral("-") + row.target;
    edge.sourceType = row.source.section(QLatin1Char(':'), 0, 0);
    edge.sourceId = row.source.section(QLatin1Char(':'), 1);
    edge.targetType = row.target.section(QLatin1Char(':'), 0, 0);
    edge.targetId = row.target.section(QLatin1Char(':'), 1);
    edge.linkType = QStringLiteral("related");
    edge.relationType = row.relation;
    edge.relationshipState = row.inferred ? models::EdgeRelationshipState::inferred
                                           : models::EdgeRelationshipState::established;
    edge.tier = row.tier;
    edge.relevance = 0.5;
    return edge;
}

inline graph::GraphData graphOf(const std::vector<NodeRow> &nodes, const std::vector<EdgeRow> &edges,
                                graph::GraphCounters counters = {})
{
    std::vector<graph::GraphNode> n;
    for (const NodeRow &row : nodes)
        n.push_back(nodeOf(row));
    std::vector<graph::GraphEdge> e;
    for (const EdgeRow &row : edges)
        e.push_back(edgeOf(row));
    return graph::GraphData(std::move(n), std::move(e), counters);
}

// `count` tasks "task:0" … joined in a chain (each node's degree as the chain gives it).
inline graph::GraphData chainOf(int count, int extraEdges = 0)
{
    std::vector<NodeRow> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back({QStringLiteral("task:%1").arg(i), i == 0 || i == count - 1 ? 1 : 2});
    std::vector<EdgeRow> edges;
    for (int i = 1; i < count; ++i)
        edges.push_back({QStringLiteral("task:%1").arg(i - 1), QStringLiteral("task:%1").arg(i)});
    for (int i = 0; i < extraEdges; ++i)
        edges.push_back({QStringLiteral("task:%1").arg(i % count), QStringLiteral("task:%1").arg((i * 7 + 3) % count)});
    return graphOf(nodes, edges);
}

// A workspace-sized graph: `count` items of five kinds titled by kind and number, and `edges`
// links between them drawn by a fixed generator (no pair twice, no loops), every node's degree
// counted from them.
inline graph::GraphData largeGraph(int count, int edges)
{
    static const char *const kinds[] = {"task", "note", "project", "area", "person"};
    static const char *const titles[] = {"Task", "Note", "Project", "Area", "Person"};
    std::vector<NodeRow> nodes;
    nodes.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int kind = i % 7 < 4 ? 0 : i % 7 == 4 ? 1 : i % 7 == 5 ? 2 + (i / 7) % 3 : 1;
        nodes.push_back({QStringLiteral("%1:%2").arg(QLatin1String(kinds[kind])).arg(i), 0,
                         QStringLiteral("%1 %2").arg(QLatin1String(titles[kind])).arg(i), i % 11 == 0});
    }
    std::vector<EdgeRow> links;
    std::set<std::pair<int, int>> pairs;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state](int below) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return int(state % std::uint64_t(below));
    };
    while (int(links.size()) < edges) {
        // Mostly near neighbours in the list, as items of one project link to each other, so
        // the graph has neighbourhoods; one link in twenty goes anywhere.
        const int a = next(count);
        const int b = next(20) == 0 ? next(count) : (a + 1 + next(30)) % count;
        if (a == b || !pairs.emplace(std::min(a, b), std::max(a, b)).second)
            continue;
        ++nodes[std::size_t(a)].degree;
        ++nodes[std::size_t(b)].degree;
        links.push_back({nodes[std::size_t(a)].key, nodes[std::size_t(b)].key, next(20) == 0});
    }
    return graphOf(nodes, links);
}

// The places the layout engine settles the graph at, in the graph's node order.
inline graph::NodePoints laidOut(const graph::GraphData &graph)
{
    graph::layout::GraphLayoutEngine engine;
    engine.seed(graph::layoutGraphOf(graph));
    while (!engine.step().settled) {
    }
    const graph::layout::GraphLayoutSnapshot snapshot = engine.snapshot();
    std::vector<QPointF> points;
    points.reserve(graph.nodes().size());
    for (const QString &key : graph.nodeKeys())
        points.push_back(snapshot.positions.positionOf(key).value_or(graph::NodePoints::unplaced()));
    return graph::NodePoints(std::move(points));
}

} // namespace graph_screen_test
