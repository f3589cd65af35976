#pragma once
// Registering routes: each resource lists its paths with a handler and who may call them. The
// table reads the caller, keeps Idempotency-Key replies for writes and answers a RouteError
// thrown by a handler as {"message"}.

#include "server/http/auth_context.h"
#include "server/http/call.h"

#include <functional>
#include <string>

namespace httplib {
class Server;
} // namespace httplib

namespace server {

enum class Access {
    // No token is read (sign-up, sign-in, health).
    Anyone,
    // 401 unless "Authorization: Bearer" carries a valid access token of an existing user.
    SignedIn,
    // SignedIn, and a repeated Idempotency-Key answers the first reply; the handler runs inside
    // the transaction that stores its key.
    Write,
    // Write for handlers that do slow work (password hashing) outside the store: the key is
    // stored after the handler's own transaction.
    SlowWrite,
};

using Handler = std::function<void(const Call &)>;

class RouteTable final {
public:
    // Both outlive the table's routes.
    RouteTable(httplib::Server &http, ServerContext &context);

    void get(const std::string &pattern, Handler handler, Access access = Access::SignedIn);
    void post(const std::string &pattern, Handler handler, Access access = Access::Write);
    void put(const std::string &pattern, Handler handler, Access access = Access::Write);
    void patch(const std::string &pattern, Handler handler, Access access = Access::Write);
    void remove(const std::string &pattern, Handler handler, Access access = Access::Write);
    // Runs after every route has answered, before its reply is written; it may change the reply
    // (test routes only).
    void afterEveryRoute(std::function<void(const httplib::Request &, httplib::Response &)> hook);
    // Runs before every route; a hook that answers itself (true) keeps the route from running
    // (test routes only).
    void beforeEveryRoute(std::function<bool(const httplib::Request &, httplib::Response &)> hook);

private:
    [[nodiscard]] RouteHandler wrap(Handler handler, Access access) const;
    [[nodiscard]] RouteHandler accessLayers(Handler handler, Access access) const;

    httplib::Server &m_http;
    ServerContext &m_context;
};

} // namespace server
