#pragma once
// The calendar's day reads: "GET /tasks/completion-counts" (completions per local day of a year,
// in the user's stored zone) and "GET /dates/{date}/entities" (what was made or completed on a
// local day at the offset the client sends).

namespace server {

class RouteTable;
struct Call;

void completionCounts(const Call &call);
void registerDayRoutes(RouteTable &routes);

} // namespace server
