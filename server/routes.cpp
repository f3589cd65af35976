#include "server/routes.h"

#include "server/health_routes.h"
#include "server/server_options.h"
#include "server/test_routes.h"

namespace server {

void registerRoutes(httplib::Server &http, const ServerOptions &options)
{
    registerHealthRoutes(http);
    if (options.testRoutes)
        registerTestRoutes(http);
}

} // namespace server
