#pragma once

namespace server {

class RouteTable;

// The note list ("GET /notes", page by page, archived or not) and the note create ("POST /notes").
void registerNoteRoutes(RouteTable &routes);

} // namespace server
