#include "server/health/health_routes.h"

#include "server/http/json_reply.h"

#include <httplib.h>

namespace server {

void registerHealthRoutes(httplib::Server &http)
{
    http.Get("/health", [](const httplib::Request &, httplib::Response &response) {
        writeJson(response, Json{{"status", "ok"}});
    });
}

} // namespace server
