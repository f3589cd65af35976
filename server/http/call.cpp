/*
 * Fills in the response a route handler was given: the status always, a body and its content type
 * only where there is one.
 */
#include "server/http/call.h"

#include <httplib.h>

namespace server {

void Call::reply(const Json &value, int status) const
{
    writeJson(response, value, status);
}

void Call::replyText(std::string json, int status) const
{
    response.status = status;
    response.body = std::move(json); // set_content would copy it
    response.set_header("Content-Type", "application/json");
}

void Call::replyEmpty(int status) const
{
    response.status = status;
}

} // namespace server
