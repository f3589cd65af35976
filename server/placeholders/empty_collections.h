#pragma once

namespace server {

class RouteTable;

// Collections the client reads whose records this server does not keep yet: no Looking Back
// memory for today ({"memory": null}).
void registerEmptyCollectionRoutes(RouteTable &routes);

} // namespace server
