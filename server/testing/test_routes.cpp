#include "server/releases/release_store.h"
#include "server/testing/test_routes.h"

#include "server/analytics/analytics_routes.h"
#include "server/credentials/email_address.h"
#include "server/graph/graph_routes.h"
#include "server/http/route_table.h"
#include "server/knowledge/knowledge_routes.h"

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

// Replies held back by /_test/hold: the next request of a method and path is answered by its
// route as usual, and its reply waits until the test releases it.
struct Hold {
    std::string method;
    std::string path;
    bool caught = false; // a reply waits (or waited) under this hold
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

void holdIfArmed(const httplib::Request &request)
{
    HoldLog &log = holdLog();
    std::unique_lock lock(log.mutex);
    for (auto &[key, hold] : log.byKey) {
        if (hold.caught || hold.method != request.method || hold.path != request.path)
            continue;
        hold.caught = true;
        log.changed.notify_all();
        Hold *held = &hold;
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
void respond(const Call &call)
{
    const httplib::Request &request = call.request;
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
            call.response.set_header(name.substr(2), value);
    const int status = snapshot.count <= intParam(request, "fail", 0)
                           ? intParam(request, "fail_status", 503)
                           : intParam(request, "status", 200);
    call.reply(hitsJson(key, snapshot), status);
}

void echo(const Call &call)
{
    call.reply(parseJsonBody(call.request));
}

void throwOnPurpose(const Call &call)
{
    if (call.request.get_param_value("kind") == "std")
        throw std::runtime_error("test route failure");
    throw 42;
}

void hits(const Call &call)
{
    const std::string key = call.request.get_param_value("key");
    HitLog &log = hitLog();
    std::lock_guard lock(log.mutex);
    const auto found = log.byKey.find(key);
    call.reply(hitsJson(key, found == log.byKey.end() ? Hits() : found->second));
}

void change(const Call &call)
{
    const RequestBody body = call.body();
    const std::string key = body.requiredText("key");
    const std::string id = body.requiredText("id");
    if (!isChangeKey(key) || id.empty())
        throw RouteError{422, "Unknown key or empty id."};
    const bool deleted = body.boolean("deleted").value_or(false);
    call.write([&](WriteScope &write) {
        if (deleted)
            write.removed(key, id);
        else
            write.changed(key, id);
    });
    call.reply(Json::object());
}

void arm(const Call &call)
{
    const RequestBody body = call.body();
    const std::string key = body.requiredText("key");
    HoldLog &log = holdLog();
    std::lock_guard lock(log.mutex);
    Hold &hold = log.byKey[key];
    hold = Hold{body.requiredText("method"), body.requiredText("path")};
    call.reply(holdJson(key, hold));
}

void release(const Call &call)
{
    const std::string key = call.body().requiredText("key");
    HoldLog &log = holdLog();
    std::lock_guard lock(log.mutex);
    Hold &hold = log.byKey[key];
    hold.released = true;
    log.changed.notify_all();
    call.reply(holdJson(key, hold));
}

void holdState(const Call &call)
{
    const std::string key = call.request.get_param_value("key");
    HoldLog &log = holdLog();
    std::lock_guard lock(log.mutex);
    const auto found = log.byKey.find(key);
    call.reply(holdJson(key, found == log.byKey.end() ? Hold() : found->second));
}

// Refusals armed by /_test/refuse: after `skip` requests of a method and a path beginning with
// `path` have passed, the next one is answered with `status` before its route runs, so nothing
// of it is applied; or, `applied`, after its route ran and committed, as a reply lost on the way.
struct Refusal {
    std::string method;
    std::string path;
    int skip = 0;
    int status = 500;
    Json reply; // the body to answer with; null: {"message": "Refused by the test."}
    bool applied = false;
    std::optional<std::int64_t> retryAfter; // seconds, sent as Retry-After
};

struct RefusalLog {
    std::mutex mutex;
    std::vector<Refusal> armed;
};

RefusalLog &refusalLog()
{
    static RefusalLog log;
    return log;
}

bool refuseIfArmed(const httplib::Request &request, httplib::Response &response, bool afterRoute)
{
    RefusalLog &log = refusalLog();
    std::lock_guard lock(log.mutex);
    for (auto it = log.armed.begin(); it != log.armed.end(); ++it) {
        // The path is a prefix: "/tags/task/" catches the tags of any task.
        if (it->applied != afterRoute || it->method != request.method || request.path.rfind(it->path, 0) != 0)
            continue;
        if (it->skip > 0) {
            --it->skip;
            return false;
        }
        response.status = it->status;
        if (afterRoute) {
            // The route's reply is replaced whole, its compressed length too.
            response.headers.erase("Content-Encoding");
            response.headers.erase("Content-Length");
        }
        const Json body = it->reply.is_null() ? Json{{"message", "Refused by the test."}} : it->reply;
        response.set_content(body.dump(), "application/json");
        if (it->retryAfter)
            response.set_header("Retry-After", std::to_string(*it->retryAfter));
        log.armed.erase(it);
        return true;
    }
    return false;
}

// Body: method, path, skip (default 0), status (default 500), reply (the body to answer with;
// a reply a route would never give, for the client's readers), applied (default false),
// retry_after (seconds for a Retry-After header; none by default).
void armRefusal(const Call &call)
{
    const RequestBody body = call.body();
    Refusal refusal{body.requiredText("method"), body.requiredText("path"),
                    int(body.integer("skip").value_or(0)), int(body.integer("status").value_or(500)),
                    body.value("reply"), body.boolean("applied").value_or(false), body.integer("retry_after")};
    RefusalLog &log = refusalLog();
    std::lock_guard lock(log.mutex);
    log.armed.push_back(std::move(refusal));
    call.reply(Json::object());
}

// Query: to (an address; every mail when absent). The mails in the outbox, oldest first.
void listOutbox(const Call &call)
{
    call.reply(call.context.outbox.mailsTo(normalizeEmail(call.request.get_param_value("to"))));
}

// Body: {"now_ms"}: the server's now from then on; null: the system clock again. Tokens are
// checked against it too, so a test moving it ahead signs in afterwards.
void setClock(const Call &call)
{
    const RequestBody body = call.body();
    setTestNow(body.integer("now_ms"));
    call.reply(Json{{"now_ms", nowMilliseconds()}});
}

// Body: {"frames": [base64], "delay_ms"?, "hang_seconds"?}: the caller's next assistant reply
// writes exactly those bytes, a frame at a time, then holds the stream open that long.
void scriptChat(const Call &call)
{
    const RequestBody body = call.body();
    const Json &frames = body.value("frames");
    if (!frames.is_array())
        refuseField("frames", "must be a list of base64 texts.");
    ChatScript script;
    for (const Json &frame : frames) {
        if (!frame.is_string())
            refuseField("frames", "must be a list of base64 texts.");
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(frame.get<std::string>()));
        script.frames.push_back(bytes.toStdString());
    }
    script.delayMs = int(body.integer("delay_ms").value_or(0));
    script.hangSeconds = int(body.integer("hang_seconds").value_or(0));
    if (script.delayMs < 0 || script.delayMs > 10000 || script.hangSeconds < 0 || script.hangSeconds > 600)
        throw RouteError{400, "delay_ms and hang_seconds are out of range."};
    call.context.chat.setScript(call.userId, std::move(script));
    call.replyEmpty();
}

// Body: {"after_bytes", "chunked", "pause_ms"}: release downloads end after that many bytes of
// their announced length (null: whole again); chunked: they go out without a length; a pause
// before each chunk.
void cutDownloads(const Call &call)
{
    const RequestBody body = call.body();
    cutDownloadsForTests(body.integer("after_bytes"));
    chunkDownloadsForTests(body.boolean("chunked").value_or(false));
    slowDownloadsForTests(int(body.integer("pause_ms").value_or(0)));
    call.reply(Json::object());
}

// {"version_checks", "downloads"}: the release requests answered so far.
void releaseRequests(const Call &call)
{
    const ReleaseRequestCounts counts = releaseRequestCounts();
    call.reply(Json{{"version_checks", counts.versionChecks}, {"downloads", counts.downloads}});
}

} // namespace

void registerTestRoutes(RouteTable &routes)
{
    routes.post("/_test/echo", echo, Access::Anyone);
    routes.get("/_test/throw", throwOnPurpose, Access::Anyone);
    for (const auto method : {&RouteTable::get, &RouteTable::post, &RouteTable::put,
                              &RouteTable::patch, &RouteTable::remove})
        (routes.*method)("/_test/respond", respond, Access::Anyone);
    routes.get("/_test/hits", hits, Access::Anyone);
    routes.post("/_test/change", change, Access::SignedIn);
    routes.post("/_test/hold", arm, Access::Anyone);
    routes.post("/_test/release", release, Access::Anyone);
    routes.get("/_test/hold", holdState, Access::Anyone);
    routes.get("/_test/outbox", listOutbox, Access::Anyone);
    routes.afterEveryRoute([](const httplib::Request &request, httplib::Response &response) {
        (void)refuseIfArmed(request, response, true);
        holdIfArmed(request);
    });
    routes.post("/_test/refuse", armRefusal, Access::Anyone);
    routes.beforeEveryRoute([](const httplib::Request &request, httplib::Response &response) {
        return refuseIfArmed(request, response, false);
    });
    routes.post("/_test/clock", setClock, Access::Anyone);
    routes.post("/_test/chat/script", scriptChat, Access::SignedIn);
    routes.post("/_test/cut-downloads", cutDownloads, Access::Anyone);
    routes.get("/_test/release-requests", releaseRequests, Access::Anyone);
    registerKnowledgeTestRoutes(routes);
    registerGraphTestRoutes(routes);
    registerAnalyticsTestRoutes(routes);
}

} // namespace server
