#include "server/routes.h"

#include "server/area_routes.h"
#include "server/auth_routes.h"
#include "server/google_auth_routes.h"
#include "server/health_routes.h"
#include "server/server_options.h"
#include "server/sync_routes.h"
#include "server/task_routes.h"
#include "server/test_routes.h"
#include "server/user_routes.h"

namespace server {

void registerRoutes(httplib::Server &http, const ServerOptions &options, ServerContext &context)
{
    registerHealthRoutes(http);
    registerAuthRoutes(http, context);
    registerGoogleAuthRoutes(http, context);
    registerUserRoutes(http, context);
    registerAreaRoutes(http, context);
    registerSyncRoutes(http, context);
    registerTaskRoutes(http, context);
    if (options.testRoutes)
        registerTestRoutes(http, context);
}

} // namespace server
