#pragma once
// The weather calls: this server reaches no weather service, so it says so.

namespace server {

class RouteTable;

void registerWeatherRoutes(RouteTable &routes);

} // namespace server
