#pragma once
// The page for a location that no route takes, in the theme: the not-found icon, "Page not
// found", a short message and a "Go to Today" button that sends the router to "/tasks/today".
// Child object names as the router's own page: "routeErrorIcon", "routeErrorTitle",
// "routeErrorMessage", "routeErrorButton".

class QWidget;

namespace toolkit::router {
class Router;
}

namespace feedback {

[[nodiscard]] QWidget *notFoundPage(toolkit::router::Router &router);
// Makes it the router's page for unmatched locations.
void useNotFoundPage(toolkit::router::Router &router);

} // namespace feedback
