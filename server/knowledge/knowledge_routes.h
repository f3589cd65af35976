#pragma once

namespace server {

class RouteTable;

// "/knowledge/entities" (the caller's entries, pinned, deleted one by one or all), "/knowledge/
// patches" (proposed changes, their count, their review) and "/knowledge/profile/summary".
void registerKnowledgeRoutes(RouteTable &routes);

// POST "/_test/knowledge" {"entities", "patches"}: seeds the caller's knowledge base.
void registerKnowledgeTestRoutes(RouteTable &routes);

} // namespace server
