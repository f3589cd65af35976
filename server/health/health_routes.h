#pragma once

namespace httplib {
class Server;
} // namespace httplib

namespace server {

// GET /health: {"status": "ok"} while the server answers.
void registerHealthRoutes(httplib::Server &http);

} // namespace server
