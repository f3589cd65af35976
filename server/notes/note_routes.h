#pragma once

namespace server {

class RouteTable;

// The notes under "/notes": the list page by page (archived or not), one note's reads and
// writes, the reorder, the days' notes and the scratch pad, and the versions of a note.
void registerNoteRoutes(RouteTable &routes);

} // namespace server
