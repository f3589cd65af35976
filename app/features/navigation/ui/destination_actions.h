#pragma once
// What choosing a destination does: go to its route, flip the scratch pad, or toggle the
// assistant panel through the toggle the panels feature puts in.

#include "app/features/navigation/state/nav_destinations.h"
#include "toolkit/state/container.h"

#include <functional>

namespace navigation {

using Navigate = std::function<void(const QString &route)>;

void toggleScratchPad(toolkit::state::Container &container);

// The assistant panel's toggle through its gate; the panels module puts it in at start-up (the
// panels sit above navigation), until then the destination does nothing.
using AssistantPanelToggle = std::function<void(toolkit::state::Container &container)>;
void setAssistantPanelToggle(AssistantPanelToggle toggle);

// The drawer's and the bottom bar's choice of a destination at `location`.
void activateDestination(toolkit::state::Container &container, NavDestinationId destination,
                         const QString &location, const Navigate &navigate);

} // namespace navigation
