#include "server/health/health_routes.h"

#include "server/http/route_table.h"

namespace server {

namespace {

void health(const Call &call)
{
    call.reply(Json{{"status", "ok"}});
}

} // namespace

void registerHealthRoutes(RouteTable &routes)
{
    routes.get("/health", health, Access::Anyone);
}

} // namespace server
