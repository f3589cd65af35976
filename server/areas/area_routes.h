#pragma once

namespace httplib {
class Server;
} // namespace httplib

namespace server {

struct ServerContext;

// Areas, projects and sections: "/areas", "/areas/with-projects", "/areas/reorder",
// "/projects", "/projects/reorder", "/sections", "/sections/reorder" and their "/{id}" forms.
void registerAreaRoutes(httplib::Server &http, ServerContext &context);

} // namespace server
