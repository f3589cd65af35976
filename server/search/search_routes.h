#pragma once

namespace server {

class RouteTable;

// "GET /search/mentions": the caller's tasks, notes, projects and areas whose names hold the
// typed text, best matches first ({"results", "query"}).
void registerSearchRoutes(RouteTable &routes);

} // namespace server
