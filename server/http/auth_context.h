#pragma once
// Who is calling: every route outside /auth reads the caller's user id from
// "Authorization: Bearer <access token>".

#include <functional>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace server {

struct ServerContext;

// The caller's user id when the token is valid and the user still exists; otherwise writes
// 401 {"message": "Not authenticated"} and returns none.
[[nodiscard]] std::optional<std::string> authenticate(ServerContext &context,
                                                      const httplib::Request &request,
                                                      httplib::Response &response);

using UserHandler = std::function<void(const httplib::Request &, httplib::Response &,
                                       const std::string &userId)>;
using RouteHandler = std::function<void(const httplib::Request &, httplib::Response &)>;

// A route handler that runs handler only for an authenticated caller.
[[nodiscard]] RouteHandler authenticated(ServerContext &context, UserHandler handler);

} // namespace server
