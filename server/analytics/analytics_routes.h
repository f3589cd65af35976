#pragma once

namespace server {

class RouteTable;

// /analytics/stats: the caller's activity counts over a range.
void registerAnalyticsRoutes(RouteTable &routes);

} // namespace server
