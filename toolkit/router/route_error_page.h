#pragma once
// The page shown for a location that no route takes.

class QWidget;

namespace toolkit::router {

class Router;

// An empty-state page: icon, "Page not found", a short message and a "Go to Today" button
// that sends the router to "/tasks/today". Child object names: "routeErrorIcon",
// "routeErrorTitle", "routeErrorMessage", "routeErrorButton".
[[nodiscard]] QWidget *routeErrorPage(Router &router);

} // namespace toolkit::router
