#pragma once

namespace server {

class RouteTable;

// /auth/register, /auth/login, /auth/refresh, /auth/logout and /auth/forgot-password.
void registerAuthRoutes(RouteTable &routes);

} // namespace server
