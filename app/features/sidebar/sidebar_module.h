#pragma once
// The sidebar feature's one entry: the "filters" change key with the silent refresh of the saved
// filters, the configuration among the user-data units, the sidebar's pages, and the projects
// feature's dialogs, menus and deletes behind the tree's rows and the drawer's entries.

namespace sidebar {

void registerModule();

} // namespace sidebar
