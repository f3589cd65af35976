#pragma once
// Users and sessions as stored, and their JSON shapes. Callers hold a transaction.

#include "server/store/record_values.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class QTimeZone;

namespace server {

class Database;

using toolkit::json::Json;

inline constexpr std::size_t maximumDisplayNameLength = 200;
inline constexpr std::int64_t refreshLifetimeMs = std::int64_t(30) * 24 * 60 * 60 * 1000;

// The User JSON of id, or none when there is no such user.
[[nodiscard]] std::optional<Json> findUserJson(Database &database, const std::string &userId);

// A user as a sign-in answers: the User JSON and the new session's refresh token.
struct SignedInUser final {
    Json user;
    std::string refreshToken;
};

// A new session for userId; returns its refresh token (only the hash is stored).
[[nodiscard]] std::string createSession(Database &database, const std::string &userId,
                                        const std::string &userAgent,
                                        const std::string &ipAddress, std::int64_t nowMs);

// The user's zone as the profile stores it; UTC when it names none the database knows.
[[nodiscard]] QTimeZone userTimeZone(Database &database, const std::string &userId);

} // namespace server
