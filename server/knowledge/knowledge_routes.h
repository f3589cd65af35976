#pragma once

namespace server {

class RouteTable;

// /knowledge/entities: the caller's knowledge entities; /knowledge/patches/stats: how many
// proposed changes wait for review.
void registerKnowledgeRoutes(RouteTable &routes);

} // namespace server
