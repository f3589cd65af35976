#pragma once
// The links feature's one entry. Its units are per item and load when watched; the screens that
// show them (the connections panel, the person and organization pages) register themselves. An
// item's save invalidates them (invalidateEntityLinks). Other features reach the link readers,
// the repository with its graph reads and the per-item units through this header.

#include "app/features/links/state/link_readers.h"
#include "app/features/links/state/link_repository.h"
#include "app/features/links/state/link_units.h"

namespace links {

void registerModule();

} // namespace links

// ---- what the features above may use of this one -------------------------------------
#include "app/features/links/state/link_units.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/links/ui/aliases_section.h"
#endif
