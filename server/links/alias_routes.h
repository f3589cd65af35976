#pragma once

namespace server {

class RouteTable;

// "/aliases/{type}/{id}": the other names of a person or an organization, listed, added and
// removed ("/{alias id}"); derived ones stay.
void registerAliasRoutes(RouteTable &routes);

} // namespace server
