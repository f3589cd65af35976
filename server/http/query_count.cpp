/*
 * Reads a count from the query string; the fallback covers only an absent parameter, so "limit="
 * is answered with 400.
 */
#include "server/http/query_count.h"

#include "server/http/route_error.h"

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <string>

namespace server {

namespace {

std::optional<std::int64_t> parseCount(const std::string &text)
{
    // At most 15 digits, so stoll cannot overflow. Signs, spaces and points give no value, which
    // also rules out negative numbers.
    if (text.empty() || text.size() > 15
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

} // namespace

std::int64_t queryCount(const httplib::Request &request, const char *name, std::int64_t fallback,
                        std::int64_t minimum)
{
    if (!request.has_param(name))
        return fallback;
    const std::optional<std::int64_t> value = parseCount(request.get_param_value(name));
    if (!value || *value < minimum)
        throw RouteError{400, std::string(name) + " must be a whole number of at least "
                                  + std::to_string(minimum) + "."};
    return *value;
}

} // namespace server
