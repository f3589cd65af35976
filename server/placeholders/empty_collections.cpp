#include "server/placeholders/empty_collections.h"

#include "server/http/route_table.h"

namespace server {

namespace {

void googleAccounts(const Call &call)
{
    call.reply(Json::array());
}

// No account is ever connected here, so no calendar or event exists either.
void googleCalendars(const Call &call)
{
    call.reply(Json::array());
}

void googleEvents(const Call &call)
{
    call.reply(Json::array());
}

void todayMemory(const Call &call)
{
    call.reply(Json{{"memory", nullptr}});
}

} // namespace

void registerEmptyCollectionRoutes(RouteTable &routes)
{
    routes.get("/calendar/google/accounts", googleAccounts);
    routes.get("/calendar/google/calendars", googleCalendars);
    routes.get("/calendar/google/events", googleEvents);
    routes.get("/memories/today", todayMemory);
}

} // namespace server
