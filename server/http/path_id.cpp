/*
 * Takes an id from the path's regex matches; a group beyond them becomes empty text and passes
 * through the same UUID check.
 */
#include "server/http/path_id.h"

#include "server/http/route_error.h"
#include "server/http/uuid_text.h"

#include <httplib.h>

namespace server {

std::string pathUuid(const httplib::Request &request, std::string_view notFound, std::size_t group)
{
    std::string id = group < request.matches.size() ? request.matches[group].str() : std::string();
    if (!isUuid(id))
        throw RouteError{404, std::string(notFound)};
    return id;
}

} // namespace server
