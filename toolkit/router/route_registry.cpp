#include "toolkit/router/route_registry.h"

namespace toolkit::router {

namespace {

QList<Route> &routes()
{
    static QList<Route> table;
    return table;
}

} // namespace

void addRoute(Route route)
{
    for (Route &existing : routes())
        if (existing.pattern.text() == route.pattern.text()) {
            existing = std::move(route);
            return;
        }
    routes().push_back(std::move(route));
}

QList<Route> registeredRoutes()
{
    return routes();
}

} // namespace toolkit::router
