#pragma once

#include "toolkit/json/json.h"

#include <string>

namespace server {

class Database;
class RouteTable;

using toolkit::json::Json;

// /analytics/stats: the caller's activity counts over a range.
void registerAnalyticsRoutes(RouteTable &routes);

// The reply of "/analytics/stats" for a range of "week", "month", "year" or "all" (the caller
// holds a transaction): {"period", "tasks", "notes", "engagement"}.
[[nodiscard]] Json productivityStats(Database &database, const std::string &userId, const std::string &range);

} // namespace server
