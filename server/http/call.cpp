#include "server/http/call.h"

#include <httplib.h>

namespace server {

void Call::reply(const Json &value, int status) const
{
    writeJson(response, value, status);
}

void Call::replyEmpty(int status) const
{
    response.status = status;
}

} // namespace server
