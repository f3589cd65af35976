#pragma once
// The 6-digit codes with which an account without a password proves a deletion. A new code
// replaces the one before; a code is good for 15 minutes, once, and five wrong tries spend it.
// A code asked for while the one before is still good takes over the tries that one had left,
// so asking again buys no guesses; a spent code stays until its 15 minutes are over.

#include "server/store/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr std::int64_t kDeletionCodeLifetimeMs = 15 * 60 * 1000;
inline constexpr int kDeletionCodeTries = 5;

// Six random digits.
[[nodiscard]] std::string newDeletionCode();
// Stores the code's hash for the user, replacing any earlier one.
void storeDeletionCode(Database &database, const std::string &userId, std::string_view code,
                       std::int64_t nowMs);
// When the user's spent code expires, while it has not: a new code now would have no tries.
[[nodiscard]] std::optional<std::int64_t>
spentDeletionCodeExpiry(Database &database, const std::string &userId, std::int64_t nowMs);
// True when the code is the user's live one; the code is then used up. A wrong code costs a
// try. Call inside a transaction.
[[nodiscard]] bool consumeDeletionCode(Database &database, const std::string &userId,
                                       std::string_view code, std::int64_t nowMs);

} // namespace server
