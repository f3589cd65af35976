#include "app/features/navigation/ui/destination_actions.h"

#include "app/features/desktop/state/desktop_units.h"
#include "app/features/panels/state/panel_actions.h"

namespace navigation {

void toggleScratchPad(toolkit::state::Container &container)
{
    auto &visibility = container.notifier(desktop::scratchPadVisibilityProvider);
    visibility.set(!visibility.state());
}

void activateDestination(toolkit::state::Container &container, NavDestinationId destination,
                         const QString &location, const Navigate &navigate)
{
    const DestinationChoice choice = choiceFor(destination, location);
    switch (choice.kind) {
    case DestinationChoice::Kind::nothing:
        return;
    case DestinationChoice::Kind::navigate:
        if (navigate)
            navigate(choice.route);
        return;
    case DestinationChoice::Kind::toggleScratchPad:
        toggleScratchPad(container);
        return;
    case DestinationChoice::Kind::toggleAssistant:
        panels::toggleAssistantPanel(container);
        return;
    }
}

} // namespace navigation
