/*
 * Wires the import of another app's export into the program: its user data unit, its page and its
 * settings row. The route and the row meet only in the path string. The page is built each time
 * from the container that pageContainer gives at that moment.
 */
#include "app/features/data_import/data_import_module.h"

#include "app/components/settings/ui/settings_rows.h"
#include "app/core/session/user_data_units.h"
#include "app/features/data_import/state/import_controller.h"
#include "app/features/data_import/ui/import_screen.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"

namespace data_import {

namespace {
constexpr char32_t kImportGlyph = 0xE2C4; // file_download
} // namespace

void registerModule()
{
    // A run of the last account never reaches the next one's screen.
    session::registerUserDataUnit(48, importControllerProvider);
    using namespace toolkit::router;
    addRoute(Route::page(RoutePattern(QStringLiteral("/settings/import/ticktick")), PageKind::instant,
                         [](const RouteState &) -> QWidget * {
                             toolkit::state::Container *container = pageContainer();
                             // Without a container there is no state for the screen to show, so
                             // the route still yields a widget, an empty one.
                             return container ? static_cast<QWidget *>(new data_import_ui::ImportScreen(*container))
                                              : new QWidget;
                         }));
    settings::addSettingsBlock({settings::SettingsSlot::importFromApp, 0, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    // The path given to routeRow must stay equal to the
                                    // RoutePattern above, or the row leads nowhere.
                                    return {settings::routeRow(QStringLiteral("importFromTickTickRow"), kImportGlyph,
                                                               QStringLiteral("Import from TickTick"),
                                                               QStringLiteral("/settings/import/ticktick"))};
                                }});
}

} // namespace data_import
