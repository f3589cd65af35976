/*
 * Creates the application's router once and keeps its redirects in step with sign-in and
 * onboarding. A change in either state raises the refresh counter, the counter's listener queues a
 * refresh, and the refresh runs the redirect callback on the states as they are by then. The
 * current location is published separately, by a notifier that follows the router's signal.
 */
#include "app/features/navigation/ui/app_router.h"

#include "app/components/feedback/ui/not_found_page.h"
#include "app/features/auth/auth_module.h"
#include "app/features/navigation/state/route_redirects.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/features/onboarding/onboarding_module.h"
#include "toolkit/router/route_registry.h"

#include <QTimer>

namespace navigation {

namespace ts = toolkit::state;
using toolkit::router::RouteState;
using toolkit::router::Router;

AppRouter::~AppRouter()
{
    // The QPointer reads null once the widget has been destroyed elsewhere, and deleting null does
    // nothing, so the router is not deleted twice.
    delete m_router.data();
}

const ts::NotifierUnit<RefreshCounter> routerRefreshCounterProvider(
    QStringLiteral("routerRefreshCounterProvider"), ts::Life::Kept);

const ts::ComputedUnit<std::shared_ptr<AppRouter>> appRouterProvider(
    QStringLiteral("appRouterProvider"), ts::Life::Kept, [](ts::Ref ref) {
        ts::Container &container = ref.container();
        toolkit::router::RouterOptions options;
        options.initialLocation = QStringLiteral("/");
        options.redirectLimit = 5;
        options.errorFrame = kSignInFrame;
        auto *router = new Router(buildRouteTable(container, toolkit::router::registeredRoutes()),
                                  options);
        router->setObjectName(QStringLiteral("appRouter"));
        feedback::useNotFoundPage(*router);
        // Both states are read inside the callback, at the time of each call, and not captured
        // when the router is built.
        router->setRedirect([&container](const RouteState &state) {
            return routerRedirect(container.read(auth::authStateProvider),
                                  container.read(onboarding::onboardingControllerProvider),
                                  state.path);
        });

        auto holder = std::make_shared<AppRouter>(router);
        // Each change of either state adds one; each count re-runs the rules. Queued, so the
        // rules read both states after the change has settled.
        auto bump = [&container](const auto *, const auto &) {
            container.notifier(routerRefreshCounterProvider).bump();
        };
        ref.listen(auth::authStateProvider, bump);
        ref.listen(onboarding::onboardingControllerProvider, bump);
        // A weak pointer, because a parent may destroy the router while the listener is still
        // registered. It is tested when the count changes and again when the queued call runs.
        QPointer<Router> target(router);
        ref.listen(routerRefreshCounterProvider, [target](const int *, const int &) {
            if (target)
                QTimer::singleShot(0, target, [target] {
                    if (target)
                        target->refresh();
                });
        });
        // Started last, so that the redirect and the listeners are already in place for the first
        // location.
        router->start();
        return holder;
    });

const ts::NotifierUnit<RouteLocationNotifier> currentRouteLocationProvider(
    QStringLiteral("currentRouteLocationProvider"), ts::Life::Kept);

QString RouteLocationNotifier::build()
{
    const std::shared_ptr<AppRouter> holder = ref().watch(appRouterProvider);
    Router *router = holder ? holder->router() : nullptr;
    // Matches the initial location given to the router, so readers get a valid path even without
    // one.
    if (!router)
        return QStringLiteral("/");
    const auto alive = lifetime();
    const QMetaObject::Connection follow =
        QObject::connect(router, &Router::locationChanged, router, [this, alive](const QString &location) {
            // The lambda uses this notifier but is tied to the router's life, so the token is
            // tested before setState is called.
            if (alive)
                setState(location);
        });
    // Without this, each rebuild would leave its earlier connection on the router.
    ref().onDispose([follow] { QObject::disconnect(follow); });
    return router->location();
}

Router *appRouterOf(ts::Container &container)
{
    const std::shared_ptr<AppRouter> holder = container.read(appRouterProvider);
    return holder ? holder->router() : nullptr;
}

} // namespace navigation
