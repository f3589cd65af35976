#pragma once
// What the assistant's connection tools read of an item, from the graph the graph screen shows
// ("/graph/edges"): the items one step from it, as reference rows.

#include "toolkit/json/json.h"

#include <string>

namespace server {

class Database;

using toolkit::json::Json;

// The item's neighbourhood with its suggestions, strongest first: [{"id", "entity_type",
// "title", "link_type", "explanation"?}], at most `limit`; none for an item the caller lacks.
[[nodiscard]] Json relatedItems(Database &database, const std::string &userId, const std::string &kind,
                                const std::string &id, int limit = 20);
// Only its established relationships (filing and links), strongest first.
[[nodiscard]] Json connectedItems(Database &database, const std::string &userId, const std::string &kind,
                                  const std::string &id, int limit = 20);

} // namespace server
