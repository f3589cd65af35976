#include "server/http/request_body.h"

#include <httplib.h>

namespace server {

std::optional<Json> readJsonObject(const httplib::Request &request, httplib::Response &response)
{
    std::optional<Json> body = readJsonBody(request, response);
    if (body && !body->is_object()) {
        writeError(response, 400, "Request body must be a JSON object.");
        return std::nullopt;
    }
    return body;
}

bool readText(const Json &body, std::string_view key, bool required,
              std::optional<std::string> &out, httplib::Response &response)
{
    out.reset();
    const Json *value = toolkit::json::member(body, key);
    if (!value) {
        if (required)
            writeError(response, 400, std::string(key) + " is required.");
        return !required;
    }
    if (!value->is_string()) {
        writeError(response, 400, std::string(key) + " must be a string.");
        return false;
    }
    out = value->get<std::string>();
    return true;
}

} // namespace server
