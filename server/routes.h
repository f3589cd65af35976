#pragma once
// The one place that lists the server's areas; each area registers its routes from its own file.

namespace httplib {
class Server;
} // namespace httplib

namespace server {

struct ServerContext;
struct ServerOptions;

void registerRoutes(httplib::Server &http, const ServerOptions &options, ServerContext &context);

} // namespace server
