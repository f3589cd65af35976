#pragma once
// The application's router as a kept unit: the route table, the redirect rules over the
// sign-in and onboarding states, and the refresh counter that re-runs them on every change of
// either state.

#include "toolkit/router/router.h"
#include "toolkit/state/state.h"

#include <QPointer>

#include <memory>

namespace navigation {

class RefreshCounter final : public toolkit::state::Notifier<int> {
public:
    void bump() { setState(state() + 1); }

protected:
    int build() override { return 0; }
};

// Holds the router widget; the unit deletes it at disposal unless a parent took it and went first.
class AppRouter final {
public:
    explicit AppRouter(toolkit::router::Router *router) : m_router(router) {}
    ~AppRouter();
    AppRouter(const AppRouter &) = delete;
    AppRouter &operator=(const AppRouter &) = delete;

    [[nodiscard]] toolkit::router::Router *router() const { return m_router; }

private:
    QPointer<toolkit::router::Router> m_router;
};

// The router's current location, following every navigation.
class RouteLocationNotifier final : public toolkit::state::Notifier<QString> {
protected:
    QString build() override;
};

extern const toolkit::state::NotifierUnit<RefreshCounter> routerRefreshCounterProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<AppRouter>> appRouterProvider;
extern const toolkit::state::NotifierUnit<RouteLocationNotifier> currentRouteLocationProvider;

// The application router, or null when it is gone.
[[nodiscard]] toolkit::router::Router *appRouterOf(toolkit::state::Container &container);

} // namespace navigation
