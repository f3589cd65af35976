#include "app/features/graph/graph_module.h"

namespace graph {

void registerModule() {}

} // namespace graph
