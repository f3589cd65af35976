#pragma once

namespace server {

class RouteTable;

// "GET /search", "/search/hybrid" and "/search/mentions": the caller's items from the search
// index, best matches first.
void registerSearchRoutes(RouteTable &routes);

} // namespace server
