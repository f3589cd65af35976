/*
 * Serves routes under /_test with which a client test can count requests, shape replies, hold a
 * reply back and record a change. Two process-wide logs carry state from one request to the next,
 * one for hits and one for holds, both keyed by a name the test picks and guarded by a mutex of
 * their own. A hold is armed with a method and path, caught by the post-routing handler, which
 * blocks that request's thread, and ended by a release arriving in another request.
 */
#include "server/test_routes.h"

#include "server/auth_context.h"
#include "server/change_log.h"
#include "server/json_reply.h"
#include "server/request_body.h"
#include "server/server_context.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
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
    // The arrays below grow by one element per hit, in step with this count, so element 0 of each
    // belongs to the first hit.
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

// The static is built on first use, which C++ makes thread-safe, and lives as long as the process.
// Counts therefore carry over between tests that share a key.
HitLog &hitLog()
{
    static HitLog log;
    return log;
}

// Replies held back by /_test/hold: the next request of a method and path is answered by its
// route as usual, and its reply waits until the test releases it.
struct Hold {
    std::string method;
    std::string path;
    bool caught = false; // a reply waits (or waited) under this hold
    // This flag, not the notification, is what ends a wait; a waiter that wakes without it goes
    // back to sleep.
    bool released = false;
};

struct HoldLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Hold> byKey;
};

HoldLog &holdLog()
{
    static HoldLog log;
    return log;
}

// A forgotten hold must not keep a worker (and a server stop) waiting for ever.
constexpr auto kLongestHold = std::chrono::seconds(30);

// Runs on the thread of the request whose reply is held, so the release has to come in on another
// one. With no matching hold it returns at once.
void holdIfArmed(const httplib::Request &request)
{
    HoldLog &log = holdLog();
    std::unique_lock lock(log.mutex);
    // The map is walked in key order. If holds "a" and "b" both match, "a" catches this request
    // and "b" stays armed for the next one.
    for (auto &[key, hold] : log.byKey) {
        if (hold.caught || hold.method != request.method || hold.path != request.path)
            continue;
        // Set before waiting, while the lock is held, so a second matching request passes this
        // hold by.
        hold.caught = true;
        log.changed.notify_all();
        // The pointer stays valid while the lock is given up: adding keys to a std::map does not
        // move its other entries, and the routes here do not erase any.
        Hold *held = &hold;
        // Waiting unlocks the mutex, which lets the release route in. The condition is tested
        // before sleeping, so a hold released early lets its request straight through. After a
        // timeout the reply goes out as well, with caught true and released still false.
        log.changed.wait_for(lock, kLongestHold, [held] { return held->released; });
        return;
    }
}

Json holdJson(const std::string &key, const Hold &hold)
{
    return Json{{"key", key}, {"caught", hold.caught}, {"released", hold.released}};
}

int intParam(const httplib::Request &request, const char *name, int fallback)
{
    if (!request.has_param(name))
        return fallback;
    try {
        // stoi reads leading digits, so "12abc" gives 12. Empty, non-numeric and out-of-range text
        // throws and ends up as the fallback.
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
        // An absent header is stored as an empty string, which keeps the four arrays aligned by
        // hit.
        hits.idempotencyKeys.push_back(request.get_header_value("Idempotency-Key"));
        hits.authorizations.push_back(request.get_header_value("Authorization"));
        hits.userAgents.push_back(request.get_header_value("User-Agent"));
        hits.accepts.push_back(request.get_header_value("Accept"));
        // Copied under the lock so that the delay below runs without it, and so that status and
        // body reflect this request's own count even when others hit the same key meanwhile.
        snapshot = hits;
    }
    const int delayMs = intParam(request, "delay_ms", 0);
    // A negative delay_first, the default, delays all hits. With delay_first=1 the first hit
    // sleeps and the second does not; with 0 none does.
    const int delayFirst = intParam(request, "delay_first", -1);
    if (delayMs > 0 && (delayFirst < 0 || snapshot.count <= delayFirst))
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // The prefix is cut off, so h_X-Test=1 sends the header X-Test: 1.
    for (const auto &[name, value] : request.params)
        if (name.rfind("h_", 0) == 0)
            response.set_header(name.substr(2), value);
    // With fail=2, hits 1 and 2 get fail_status and hit 3 gets status. Without fail the limit is
    // 0, and since counts start at 1 no hit fails.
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
        // An int is not a std::exception, so this takes a different path from the throw above: a
        // catch of std::exception does not see it.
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
        // Looked up with find, so asking about an unknown key reports zero hits without creating
        // an entry.
        const auto found = log.byKey.find(key);
        writeJson(response, hitsJson(key, found == log.byKey.end() ? Hits() : found->second));
    });
    http.Post("/_test/hold", [](const httplib::Request &request, httplib::Response &response) {
        const std::optional<Json> body = readJsonObject(request, response);
        if (!body)
            return;
        std::optional<std::string> key;
        std::optional<std::string> method;
        std::optional<std::string> path;
        if (!readText(*body, "key", true, key, response)
            || !readText(*body, "method", true, method, response)
            || !readText(*body, "path", true, path, response))
            return;
        HoldLog &log = holdLog();
        std::lock_guard lock(log.mutex);
        Hold &hold = log.byKey[*key];
        // Replaces the whole entry, which puts caught and released back to false, so a key can be
        // armed again after use.
        hold = Hold{*method, *path};
        writeJson(response, holdJson(*key, hold));
    });
    http.Post("/_test/release", [](const httplib::Request &request, httplib::Response &response) {
        const std::optional<Json> body = readJsonObject(request, response);
        if (!body)
            return;
        std::optional<std::string> key;
        if (!readText(*body, "key", true, key, response))
            return;
        HoldLog &log = holdLog();
        std::lock_guard lock(log.mutex);
        // An unknown key gets a new entry here with an empty method and path. Arming that key
        // later overwrites it, so a release sent before the arming does not count.
        Hold &hold = log.byKey[*key];
        hold.released = true;
        log.changed.notify_all();
        writeJson(response, holdJson(*key, hold));
    });
    http.Get("/_test/hold", [](const httplib::Request &request, httplib::Response &response) {
        const std::string key = request.get_param_value("key");
        HoldLog &log = holdLog();
        std::lock_guard lock(log.mutex);
        const auto found = log.byKey.find(key);
        writeJson(response, holdJson(key, found == log.byKey.end() ? Hold() : found->second));
    });
    // After the route answered, before its reply is written.
    http.set_post_routing_handler(
        [](const httplib::Request &request, httplib::Response &) { holdIfArmed(request); });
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
                  // A missing field counts as false further down; a value that is not a boolean is
                  // refused before anything is written.
                  const Json *deleted = toolkit::json::member(*body, "deleted");
                  if (deleted && !deleted->is_boolean())
                      return writeError(response, 400, "deleted must be a boolean.");
                  context.database.transaction([&] {
                      recordChange(context.database, userId, *key, *id,
                                   deleted && deleted->get<bool>(), nowMilliseconds());
                  });
                  // Published after the transaction call has returned, so a listener that reacts
                  // at once does not look for the change before it is recorded.
                  context.changes.publish(userId, {*key});
                  writeJson(response, Json::object());
              }));
}

} // namespace server
