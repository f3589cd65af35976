#pragma once
// References a request names (a task's project, a favourite's item, a tag's item): ids are
// client-made UUIDs, so another user's id, or one that names nothing, passes every reader. A
// write keeps a reference only when it names the caller's own item; anything else would point
// at a row that no list of the caller shows.

#include "server/http/route_error.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

class WriteScope;

// Whether the caller has the item of `kind` (an entity type as the routes name it: "task",
// "project", "section", "area", "note", "tag", "filter", "goal", "habit", "person",
// "organization", and "link" for a stored link). A kind whose table this store does not have yet has no items.
[[nodiscard]] bool owns(const WriteScope &write, std::string_view kind, const std::string &id);

// Throws `refusal` unless the caller owns the item.
void requireOwned(const WriteScope &write, std::string_view kind, const std::string &id,
                  const RouteError &refusal);

// requireOwned for a section, which must also lie in `projectId` (none: in no project, where
// no section lies).
void requireOwnedSection(const WriteScope &write, const std::string &sectionId,
                         const std::optional<std::string> &projectId, const RouteError &refusal);

// 422 "<key> does not name a <kind>.", the answer to a body's reference that names nothing of
// the caller's.
[[nodiscard]] RouteError unknownReference(std::string_view key, std::string_view kind);

} // namespace server
