#pragma once

namespace server {

class RouteTable;

// "/goals": the caller's goals, their progress log and linked tasks, create (with the client's
// id, which also revives a deleted goal), update, complete, archive, reorder and soft delete.
void registerGoalRoutes(RouteTable &routes);

} // namespace server
