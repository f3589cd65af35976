#pragma once
// The search feature's one entry: its results among the user-data units, so that nothing of
// one user's search is shown to the next; the mention search published for the editors that
// cannot reach this feature.

namespace toolkit::state {
class Container;
}

namespace search {

void registerModule();
void publishMentionSearch(toolkit::state::Container &container);

} // namespace search

// ---- what the features above may use of this one -------------------------------------
#include "app/features/search/state/search_repository.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/search/ui/quick_find_modal.h"
#endif
