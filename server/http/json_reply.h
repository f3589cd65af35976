#pragma once
// The JSON side of every route: reading a request body and writing replies. Routes answer
// errors as {"message": "..."}.

#include "toolkit/json/json.h"

#include <optional>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace server {

using toolkit::json::Json;

// Writes value as an application/json body with the given status.
void writeJson(httplib::Response &response, const Json &value, int status = 200);

// Writes {"message": message} with the given status.
void writeError(httplib::Response &response, int status, std::string_view message);

// Parses the request body as JSON. When it is not valid JSON, writes a 400 reply and returns
// none, so a route only needs `if (!body) return;`.
[[nodiscard]] std::optional<Json> readJsonBody(const httplib::Request &request,
                                               httplib::Response &response);

} // namespace server
