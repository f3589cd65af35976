/*
 * Builds JSON replies; an error is wrapped in an object and takes the same path as a success.
 */
#include "server/http/json_reply.h"

#include <httplib.h>

namespace server {

void writeJson(httplib::Response &response, const Json &value, int status)
{
    response.status = status;
    // compressReply compares this content type as a whole, so a changed text would go out
    // uncompressed.
    response.set_content(toolkit::json::dump(value), "application/json");
}

void writeError(httplib::Response &response, int status, std::string_view message)
{
    writeJson(response, Json{{"message", std::string(message)}}, status);
}

} // namespace server
