#pragma once
// The links feature's one entry. Its units are per item and load when watched; the screens that
// show them (the connections panel, the person and organization pages) register themselves.

namespace links {

void registerModule();

} // namespace links

// ---- what the features above may use of this one -------------------------------------
#include "app/features/links/state/link_units.h"
