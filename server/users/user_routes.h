#pragma once

namespace server {

class RouteTable;

// /users/me and below: the caller's profile, sessions, password, e-mail, preferences and
// account deletion.
void registerUserRoutes(RouteTable &routes);

} // namespace server
