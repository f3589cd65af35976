#pragma once
// One graph reply turned into the graph the screens draw: every stacked id folded into its node,
// edges to ids no node stands for dropped (and counted in one warning under "graph"), one edge per
// pair of items (an established edge displacing an inferred one), degrees over the edges that
// are not inferred, nodes by degree (lowest first) and edges by relevance (highest first).

#include "app/features/graph/state/graph_data.h"

namespace models {
struct WorkspaceGraph;
}

namespace graph {

// Pure; throws models::RecordReadError when an edge's enum text is outside its table.
[[nodiscard]] GraphData assembleGraphData(const models::WorkspaceGraph &reply);

} // namespace graph
