/*
 * Returns the route registry's contents, so features must register first.
 */
#include "app/shell/route_table.h"

#include "toolkit/router/route_registry.h"

namespace shell {

QList<toolkit::router::Route> routeTable()
{
    return toolkit::router::registeredRoutes();
}

} // namespace shell
