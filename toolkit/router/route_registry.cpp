#include "toolkit/router/route_registry.h"

#include <utility>

namespace toolkit::router {

namespace {

QList<Route> &routes()
{
    static QList<Route> table;
    return table;
}

toolkit::state::Container *&buildingContainer()
{
    static toolkit::state::Container *container = nullptr;
    return container;
}

} // namespace

toolkit::state::Container *pageContainer()
{
    return buildingContainer();
}

PageContainerScope::PageContainerScope(toolkit::state::Container &container)
    : m_previous(std::exchange(buildingContainer(), &container))
{
}

PageContainerScope::~PageContainerScope()
{
    buildingContainer() = m_previous;
}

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
