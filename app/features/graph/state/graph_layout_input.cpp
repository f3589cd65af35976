/*
 * Copies the graph into the plain input the layout works on, with edges naming their ends by id
 * and type instead of by position.
 */
#include "app/features/graph/state/graph_layout_input.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/features/graph/state/graph_data.h"

namespace graph {

layout::LayoutGraph layoutGraphOf(const GraphData &graph)
{
    layout::LayoutGraph input;
    input.radius = &entities::graphNodeRadius;
    input.nodes.reserve(qsizetype(graph.nodes().size()));
    // Pushed in the order of nodes(), so index i means the same node on both sides.
    for (const GraphNode &node : graph.nodes())
        input.nodes.push_back({node.id, node.type, node.degree, node.groupWeight});
    input.edges.reserve(qsizetype(graph.edges().size()));
    for (const GraphEdge &edge : graph.edges())
        input.edges.push_back({edge.sourceId, edge.sourceType, edge.targetId, edge.targetType, edge.isInferred()});
    return input;
}

} // namespace graph
