#include "app/features/settings/settings_module.h"

#include "app/features/settings/ui/settings_screen.h"
#include "toolkit/router/route_registry.h"

namespace settings {

void registerModule()
{
    using namespace toolkit::router;
    addRoute(Route::page(RoutePattern(QStringLiteral("/settings")), PageKind::instant,
                         [](const RouteState &) -> QWidget * {
                             toolkit::state::Container *container = pageContainer();
                             return container ? new SettingsScreen(*container) : nullptr;
                         }));
}

} // namespace settings
