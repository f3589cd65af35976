#pragma once
// What choosing a destination does: go to its route, flip the scratch pad, or toggle the
// assistant panel through the panels' assistant gate.

#include "app/features/navigation/state/nav_destinations.h"
#include "toolkit/state/container.h"

#include <functional>

namespace navigation {

using Navigate = std::function<void(const QString &route)>;

void toggleScratchPad(toolkit::state::Container &container);

// The drawer's and the bottom bar's choice of a destination at `location`.
void activateDestination(toolkit::state::Container &container, NavDestinationId destination,
                         const QString &location, const Navigate &navigate);

} // namespace navigation
