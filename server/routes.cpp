#include "server/routes.h"

#include "server/areas/area_routes.h"
#include "server/auth/auth_routes.h"
#include "server/auth/google_auth_routes.h"
#include "server/health/health_routes.h"
#include "server/server_options.h"
#include "server/sync/sync_routes.h"
#include "server/tasks/task_routes.h"
#include "server/testing/test_routes.h"
#include "server/users/user_routes.h"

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
