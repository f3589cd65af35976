/*
 * Builds item paths and forwards moves to the navigator read from the container on each call. A
 * missing navigator, or one without the needed function, leads to a log line for moves and an
 * empty string for the location query.
 */
#include "app/features/projects/ui/item_routes.h"

#include "app/components/entities/state/entity_navigator.h"
#include "toolkit/log/log.h"

namespace projects {

namespace {

// Returning the shared pointer by value keeps the navigator alive through the caller's use of it,
// even if a move makes the container replace it.
std::shared_ptr<const entities::EntityNavigator> navigatorOf(toolkit::state::Container &container)
{
    return container.read(entities::entityNavigatorProvider);
}

} // namespace

QString areaRoute(const QString &areaId)
{
    return QStringLiteral("/areas/") + areaId;
}

QString projectRoute(const QString &projectId)
{
    return QStringLiteral("/projects/") + projectId;
}

void pushLocation(toolkit::state::Container &container, const QString &location)
{
    const auto navigator = navigatorOf(container);
    // The function member is tested as well, since calling an empty std::function would throw.
    if (navigator && navigator->push)
        navigator->push(location);
    else
        appLog(QStringLiteral("[Projects] No navigator for ") + location);
}

void goToLocation(toolkit::state::Container &container, const QString &location)
{
    const auto navigator = navigatorOf(container);
    if (navigator && navigator->go)
        navigator->go(location);
    else
        appLog(QStringLiteral("[Projects] No navigator for ") + location);
}

QString shownLocation(toolkit::state::Container &container)
{
    const auto navigator = navigatorOf(container);
    return navigator && navigator->location ? navigator->location() : QString();
}

} // namespace projects
