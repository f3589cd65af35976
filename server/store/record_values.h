#pragma once
// Values every record shape uses: ids, times and optional texts as the JSON replies write them.

#include "toolkit/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

using toolkit::json::Json;

// A new random id in the 8-4-4-4-12 form.
[[nodiscard]] std::string newId();

// "2024-03-10T12:00:00.000Z".
[[nodiscard]] std::string isoTimestamp(std::int64_t ms);
// The same into `out` (kIsoTimestampSize characters, no terminator); false, writing nothing, for
// a year outside 0 to 9999.
inline constexpr std::size_t kIsoTimestampSize = 24;
bool writeIsoTimestamp(char *out, std::int64_t ms);
[[nodiscard]] Json isoTimestampOrNull(const std::optional<std::int64_t> &ms);

// A text, or JSON null when there is none.
[[nodiscard]] Json textOrNull(const std::optional<std::string> &text);

} // namespace server
