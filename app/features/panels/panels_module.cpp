#include "app/features/panels/panels_module.h"

#include "app/features/navigation/ui/destination_actions.h"
#include "app/features/panels/state/panel_actions.h"

namespace panels {

void registerModule()
{
    navigation::setAssistantPanelToggle(
        [](toolkit::state::Container &container) { toggleAssistantPanel(container); });
}

} // namespace panels
