/*
 * Registers the bottom bar's settings page and gives the shell plain functions over the
 * navigation's widgets and state units. Registration adds a route and a settings row that leads to
 * it. The other functions either pass a call on to a BottomBar or go through the caller's
 * container, where units such as the edit mode and the open drawer hold their state.
 */
#include "app/features/navigation/navigation_module.h"

#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/navigation/ui/bottom_bar.h"
#include "app/features/navigation/ui/bottom_bar_settings_page.h"
#include "app/features/navigation/ui/destination_actions.h"
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/state/watch.h"

namespace navigation {

namespace {
constexpr char32_t kBottomBarGlyph = 0xF48F; // view_agenda
} // namespace

// The path is the only link between the two registrations: the settings row opens the page by the
// same text under which the route is added, so a change to one must be made in the other.
void registerModule()
{
    using namespace toolkit::router;
    addRoute(Route::page(RoutePattern(QStringLiteral("/settings/bottom-bar")), PageKind::instant,
                         [](const RouteState &) -> QWidget * {
                             // Without a container the builder still returns a widget, a blank
                             // one, so the route never yields null.
                             toolkit::state::Container *container = pageContainer();
                             return container ? static_cast<QWidget *>(new BottomBarSettingsPage(*container))
                                              : new QWidget;
                         }));
    // The bar belongs to narrow windows: its row shows while the window is compact.
    settings::addSettingsBlock({settings::SettingsSlot::appearance, 30, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    QWidget *row = settings::routeRow(QStringLiteral("customizeBottomBarRow"),
                                                                      kBottomBarGlyph,
                                                                      QStringLiteral("Customize bottom bar"),
                                                                      QStringLiteral("/settings/bottom-bar"));
                                    settings::showWhileCompact(row, true);
                                    return {row};
                                }});
}

toolkit::router::Router *appRouter(toolkit::state::Container &container)
{
    return container.read(appRouterProvider)->router();
}

bool isShellFrame(const QString &frame)
{
    return frame == kShellFrame;
}

// Both functions are moved into the closure that the bar receives, so they live as long as that
// closure does. The container is held only by pointer and must outlive the bar.
BottomBar *makeBottomBar(toolkit::state::Container &container, std::function<QString()> location,
                         std::function<void(const QString &route)> navigate, QWidget *parent)
{
    toolkit::state::Container *state = &container;
    auto activate = [state, location = std::move(location),
                     navigate = std::move(navigate)](NavDestinationId destination) {
        // `location()` is called at the moment of activation, so the destination acts on the route
        // shown then and not on the one shown when the bar was made.
        activateDestination(*state, destination, location(), navigate);
    };
    return new BottomBar(container, std::move(activate), parent);
}

// The header only declares BottomBar, so code that sees no more than that cannot convert it to
// QWidget. The conversion needs the full class, which is included here.
QWidget *widgetOf(BottomBar *bar)
{
    return bar;
}

void setLocation(BottomBar &bar, const QString &location)
{
    bar.setLocation(location);
}

void setAssistantOpen(BottomBar &bar, bool open)
{
    bar.setAssistantOpen(open);
}

void setPendingReviews(BottomBar &bar, int count)
{
    bar.setPendingReviews(count);
}

// Follows the visible slots, not the configured ones. While AI Chat is among the unavailable
// destinations the answer is false, except when hiding it would leave fewer than two slots: then
// the whole configured bar stays and the answer is true.
void onBottomBarShowsChat(toolkit::state::Watch &watch, std::function<void(bool shows)> changed)
{
    watch.on(visibleBottomBarSlotsProvider,
             [changed = std::move(changed)](const QList<NavDestinationId> &shown) {
                 changed(shown.contains(NavDestinationId::aiChat));
             });
}

void stopBottomBarEditing(toolkit::state::Container &container)
{
    container.notifier(bottomBarEditingProvider).set(false);
}

void openCompactDrawer(toolkit::state::Container &container)
{
    container.notifier(compactDrawerOpenProvider).set(true);
}

void showShortcutsHelp(QWidget *context, toolkit::state::Container &container)
{
    showKeyboardShortcuts(context, container);
}

} // namespace navigation
