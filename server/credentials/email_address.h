#pragma once

#include <string>
#include <string_view>

namespace server {

// Trimmed and lower case: the form accounts are stored and looked up by.
[[nodiscard]] std::string normalizeEmail(std::string_view email);

// A plain check of a normalised address: one "@", something before it, a dotted domain after
// it, no blanks, at most 254 characters.
[[nodiscard]] bool isValidEmail(std::string_view email);

} // namespace server
