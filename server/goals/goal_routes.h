#pragma once

namespace server {

class RouteTable;

// "GET /goals": the caller's goals. Goals are not kept yet, so the list is always empty.
void registerGoalRoutes(RouteTable &routes);

} // namespace server
