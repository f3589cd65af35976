#pragma once

namespace server {

class RouteTable;

// Saved filters: "GET /filters" (the caller's, in their order), "POST /filters/defaults" (makes
// the default filters for a user who has none and never had them; answers the list either way)
// and "DELETE /filters/{id}".
void registerFilterRoutes(RouteTable &routes);

} // namespace server
