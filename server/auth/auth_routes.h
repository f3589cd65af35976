#pragma once

namespace httplib {
class Server;
} // namespace httplib

namespace server {

struct ServerContext;

// /auth/register, /auth/login, /auth/refresh, /auth/logout and /auth/forgot-password.
void registerAuthRoutes(httplib::Server &http, ServerContext &context);

} // namespace server
