#include "server/goals/goal_routes.h"

#include "server/http/route_table.h"

namespace server {

void registerGoalRoutes(RouteTable &routes)
{
    routes.get("/goals", [](const Call &call) { call.reply(Json{{"goals", Json::array()}}); });
}

} // namespace server
