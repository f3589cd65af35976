#pragma once

namespace httplib {
class Server;
} // namespace httplib

namespace server {

struct ServerContext;

// /tasks and below: the caller's tasks, completing and repeating them, order and counts.
void registerTaskRoutes(httplib::Server &http, ServerContext &context);

} // namespace server
