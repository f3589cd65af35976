#pragma once
// The knowledge feature's one entry: "/settings/knowledge", the "knowledge" change key with the
// silent refresh of the entries, the pending changes and the summary, the settings row with its
// badge, and the units among the user-data units.

namespace knowledge {

void registerModule();

} // namespace knowledge

// ---- what the features above may use of this one -------------------------------------
#include "app/features/knowledge/state/knowledge_state.h"
