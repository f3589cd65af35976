#pragma once

#include "toolkit/json/json.h"

namespace server {

class RequestBody;
class RouteTable;
class WriteScope;

using toolkit::json::Json;

// Areas, projects and sections: "/areas", "/areas/with-projects", "/areas/reorder",
// "/projects", "/projects/reorder", "/sections", "/sections/reorder" and their "/{id}" forms.
void registerAreaRoutes(RouteTable &routes);

// The writes behind POST "/areas", "/projects" and "/sections", for callers besides the routes
// (the import's batches): inside a write of the caller, with the routes' readers and checks.
struct CreatedRecord final {
    int status = 201; // 200 when the id was made before: that record as it is
    Json record;
};
[[nodiscard]] CreatedRecord createAreaFrom(WriteScope &write, const RequestBody &body);
[[nodiscard]] CreatedRecord createProjectFrom(WriteScope &write, const RequestBody &body);
[[nodiscard]] CreatedRecord createSectionFrom(WriteScope &write, const RequestBody &body);

} // namespace server
