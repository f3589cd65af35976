/*
 * Answers the health check with a constant object, without a database read or a signed-in caller.
 */
#include "server/health/health_routes.h"

#include "server/http/route_table.h"

namespace server {

namespace {

void reportHealth(const Call &call)
{
    call.reply(Json{{"status", "ok"}});
}

} // namespace

void registerHealthRoutes(RouteTable &routes)
{
    routes.get("/health", reportHealth, Access::Anyone);
}

} // namespace server
