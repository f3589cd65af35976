/*
 * Connects views to the navigation rules: reads the published navigator from the container, adds
 * whether the window is compact, and passes both on to the overload that decides.
 */
#include "app/components/entities/ui/open_entity.h"

#include "app/components/overlay/ui/surface_intent.h"
#include "toolkit/router/router.h"
#include "toolkit/state/container.h"

#include <QPointer>

namespace entities {

bool openEntityRoute(QWidget *context, toolkit::state::Container &state, const QString &kind,
                     const QString &id)
{
    // The local shared pointer keeps this navigator alive during the call, even if a callback
    // leads to another being published.
    const auto navigator = state.read(entityNavigatorProvider);
    return openEntityRoute(*navigator, overlay::isCompactWidth(context), kind, id);
}

bool openCardTarget(QWidget *context, toolkit::state::Container &state, CardTarget target,
                    const QString &id)
{
    const auto navigator = state.read(entityNavigatorProvider);
    return openCardTarget(*navigator, overlay::isCompactWidth(context), target, id);
}

EntityNavigator routerNavigator(toolkit::router::Router &router)
{
    // The callbacks may outlive the router. The guarded pointer turns null when the router is
    // destroyed, and they then do nothing.
    QPointer<toolkit::router::Router> target(&router);
    EntityNavigator navigator;
    navigator.push = [target](const QString &location) {
        if (target)
            target->push(location);
    };
    navigator.go = [target](const QString &location) {
        if (target)
            target->go(location);
    };
    return navigator;
}

} // namespace entities
