#pragma once
// Users as stored, and their JSON shape. Callers hold a transaction.

#include "server/store/record_values.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class QTimeZone;

namespace server {

class Database;

using toolkit::json::Json;

// The User JSON of id, or none when there is no such user.
[[nodiscard]] std::optional<Json> findUserJson(Database &database, const std::string &userId);

// The user's zone as the profile stores it; UTC when it names none the database knows.
[[nodiscard]] QTimeZone userTimeZone(Database &database, const std::string &userId);

} // namespace server
