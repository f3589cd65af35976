#pragma once
// Ids in paths: "/tasks/{id}", "/tasks/{id}/versions/{version id}".

#include <cstddef>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
} // namespace httplib

namespace server {

// The UUID of the path's match group. Text that is not a UUID names nothing the caller has, so
// it is answered as an unknown id is: RouteError 404 with notFound.
[[nodiscard]] std::string pathUuid(const httplib::Request &request,
                                   std::string_view notFound = "Not found", std::size_t group = 1);

} // namespace server
