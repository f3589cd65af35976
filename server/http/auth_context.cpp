/*
 * Turns a bearer token into a user id in two steps: the token is verified first, then its user is
 * looked up in the database. A failure at either step ends in the same 401, so the reply does not
 * tell which one it was. Wrapped handlers run only after both succeed.
 */
#include "server/http/auth_context.h"

#include "server/context/server_context.h"
#include "server/http/json_reply.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace server {

std::optional<std::string> authenticate(ServerContext &context, const httplib::Request &request,
                                        httplib::Response &response)
{
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    std::optional<std::string> userId;
    // The strict size test needs at least one character after the scheme and keeps the comparison
    // inside the header. Only the header's side is lowercased, so the constant must stay
    // lowercase.
    if (header.size() > scheme.size()
        && std::equal(scheme.begin(), scheme.end(), header.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        userId = context.tokens.verifyAccessToken(std::string_view(header).substr(scheme.size()),
                                                  nowMilliseconds() / 1000);
    }
    if (userId) {
        // A token can still verify after its user's row is gone.
        const bool exists = context.database.transaction([&] {
            Statement query(context.database, "SELECT 1 FROM users WHERE id = ?");
            query.bind(1, *userId);
            return query.step();
        });
        if (exists) {
            context.firstCalls.called(context, *userId);
            return userId;
        }
    }
    writeError(response, 401, "Not authenticated");
    return std::nullopt;
}

RouteHandler authenticated(ServerContext &context, UserHandler handler)
{
    // The context is captured by reference and must outlive the returned handler.
    return [&context, handler = std::move(handler)](const httplib::Request &request,
                                                    httplib::Response &response) {
        if (const std::optional<std::string> userId = authenticate(context, request, response))
            handler(request, response, *userId);
    };
}

} // namespace server
