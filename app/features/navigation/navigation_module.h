#pragma once
// The route table, its placeholder pages and the application's router unit.

namespace toolkit::router {
class Router;
}
namespace toolkit::state {
class Container;
}

namespace navigation {

void registerModule();
// The window's router (made on first use by appRouterProvider); its parent is the caller's to set.
[[nodiscard]] toolkit::router::Router *appRouter(toolkit::state::Container &container);

} // namespace navigation
