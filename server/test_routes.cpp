#include "server/test_routes.h"

#include "server/auth_context.h"
#include "server/change_log.h"
#include "server/json_reply.h"
#include "server/request_body.h"
#include "server/server_context.h"

#include <httplib.h>

#include <stdexcept>

namespace server {

void registerTestRoutes(httplib::Server &http, ServerContext &context)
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
    http.Post("/_test/change",
              authenticated(context, [&context](const httplib::Request &request,
                                                httplib::Response &response,
                                                const std::string &userId) {
                  const std::optional<Json> body = readJsonObject(request, response);
                  if (!body)
                      return;
                  std::optional<std::string> key;
                  std::optional<std::string> id;
                  if (!readText(*body, "key", true, key, response)
                      || !readText(*body, "id", true, id, response))
                      return;
                  if (!isChangeKey(*key) || id->empty())
                      return writeError(response, 422, "Unknown key or empty id.");
                  const Json *deleted = toolkit::json::member(*body, "deleted");
                  if (deleted && !deleted->is_boolean())
                      return writeError(response, 400, "deleted must be a boolean.");
                  context.database.transaction([&] {
                      recordChange(context.database, userId, *key, *id,
                                   deleted && deleted->get<bool>(), nowMilliseconds());
                  });
                  context.changes.publish(userId, {*key});
                  writeJson(response, Json::object());
              }));
}

} // namespace server
