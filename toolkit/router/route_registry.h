#pragma once
// The routes feature modules contribute, in the order they were added: the application's route
// table is built from them, so the shell never names a feature's screens.

#include "toolkit/router/router.h"

#include <QList>
#include <QString>

namespace toolkit::router {

// A route whose pattern is already there replaces it, so a module may register twice.
void addRoute(Route route);
[[nodiscard]] QList<Route> registeredRoutes();

} // namespace toolkit::router
