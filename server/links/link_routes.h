#pragma once

namespace server {

class RouteTable;

// "/links" (manual links: made, removed), "/links/entity/{type}/{id}" (an item's established
// links), "/links/backlinks/{type}/{id}", "/graph/suggestions" and "/links/suggestions/count"
// (the open suggestions of an item).
void registerLinkRoutes(RouteTable &routes);

} // namespace server
