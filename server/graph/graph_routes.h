#pragma once

namespace server {

class RouteTable;

// GET "/graph/edges" (the caller's knowledge graph: the whole workspace, or the established
// relationships of one item, or, with "scope"="nearby", one step further and its suggestions)
// and POST "/graph/clicks/batch" (links followed in the graph, which raise their relevance).
void registerGraphRoutes(RouteTable &routes);

// POST "/_test/graph/seed": a deterministic workspace of areas, projects, tasks, recurring
// series, notes and manual links, written through the store (test routes only).
void registerGraphTestRoutes(RouteTable &routes);

} // namespace server
