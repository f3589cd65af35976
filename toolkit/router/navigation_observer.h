#pragma once
// Told about every change of the page stack (the crash reporter's breadcrumbs listen here).

#include "toolkit/router/route_state.h"

namespace toolkit::router {

class NavigationObserver {
public:
    virtual ~NavigationObserver() = default;
    // `previous` is the page that was on top before, or null.
    virtual void didPush(const RouteState &route, const RouteState *previous) { (void)route, (void)previous; }
    // `revealed` is the page that is on top now, or null.
    virtual void didPop(const RouteState &route, const RouteState *revealed) { (void)route, (void)revealed; }
    virtual void didReplace(const RouteState &newRoute, const RouteState &oldRoute) { (void)newRoute, (void)oldRoute; }
    // A covered page dropped without being shown again.
    virtual void didRemove(const RouteState &route) { (void)route; }
};

} // namespace toolkit::router
