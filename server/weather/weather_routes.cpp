/*
 * Answers the location search with 503 whatever the request holds, so a client can tell it from an
 * unknown path.
 */
#include "server/weather/weather_routes.h"

#include "server/http/route_table.h"

namespace server {

namespace {

void searchLocations(const Call &)
{
    throw RouteError{503, "Weather is not available on this server."};
}

} // namespace

void registerWeatherRoutes(RouteTable &routes)
{
    routes.get("/weather/locations", searchLocations);
}

} // namespace server
