#pragma once
// Users and sessions as stored, and their JSON shapes. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Database;

using toolkit::json::Json;

inline constexpr std::size_t maximumDisplayNameLength = 200;
inline constexpr std::int64_t refreshLifetimeMs = std::int64_t(30) * 24 * 60 * 60 * 1000;

// "2024-03-10T12:00:00.000Z".
[[nodiscard]] std::string isoTimestamp(std::int64_t ms);
[[nodiscard]] Json isoTimestampOrNull(const std::optional<std::int64_t> &ms);

// The User JSON of id, or none when there is no such user.
[[nodiscard]] std::optional<Json> findUserJson(Database &database, const std::string &userId);

// A new session for userId; returns its refresh token (only the hash is stored).
[[nodiscard]] std::string createSession(Database &database, const std::string &userId,
                                        const std::string &userAgent,
                                        const std::string &ipAddress, std::int64_t nowMs);

// A new random id in the 8-4-4-4-12 form.
[[nodiscard]] std::string newId();

} // namespace server
