#pragma once
// The graph as the layout takes it: what the engine and its background worker read of each node
// (key, degree, group weight) and edge (ends, inferred or not), with the radius rule the painter
// draws the nodes with.

#include "app/features/graph/layout/layout_graph.h"

namespace graph {

class GraphData;

[[nodiscard]] layout::LayoutGraph layoutGraphOf(const GraphData &graph);

} // namespace graph
