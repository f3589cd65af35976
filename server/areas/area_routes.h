#pragma once

namespace server {

class RouteTable;

// Areas, projects and sections: "/areas", "/areas/with-projects", "/areas/reorder",
// "/projects", "/projects/reorder", "/sections", "/sections/reorder" and their "/{id}" forms.
void registerAreaRoutes(RouteTable &routes);

} // namespace server
