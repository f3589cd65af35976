/*
 * Turns the choice of a destination into one effect: choiceFor picks the kind from the destination
 * and the current location, and activateDestination changes the route, flips the scratch pad or
 * calls the assistant toggle. That toggle is a single function shared by the whole process.
 */
#include "app/features/navigation/ui/destination_actions.h"

#include "app/features/desktop/desktop_module.h"

namespace navigation {

namespace {

AssistantPanelToggle &assistantPanelToggle()
{
    // Built on the first call, so start-up code can set the toggle without depending on the order
    // of static initialisation.
    static AssistantPanelToggle toggle;
    return toggle;
}

} // namespace

void setAssistantPanelToggle(AssistantPanelToggle toggle)
{
    assistantPanelToggle() = std::move(toggle);
}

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
        // An empty std::function tests false; calling one would throw, so an unset toggle is
        // passed over.
        if (const AssistantPanelToggle &toggle = assistantPanelToggle())
            toggle(container);
        return;
    }
}

} // namespace navigation
