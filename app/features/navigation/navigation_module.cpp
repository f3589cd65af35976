#include "app/features/navigation/navigation_module.h"

#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/navigation/ui/bottom_bar.h"
#include "app/features/navigation/ui/destination_actions.h"
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"
#include "app/features/navigation/ui/route_table.h"
#include "toolkit/state/watch.h"

namespace navigation {

void registerModule()
{
}

toolkit::router::Router *appRouter(toolkit::state::Container &container)
{
    return container.read(appRouterProvider)->router();
}

bool isShellFrame(const QString &frame)
{
    return frame == kShellFrame;
}

BottomBar *makeBottomBar(toolkit::state::Container &container, std::function<QString()> location,
                         std::function<void(const QString &route)> navigate, QWidget *parent)
{
    toolkit::state::Container *state = &container;
    auto activate = [state, location = std::move(location),
                     navigate = std::move(navigate)](NavDestinationId destination) {
        activateDestination(*state, destination, location(), navigate);
    };
    return new BottomBar(container, std::move(activate), parent);
}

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
