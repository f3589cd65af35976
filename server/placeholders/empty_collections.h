#pragma once

namespace server {

class RouteTable;

// Collections the client reads whose records this server does not keep yet: no Google Calendar
// account is ever connected here ("GET /calendar/google/accounts" is [], and so are its
// "/calendar/google/calendars" and "/calendar/google/events"), and no
// Looking Back memory for today ({"memory": null}).
void registerEmptyCollectionRoutes(RouteTable &routes);

} // namespace server
