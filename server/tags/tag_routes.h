#pragma once

namespace server {

class RouteTable;

// Tags: "/tags" (list, create), "/tags/associations" and "/tags/{kind}/{entity id}" (an item's
// tags, replaced whole).
void registerTagRoutes(RouteTable &routes);

} // namespace server
