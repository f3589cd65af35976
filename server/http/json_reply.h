#pragma once
// Writing JSON replies. Routes answer errors as {"message": "..."}.

#include "toolkit/json/json.h"

#include <string_view>

namespace httplib {
struct Response;
} // namespace httplib

namespace server {

using toolkit::json::Json;

// Writes value as an application/json body with the given status.
void writeJson(httplib::Response &response, const Json &value, int status = 200);

// Writes {"message": message} with the given status.
void writeError(httplib::Response &response, int status, std::string_view message);

} // namespace server
