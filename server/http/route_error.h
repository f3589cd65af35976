#pragma once
// A reply other than 2xx, thrown from anywhere inside a route: the route table answers it as
// {"message": message} with its status, and a transaction it passes through rolls back, so
// nothing of the refused write remains.

#include <string>

namespace server {

struct RouteError final {
    int status;
    std::string message;
};

} // namespace server
