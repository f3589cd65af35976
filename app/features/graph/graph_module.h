#pragma once
// The graph's one entry; it registers nothing until the graph screen is built.

namespace graph {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace graph

// ---- what the features above may use of this one -------------------------------------
#include "app/features/graph/state/graph_focus.h"
