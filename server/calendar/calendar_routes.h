#pragma once
// The calendar routes: the connected accounts, their calendars and the user's choices for each,
// the consent that connects an account (with the stand-in's consent page), each account's mirror
// of its events and the expanded events of a window. With the stand-in off, the lists are empty
// and a connect answers 503.

namespace server {

class RouteTable;
struct ServerOptions;

void registerCalendarRoutes(RouteTable &routes, const ServerOptions &options);

} // namespace server
