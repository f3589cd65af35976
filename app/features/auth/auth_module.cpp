#include "app/features/auth/auth_module.h"

#include "app/features/auth/ui/profile_screen.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "toolkit/router/route_registry.h"

#include <QLabel>

namespace auth {

namespace {

toolkit::state::Container *g_container = nullptr;

// Without a container set there is nothing to show the account with.
QWidget *accountPage(const std::function<QWidget *(toolkit::state::Container &)> &build)
{
    if (!g_container)
        return new QLabel(QStringLiteral("Not available"));
    return build(*g_container);
}

} // namespace

void setAccountScreensContainer(toolkit::state::Container *container)
{
    g_container = container;
}

void registerModule()
{
    using toolkit::router::PageKind;
    using toolkit::router::Route;
    toolkit::router::addRoute(Route::page(toolkit::router::RoutePattern(QStringLiteral("/profile")),
                                          PageKind::standard, [](const toolkit::router::RouteState &) {
                                              return accountPage([](toolkit::state::Container &c) {
                                                  return new ProfileScreen(c);
                                              });
                                          }));
    toolkit::router::addRoute(Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/profile/sessions")), PageKind::standard,
        [](const toolkit::router::RouteState &) {
            return accountPage([](toolkit::state::Container &c) { return new SessionsScreen(c); });
        }));
}

} // namespace auth
