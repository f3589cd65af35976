#pragma once

#include "toolkit/json/json.h"

#include <string>
#include <string_view>

namespace server {

class Database;
class RouteTable;

using toolkit::json::Json;

// The longest task history one call reads: five years and a day.
inline constexpr int kMostHistoryDays = 1826;

// "/analytics/stats", "/streaks", "/history/tasks", "/time-patterns", "/projects" and "/areas":
// the caller's activity in their own days over a range ("week", "month", "year" or "all").
void registerAnalyticsRoutes(RouteTable &routes);
// POST "/_test/history": a seeded past of completions (see analytics_seed.cpp).
void registerAnalyticsTestRoutes(RouteTable &routes);

// The reply of "/analytics/stats" for a range (the caller holds a transaction): {"period",
// "tasks", "notes", "engagement"}.
[[nodiscard]] Json productivityStats(Database &database, const std::string &userId, const std::string &range);

// One analytics reply without HTTP, for the benchmark: `route` is "stats", "streaks", "history"
// (with `days`), "time-patterns", "projects" or "areas".
[[nodiscard]] Json analyticsReply(Database &database, const std::string &userId, std::string_view route,
                                  const std::string &range, int days = 365);

} // namespace server
