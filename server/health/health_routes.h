#pragma once

namespace server {

class RouteTable;

// GET /health: {"status": "ok"} while the server answers.
void registerHealthRoutes(RouteTable &routes);

} // namespace server
