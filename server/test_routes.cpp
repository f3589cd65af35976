#include "server/test_routes.h"

#include "server/json_reply.h"

#include <httplib.h>

#include <stdexcept>

namespace server {

void registerTestRoutes(httplib::Server &http)
{
    http.Post("/_test/echo", [](const httplib::Request &request, httplib::Response &response) {
        const std::optional<Json> body = readJsonBody(request, response);
        if (!body)
            return;
        writeJson(response, *body);
    });
    http.Get("/_test/throw", [](const httplib::Request &request, httplib::Response &) {
        if (request.get_param_value("kind") == "std")
            throw std::runtime_error("test route failure");
        throw 42;
    });
}

} // namespace server
