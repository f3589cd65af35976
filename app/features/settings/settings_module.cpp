/*
 * Registers the "/settings" page with the router and adds this feature's rows to the settings
 * host, block by block.
 */
#include "app/features/settings/settings_module.h"

#include "app/features/settings/ui/settings_page_rows.h"
#include "app/features/settings/ui/settings_screen.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"

namespace settings {

void registerModule()
{
    using namespace toolkit::router;
    addRoute(Route::page(RoutePattern(QStringLiteral("/settings")), PageKind::instant,
                         [](const RouteState &) -> QWidget * {
                             // The container is looked up when the page is built, not at
                             // registration. Without one the builder returns null, since
                             // SettingsScreen takes its container by reference.
                             toolkit::state::Container *container = pageContainer();
                             return container ? new SettingsScreen(*container) : nullptr;
                         }));
    addSettingsBlock({SettingsSlot::appearance, 0, themeRows});
    addSettingsBlock({SettingsSlot::dailyNote, 0, dailyNoteRows});
    addSettingsBlock({SettingsSlot::regional, 0, timezoneRows});
    addSettingsBlock({SettingsSlot::features, 0, riseRows});
    addSettingsBlock({SettingsSlot::features, 40, lookingBackRows});
}

} // namespace settings
