#pragma once
// The one place that lists the server's resources; each registers its routes, and what its writes
// set off, from its own folder.

namespace server {

class RouteTable;
struct ServerOptions;

void registerRoutes(RouteTable &routes, const ServerOptions &options);
// What the listener with TLS serves: the releases' downloads.
void registerTlsRoutes(RouteTable &routes, const ServerOptions &options);

} // namespace server
