#pragma once
// The open actions of cards and results from a view: the window's width decides compact or
// wide, the container holds the shell's navigator.

#include "app/components/entities/state/entity_navigator.h"

class QWidget;

namespace toolkit::router {
class Router;
}

namespace entities {

bool openEntityRoute(QWidget *context, toolkit::state::Container &state, const QString &kind,
                     const QString &id);
bool openCardTarget(QWidget *context, toolkit::state::Container &state, CardTarget target,
                    const QString &id);

// Push and go through the router (while it lives); no panels: tasks and notes open by route,
// and there is no assistant panel to close.
[[nodiscard]] EntityNavigator routerNavigator(toolkit::router::Router &router);

} // namespace entities
