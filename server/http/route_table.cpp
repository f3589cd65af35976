#include "server/http/route_table.h"

#include "server/http/idempotency.h"
#include "server/http/reply_compression.h"

#include <httplib.h>

namespace server {

namespace {

// A request that announces no body has none (RFC 9112, 6.3), but httplib reads a write's body
// until the connection closes and answers 400 when that read times out: a bare "POST" (curl -X
// POST) is read as one of length 0. Runs before httplib reads any body.
void readUnannouncedBodyAsEmpty(const httplib::Request &request)
{
    if (request.has_header("Content-Length") || request.has_header("Transfer-Encoding"))
        return;
    // The pre-routing hook is handed the server's own, non-const request as const.
    const_cast<httplib::Request &>(request).headers.emplace("Content-Length", "0");
}

} // namespace

RouteTable::RouteTable(httplib::Server &http, ServerContext &context)
    : m_http(http)
    , m_context(context)
{
    beforeEveryRoute([](const httplib::Request &, httplib::Response &) { return false; });
}

RouteHandler RouteTable::wrap(Handler handler, Access access) const
{
    // After the access layers, so that a stored idempotent reply is kept as its JSON and each
    // repeat is compressed for its own client.
    return [inner = accessLayers(std::move(handler), access)](const httplib::Request &request,
                                                               httplib::Response &response) {
        inner(request, response);
        compressReply(request, response);
    };
}

RouteHandler RouteTable::accessLayers(Handler handler, Access access) const
{
    ServerContext &context = m_context;
    UserHandler run = [&context, handler = std::move(handler)](const httplib::Request &request,
                                                               httplib::Response &response,
                                                               const std::string &userId) {
        const Call call{context, request, response, userId};
        try {
            handler(call);
        } catch (const RouteError &error) {
            writeError(response, error.status, error.message);
        }
    };
    switch (access) {
    case Access::Anyone:
        return [run = std::move(run)](const httplib::Request &request, httplib::Response &response) {
            static const std::string nobody;
            run(request, response, nobody);
        };
    case Access::SignedIn:
        return authenticated(context, std::move(run));
    case Access::Write:
        return idempotentWrite(context, std::move(run));
    case Access::SlowWrite:
        break;
    }
    return idempotentWrite(context, std::move(run), KeyStorage::AfterTheWrite);
}

void RouteTable::get(const std::string &pattern, Handler handler, Access access)
{
    m_http.Get(pattern, wrap(std::move(handler), access));
}

void RouteTable::post(const std::string &pattern, Handler handler, Access access)
{
    m_http.Post(pattern, wrap(std::move(handler), access));
}

void RouteTable::put(const std::string &pattern, Handler handler, Access access)
{
    m_http.Put(pattern, wrap(std::move(handler), access));
}

void RouteTable::patch(const std::string &pattern, Handler handler, Access access)
{
    m_http.Patch(pattern, wrap(std::move(handler), access));
}

void RouteTable::remove(const std::string &pattern, Handler handler, Access access)
{
    m_http.Delete(pattern, wrap(std::move(handler), access));
}

void RouteTable::afterEveryWrite(WriteEffect effect)
{
    m_context.writeEffects.add(std::move(effect));
}

void RouteTable::onFirstCallOf(FirstCalls::Hook hook)
{
    m_context.firstCalls.add(std::move(hook));
}

void RouteTable::afterEveryRoute(std::function<void(const httplib::Request &, httplib::Response &)> hook)
{
    m_http.set_post_routing_handler(std::move(hook));
}

void RouteTable::beforeEveryRoute(
    std::function<bool(const httplib::Request &, httplib::Response &)> hook)
{
    m_http.set_pre_routing_handler(
        [hook = std::move(hook)](const httplib::Request &request, httplib::Response &response) {
            readUnannouncedBodyAsEmpty(request);
            return hook(request, response) ? httplib::Server::HandlerResponse::Handled
                                           : httplib::Server::HandlerResponse::Unhandled;
        });
}

} // namespace server
