#include "server/knowledge/knowledge_routes.h"

#include "server/http/route_table.h"

namespace server {

namespace {

// Nothing makes knowledge entities yet, so every account has none.
void listEntities(const Call &call)
{
    call.reply(Json::array());
}

// Nothing proposes knowledge patches yet, so none wait for review.
void patchStats(const Call &call)
{
    call.reply(Json{{"pending_count", 0}});
}

} // namespace

void registerKnowledgeRoutes(RouteTable &routes)
{
    routes.get("/knowledge/entities", listEntities);
    routes.get("/knowledge/patches/stats", patchStats);
}

} // namespace server
