#pragma once
// Tags and their associations as stored, and their JSON shapes. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

using toolkit::json::Json;

// The table of a taggable kind's items ("task" -> "tasks"); none for a kind that cannot carry
// tags.
[[nodiscard]] std::optional<std::string_view> taggableTable(std::string_view kind);
// The eight kinds, in their order, joined by ", " (for messages).
[[nodiscard]] std::string taggableKindList();

// Trimmed, then every leading "#" dropped with the blanks after it, as the clients write names.
[[nodiscard]] std::string normalisedTagName(const std::string &name);

// The caller's tags named in `names` (normalised, case ignored), in the order of the names and
// each once; a name no tag has is left out: a tag deleted meanwhile is not made again.
[[nodiscard]] std::vector<std::string> tagIdsNamed(Database &database, const std::string &userId,
                                                   const std::vector<std::string> &names);

// The item's tags become `tagIds`, in that order (the caller has checked the item and the tags).
// Gives every tag that gained or lost the item: their counts changed.
[[nodiscard]] std::set<std::string> replaceEntityTags(Database &database, const std::string &userId,
                                                      std::string_view kind,
                                                      const std::string &entityId,
                                                      const std::vector<std::string> &tagIds);

// Tag: id, name, color, sort_order, usage_count, total_usage_count, created_at, updated_at. The
// counts take only associations whose item still exists; usage_count leaves out items that are
// completed or archived.
[[nodiscard]] std::optional<Json> findTagJson(Database &database, const std::string &userId,
                                              const std::string &tagId);
[[nodiscard]] Json listTagsJson(Database &database, const std::string &userId);

// {"associations": [{"entity_type", "entity_id", "tag_id"}]} in the order each item's list was
// set, associations of items that are gone left out.
[[nodiscard]] Json listAssociationsJson(Database &database, const std::string &userId);

// GET "/search/tag-contents/{id}": {"tag_id", "tag_name", one list per kind in the kinds'
// order of the page ("tasks", "notes", "people", "organizations", "projects", "goals", "areas",
// "habits"), "totals"}. A list holds the kind's open items ({"id", "name", "subtitle"}, the
// subtitle a task's or note's project, else its area); "totals" counts every item that carries
// the tag, under the kind's singular name. A kind whose table this store lacks lists nothing.
[[nodiscard]] Json tagContentsJson(Database &database, const std::string &userId,
                                   const std::string &tagId, const std::string &tagName);

} // namespace server
