#pragma once

#include "toolkit/json/json.h"

#include <string_view>

namespace server {

class RequestBody;
class RouteTable;
class WriteScope;

using toolkit::json::Json;

// The notes under "/notes": the list page by page (archived or not), one note's reads and
// writes, the reorder, the days' notes and the scratch pad, and the versions of a note.
void registerNoteRoutes(RouteTable &routes);

// The write behind POST "/notes", for callers besides the route (the assistant's tools): inside
// a write of the caller, with the route's checks and effects; `changeSource` names who made the
// version the history keeps ("user", "ai").
struct CreatedNote final {
    int status = 201; // 200 when the id was made before: that note
    Json note;
};
[[nodiscard]] CreatedNote createNoteFrom(WriteScope &write, const RequestBody &body,
                                         std::string_view changeSource = "user");

} // namespace server
