#pragma once

namespace httplib {
class Server;
} // namespace httplib

namespace server {

struct ServerContext;

// /users/me and below: the caller's profile, sessions, password, e-mail, preferences and
// account deletion.
void registerUserRoutes(httplib::Server &http, ServerContext &context);

} // namespace server
