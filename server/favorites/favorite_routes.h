#pragma once

namespace server {

class RouteTable;

// The favourites: "GET /favorites" (the caller's, in their order), "POST /favorites" (one per
// item; a second add answers the first), "DELETE /favorites/{kind}/{entity id}" and
// "PUT /favorites/reorder" (answers the whole list).
void registerFavoriteRoutes(RouteTable &routes);

} // namespace server
