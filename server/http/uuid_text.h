#pragma once

#include <string_view>

namespace server {

// The 8-4-4-4-12 hex form of a UUID: the only id form that reaches a query or a path.
[[nodiscard]] bool isUuid(std::string_view text);

} // namespace server
