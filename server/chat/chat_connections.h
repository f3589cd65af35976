#pragma once
// What the assistant's connection tools read of an item: the items linked to it, both ways, as
// reference rows. Over the links table until the graph's own edges can answer it.

#include "toolkit/json/json.h"

#include <string>

namespace server {

class Database;

using toolkit::json::Json;

// Every linked item, suggested ones too, strongest first: [{"id", "entity_type", "title",
// "link_type", "explanation"?}], at most `limit`. Items the caller no longer has are left out.
[[nodiscard]] Json relatedItems(Database &database, const std::string &userId, const std::string &kind,
                                const std::string &id, int limit = 20);
// Only the established links, newest first.
[[nodiscard]] Json connectedItems(Database &database, const std::string &userId, const std::string &kind,
                                  const std::string &id, int limit = 20);

} // namespace server
