/*
 * Answers today's memory with a fixed JSON null, without looking at the request or any store.
 */
#include "server/placeholders/empty_collections.h"

#include "server/http/route_table.h"

namespace server {

namespace {

void todayMemory(const Call &call)
{
    call.reply(Json{{"memory", nullptr}});
}

} // namespace

void registerEmptyCollectionRoutes(RouteTable &routes)
{
    routes.get("/memories/today", todayMemory);
}

} // namespace server
