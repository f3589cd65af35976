#pragma once
// The favourites feature's one entry: the "favorites" change key with the silent refresh of the
// list, and the list among the user-data units.

namespace favorites {

void registerModule();

} // namespace favorites
