#pragma once

namespace server {

class RouteTable;

// /knowledge/entities: the caller's knowledge entities.
void registerKnowledgeRoutes(RouteTable &routes);

} // namespace server
