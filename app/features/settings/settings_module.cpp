#include "app/features/settings/settings_module.h"

#include "app/features/settings/ui/quick_capture_settings_section.h"
#include "app/features/settings/ui/settings_screen.h"
#include "app/features/settings/ui/settings_sections.h"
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
    addSettingsSection({QStringLiteral("quick_capture"), 25, QStringLiteral("Quick capture"), {},
                        [](toolkit::state::Container &container) -> QWidget * {
                            return new QuickCaptureSettingsSection(container);
                        }});
}

} // namespace settings
