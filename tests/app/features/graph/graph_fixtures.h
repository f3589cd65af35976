/*
 * Builds server replies from short "type:id" keys and turns them into graphs, so a test states
 * only what it is about. Keys and edge rows become reply records, which a test may still alter
 * before assembling them itself; graphOf goes all the way to an assembled graph. The readers at
 * the end reduce a graph to key lists and degrees that compare in one line.
 */
#pragma once
// Small replies and graphs for the graph's tests: nodes and edges by their keys.

#include "app/features/graph/state/graph_assembly.h"
#include "app/features/graph/state/graph_data.h"
#include "app/models/link.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

namespace graph_test {

// "task:42" and the ids it stacks besides its own.
inline models::WorkspaceGraphNode replyNode(const QString &key, QStringList moreIds = {}, bool completed = false)
{
    models::WorkspaceGraphNode node;
    // Split at the first colon only: "task:a:b" gives the type "task" and the id "a:b".
    node.type = key.section(QLatin1Char(':'), 0, 0);
    node.id = key.section(QLatin1Char(':'), 1);
    node.canonicalId = node.id;
    // The node's own id always leads, so the count is at least 1; "task:42" with {"99"} stacks 42
    // and 99 and counts 2.
    node.stackedIds = QStringList{node.id} + moreIds;
    node.stackCount = node.stackedIds.size();
    node.title = QStringLiteral("Title of ") + key;
    node.isCompleted = completed;
    return node;
}

// Filled by position, so the order of the fields is part of its use: two keys are enough, and each
// further value needs those before it.
struct EdgeRow {
    QString source;
    QString target;
    const char *sourceKind = "manual";
    const char *state = "established";
    double relevance = 1;
    const char *tier = "primary";
    const char *relation = "related";
    std::optional<QString> linkId = QStringLiteral("l");
};

// The enums stay raw text here; they are parsed and checked during assembly.
inline models::RankedEdge replyEdge(const EdgeRow &row)
{
    models::RankedEdge edge;
    edge.linkId = row.linkId;
    edge.sourceType = row.source.section(QLatin1Char(':'), 0, 0);
    edge.sourceId = row.source.section(QLatin1Char(':'), 1);
    edge.targetType = row.target.section(QLatin1Char(':'), 0, 0);
    edge.targetId = row.target.section(QLatin1Char(':'), 1);
    edge.linkType = QStringLiteral("related");
    edge.relationType = QString::fromLatin1(row.relation);
    edge.sourceKindRaw = QString::fromLatin1(row.sourceKind);
    edge.relevance = row.relevance;
    edge.tierRaw = QString::fromLatin1(row.tier);
    edge.relationshipStateRaw = QString::fromLatin1(row.state);
    edge.explanation = QStringLiteral("because");
    return edge;
}

inline models::WorkspaceGraph reply(std::initializer_list<models::WorkspaceGraphNode> nodes,
                                    std::initializer_list<EdgeRow> edges)
{
    models::WorkspaceGraph out;
    out.nodes = QList<models::WorkspaceGraphNode>(nodes);
    for (const EdgeRow &e : edges)
        out.edges.append(replyEdge(e));
    // Counts the edges, not the nodes; a test that needs another total sets it afterwards.
    out.total = out.edges.size();
    return out;
}

// An assembled graph of plain item nodes ("task:1", ...) and edges.
inline graph::GraphData graphOf(std::initializer_list<QString> keys, std::initializer_list<EdgeRow> edges)
{
    models::WorkspaceGraph r;
    for (const QString &key : keys)
        r.nodes.append(replyNode(key));
    for (const EdgeRow &e : edges)
        r.edges.append(replyEdge(e));
    r.total = r.edges.size();
    return graph::assembleGraphData(r);
}

// In the graph's own order, so a comparison checks the sorting as well.
inline QStringList keysOf(const graph::GraphData &g)
{
    QStringList keys;
    for (const QString &key : g.nodeKeys())
        keys << key;
    return keys;
}

inline QStringList pairsOf(const graph::GraphData &g)
{
    QStringList pairs;
    for (const graph::GraphEdge &edge : g.edges())
        pairs << edge.pairKey();
    return pairs;
}

// -1 tells a node that is absent from one without established edges, which has 0.
inline int degreeOf(const graph::GraphData &g, const QString &key)
{
    const graph::GraphNode *node = g.nodeForKey(key);
    return node ? node->degree : -1;
}

} // namespace graph_test
