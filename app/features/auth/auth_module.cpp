#include "app/features/auth/auth_module.h"

#include "app/features/auth/ui/register_screen.h"
#include "app/features/auth/ui/sign_in_screen.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"

#include <QPointer>

namespace auth {

namespace {

toolkit::state::Container *&screenContainer()
{
    static toolkit::state::Container *container = nullptr;
    return container;
}

template<typename Screen>
toolkit::router::Route signInRoute(const QString &pattern)
{
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::instant,
        [pattern](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = screenContainer();
            if (!container) {
                appLog(QStringLiteral("[Router] ") + pattern + QStringLiteral(" built without a container"));
                return new QWidget;
            }
            return new Screen(*container);
        });
}

} // namespace

void registerModule()
{
    toolkit::router::addRoute(signInRoute<SignInScreen>(QStringLiteral("/login")));
    toolkit::router::addRoute(signInRoute<RegisterScreen>(QStringLiteral("/register")));
}

void setScreenContainer(toolkit::state::Container *container)
{
    screenContainer() = container;
}

} // namespace auth
