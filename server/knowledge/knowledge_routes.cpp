#include "server/knowledge/knowledge_routes.h"

#include "server/http/route_table.h"

namespace server {

namespace {

// Nothing makes knowledge entities yet, so every account has none.
void listEntities(const Call &call)
{
    call.reply(Json::array());
}

} // namespace

void registerKnowledgeRoutes(RouteTable &routes)
{
    routes.get("/knowledge/entities", listEntities);
}

} // namespace server
