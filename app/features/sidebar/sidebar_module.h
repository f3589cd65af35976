#pragma once
// The sidebar feature's one entry: the "filters" change key with the silent refresh of the saved
// filters, the configuration among the user-data units, and the sidebar's pages.

namespace sidebar {

void registerModule();

} // namespace sidebar
