#pragma once
// When the canvas starts a new layout: the graph's signature (a new run only when it changes, so
// titles, colours and other fields never restart one) and the previous positions worth reusing.

#include "app/features/graph/layout/layout_graph.h"
#include "app/features/graph/layout/layout_positions.h"

#include <cstdint>

namespace graph::layout {

// One FNV-1a hash over the node count, each node's key and degree in order, each edge's pair key
// (its two endpoint keys in ascending order joined by "|") in order, and the edge count.
[[nodiscard]] std::uint64_t graphSignature(const LayoutGraph &graph);

// All current positions when the graphs overlap enough: of the graph's k distinct keys at least
// half have a position (m >= k / 2), and the k keys are at least half of the p positions
// (k >= p / 2). Otherwise, or with no positions or no nodes, none (empty).
[[nodiscard]] LayoutPositions reusablePositions(const GraphLayoutSnapshot &current, const LayoutGraph &graph);

} // namespace graph::layout
