#pragma once
// The page shown for a location that no route takes.

class QPixmap;
class QWidget;

namespace toolkit::router {

class Router;

// An empty-state page: icon, "Page not found", a short message and a "Go to Today" button
// that sends the router to "/tasks/today". Child object names: "routeErrorIcon",
// "routeErrorTitle", "routeErrorMessage", "routeErrorButton". The icon is the caller's drawing
// (the application's icon set); without one the icon place stays empty.
[[nodiscard]] QWidget *routeErrorPage(Router &router, const QPixmap &icon);

} // namespace toolkit::router
