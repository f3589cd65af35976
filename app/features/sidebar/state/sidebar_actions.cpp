/*
 * Holds the one SidebarActions instance, created on the first call.
 */
#include "app/features/sidebar/state/sidebar_actions.h"

namespace sidebar {

SidebarActions &sidebarActions()
{
    static SidebarActions actions;
    return actions;
}

} // namespace sidebar
