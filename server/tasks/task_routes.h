#pragma once

namespace server {

class RouteTable;

// /tasks and below: the caller's tasks, completing and repeating them, order and counts.
void registerTaskRoutes(RouteTable &routes);

} // namespace server
