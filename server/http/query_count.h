#pragma once
// Whole numbers in the query ("limit", "offset"): plain digits only, else RouteError 400.

#include <cstdint>

namespace httplib {
struct Request;
} // namespace httplib

namespace server {

// The parameter's value, `fallback` when it is absent; 400 when it is not a whole number of at
// least `minimum`.
[[nodiscard]] std::int64_t queryCount(const httplib::Request &request, const char *name,
                                      std::int64_t fallback, std::int64_t minimum);

} // namespace server
