#pragma once

namespace httplib {
class Server;
} // namespace httplib

namespace server {

struct ServerContext;

// /auth/register, /auth/login, /auth/refresh, /auth/logout, /auth/forgot-password and
// /auth/google/health (sign-in with Google is not available here).
void registerAuthRoutes(httplib::Server &http, ServerContext &context);

} // namespace server
