#include "server/testing/test_routes.h"

#include "server/http/auth_context.h"
#include "server/http/json_reply.h"
#include "server/http/request_body.h"
#include "server/server_context.h"
#include "server/store/change_log.h"

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace server {
namespace {

// What /_test/respond saw under each key, for the client tests to read back.
struct Hits {
    int count = 0;
    Json idempotencyKeys = Json::array();
    Json authorizations = Json::array();
    Json userAgents = Json::array();
    Json accepts = Json::array();
};

struct HitLog {
    std::mutex mutex;
    std::map<std::string, Hits> byKey;
};

HitLog &hitLog()
{
    static HitLog log;
    return log;
}

int intParam(const httplib::Request &request, const char *name, int fallback)
{
    if (!request.has_param(name))
        return fallback;
    try {
        return std::stoi(request.get_param_value(name));
    } catch (const std::exception &) {
        return fallback;
    }
}

Json hitsJson(const std::string &key, const Hits &hits)
{
    return Json{{"key", key},
                {"hits", hits.count},
                {"idempotency_keys", hits.idempotencyKeys},
                {"authorizations", hits.authorizations},
                {"user_agents", hits.userAgents},
                {"accepts", hits.accepts}};
}

// Any method. Query: key (counter), status (default 200), fail (the first N hits answer
// fail_status, default 503), delay_ms (every hit), delay_first (only the first N hits are
// delayed), and h_<name>=<value> for reply headers.
void respond(const httplib::Request &request, httplib::Response &response)
{
    const std::string key = request.get_param_value("key");
    Hits snapshot;
    {
        HitLog &log = hitLog();
        std::lock_guard lock(log.mutex);
        Hits &hits = log.byKey[key];
        ++hits.count;
        hits.idempotencyKeys.push_back(request.get_header_value("Idempotency-Key"));
        hits.authorizations.push_back(request.get_header_value("Authorization"));
        hits.userAgents.push_back(request.get_header_value("User-Agent"));
        hits.accepts.push_back(request.get_header_value("Accept"));
        snapshot = hits;
    }
    const int delayMs = intParam(request, "delay_ms", 0);
    const int delayFirst = intParam(request, "delay_first", -1);
    if (delayMs > 0 && (delayFirst < 0 || snapshot.count <= delayFirst))
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    for (const auto &[name, value] : request.params)
        if (name.rfind("h_", 0) == 0)
            response.set_header(name.substr(2), value);
    const int status = snapshot.count <= intParam(request, "fail", 0)
                           ? intParam(request, "fail_status", 503)
                           : intParam(request, "status", 200);
    writeJson(response, hitsJson(key, snapshot), status);
}

} // namespace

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
    http.Get("/_test/respond", respond);
    http.Post("/_test/respond", respond);
    http.Put("/_test/respond", respond);
    http.Patch("/_test/respond", respond);
    http.Delete("/_test/respond", respond);
    http.Get("/_test/hits", [](const httplib::Request &request, httplib::Response &response) {
        const std::string key = request.get_param_value("key");
        HitLog &log = hitLog();
        std::lock_guard lock(log.mutex);
        const auto found = log.byKey.find(key);
        writeJson(response, hitsJson(key, found == log.byKey.end() ? Hits() : found->second));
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
