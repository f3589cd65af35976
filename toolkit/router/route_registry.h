#pragma once
// The routes feature modules contribute, in the order they were added: the application's route
// table is built from them, so the shell never names a feature's screens.

#include "toolkit/router/router.h"

#include <QList>
#include <QString>

namespace toolkit::state {
class Container;
}

namespace toolkit::router {

// The state container of the window whose router is building a page: module pages get their
// container here. Set only while a builder runs; null otherwise.
[[nodiscard]] toolkit::state::Container *pageContainer();

class PageContainerScope final {
public:
    explicit PageContainerScope(toolkit::state::Container &container);
    ~PageContainerScope();
    PageContainerScope(const PageContainerScope &) = delete;
    PageContainerScope &operator=(const PageContainerScope &) = delete;

private:
    toolkit::state::Container *m_previous;
};

// A route whose pattern is already there replaces it, so a module may register twice.
void addRoute(Route route);
[[nodiscard]] QList<Route> registeredRoutes();

} // namespace toolkit::router
