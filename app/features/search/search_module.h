#pragma once
// The search feature's one entry: its results among the user-data units, so that nothing of
// one user's search is shown to the next.

namespace search {

void registerModule();

} // namespace search
