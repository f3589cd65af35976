#include "app/features/settings/settings_module.h"

#include "app/features/settings/ui/appearance_settings_section.h"
#include "app/features/settings/ui/feature_settings_section.h"
#include "app/features/settings/ui/quick_capture_settings_section.h"
#include "app/features/settings/ui/settings_screen.h"
#include "app/shell/settings_host/settings_host.h"
#include "app/features/settings/ui/title_reading_settings_section.h"
#include "app/features/settings/ui/settings_switch_section.h"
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
    addSettingsSection({QStringLiteral("appearance"), 12, QStringLiteral("Appearance"), {},
                        [](toolkit::state::Container &container) -> QWidget * {
                            return new AppearanceSettingsSection(container);
                        }});
    addSettingsSection({QStringLiteral("daily_note"), 14, QStringLiteral("Daily note"), {},
                        [](toolkit::state::Container &container) -> QWidget * {
                            return makeDailyNoteSection(container);
                        }});
    addSettingsSection({QStringLiteral("regional"), 24, QStringLiteral("Regional"), {},
                        [](toolkit::state::Container &container) -> QWidget * {
                            return new TitleReadingSettingsSection(container);
                        }});
    addSettingsSection({QStringLiteral("features"), 35, QStringLiteral("Features"), {},
                        [](toolkit::state::Container &container) -> QWidget * {
                            return new FeatureSettingsSection(container);
                        }});
    // The archive pages that exist; each belongs to its feature.
    addSettingsSection({QStringLiteral("archived"), 80, QStringLiteral("Archived"),
                        {{QStringLiteral("Goals"), QStringLiteral("/settings/archived-goals")},
                         {QStringLiteral("Habits"), QStringLiteral("/settings/archived-habits")}},
                        {}});
    addSettingsSection({QStringLiteral("updates"), 90, QStringLiteral("Updates"), {},
                        [](toolkit::state::Container &container) -> QWidget * {
                            return makeUpdateSection(container);
                        }});
    addSettingsSection({QStringLiteral("quick_capture"), 25, QStringLiteral("Quick capture"), {},
                        [](toolkit::state::Container &container) -> QWidget * {
                            return new QuickCaptureSettingsSection(container);
                        }});
}

} // namespace settings
