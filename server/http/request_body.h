#pragma once
// Reading request bodies field by field; every failure writes a 400 {"message"} reply.

#include "server/http/json_reply.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

// The body as a JSON object.
[[nodiscard]] std::optional<Json> readJsonObject(const httplib::Request &request,
                                                 httplib::Response &response);

// body[key] as text into out (none when missing or null). Returns false after writing 400 when
// it is another type, or missing while required.
[[nodiscard]] bool readText(const Json &body, std::string_view key, bool required,
                            std::optional<std::string> &out, httplib::Response &response);

} // namespace server
