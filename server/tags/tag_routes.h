#pragma once

namespace server {

class RouteTable;

// Tags: "/tags" (list, create), "/tags/{id}" (rename and recolour, delete), "/tags/{id}/merge",
// "/tags/reorder", "/tags/associations", "/tags/{kind}/{entity id}" (an item's tags, replaced
// whole) and "/search/tag-contents/{id}" (what carries a tag).
void registerTagRoutes(RouteTable &routes);

} // namespace server
