/*
 * Computes the looks of a graph's nodes and edges once, in the constructor, and keeps them in
 * arrays in the graph's own order. A position in the node array therefore means the same node in
 * the graph, in the edges' ends and in the marks drawn from them.
 */
#include "app/features/graph/ui/graph_scene_model.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/state/relationship_kinds.h"
#include "app/core/services/mention_text.h"

#include <QTextBoundaryFinder>

namespace graph {

// Stops at the first grapheme past `most`, so a long text is not walked to its end. With 18 and
// 20, a text of 20 stays whole and one of 21 becomes 18 and "…". `keep` must not exceed `most`, or
// the cut position is not yet known.
QString cutToGraphemes(const QString &text, int keep, int most)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype keepEnd = -1;
    while (finder.toNextBoundary() >= 0) {
        ++count;
        if (count == keep)
            keepEnd = finder.position();
        if (count > most)
            return text.left(keepEnd) + QStringLiteral("\u2026");
    }
    return text;
}

GraphSceneModel::GraphSceneModel(GraphData graph) : m_graph(std::move(graph))
{
    static std::uint64_t next = 0;
    // Ids start at 1, which leaves 0 free to mean no model in the caches that compare them.
    m_id = ++next;
    const std::span<const GraphNode> nodes = m_graph.nodes();
    const int count = int(nodes.size());
    m_nodes.reserve(nodes.size());
    for (const GraphNode &node : nodes) {
        GraphNodeLook look;
        look.radius = entities::graphNodeRadius(node.degree, count, node.groupWeight);
        look.color = node.color();
        look.kindColor = entities::entityKindColor(node.type);
        look.shape = entities::entityKindShape(node.type);
        look.icon = entities::entityKindIconForState(node.type, node.isCompleted);
        look.iconScale = entities::nodeIconScale(look.shape);
        look.iconColor = entities::contrastIconColor(look.color);
        const QString plain = services::mentionPlainText(node.title);
        look.label = cutToGraphemes(plain, 18, 20);
        look.cardTitle = cutToGraphemes(plain, 38, 40);
        look.cardSubtitle = entities::entityKindLabelOrFallback(node.type) + QStringLiteral(" \u2022 ")
                            + QString::number(node.degree) + QStringLiteral(" connections");
        // A stack of one is an ordinary node and gets no series text.
        if (node.stackCount >= 2)
            look.cardSubtitle += QStringLiteral(" \u2022 Recurring series \u2022 ") + QString::number(node.stackCount)
                                 + QStringLiteral(" occurrences");
        m_nodes.push_back(std::move(look));
    }
    const std::span<const GraphEdge> edges = m_graph.edges();
    const std::span<const GraphData::Ends> ends = m_graph.edgeEnds();
    m_edges.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const GraphEdge &edge = edges[i];
        GraphEdgeLook look;
        // The ends run parallel to the edges, so the same index serves both.
        look.source = ends[i].source;
        look.target = ends[i].target;
        look.inferred = edge.isInferred();
        look.tier = edge.tier;
        look.relevance = edge.relevance;
        // Inference wins over the relation type; an edge whose type is empty or just "related"
        // keeps an empty label.
        if (look.inferred)
            look.label = QStringLiteral("Possibly related");
        else if (!edge.relationType.isEmpty() && edge.relationType != QLatin1String("related"))
            look.label = entities::relationshipInfoFor(edge.linkType, edge.relationType).label;
        look.pairKey = edge.pairKey();
        m_edges.push_back(std::move(look));
    }
}

} // namespace graph
