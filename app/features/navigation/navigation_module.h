#pragma once
// The route table, its placeholder pages and the application's router unit; what the shell
// builds of the navigation: the narrow layout's bottom bar, the drawer's switch and the
// shortcuts help.

#include <functional>

class QString;
class QWidget;

namespace toolkit::router {
class Router;
}
namespace toolkit::state {
class Container;
class Watch;
}

namespace navigation {

class BottomBar;

void registerModule();
// The window's router (made on first use by appRouterProvider); its parent is the caller's to set.
[[nodiscard]] toolkit::router::Router *appRouter(toolkit::state::Container &container);
// Whether a route's frame is the shell's (else the sign-in frame's).
[[nodiscard]] bool isShellFrame(const QString &frame);

// A chosen destination acts at `location()` and goes to its route through `navigate`.
[[nodiscard]] BottomBar *makeBottomBar(toolkit::state::Container &container,
                                       std::function<QString()> location,
                                       std::function<void(const QString &route)> navigate,
                                       QWidget *parent);
[[nodiscard]] QWidget *widgetOf(BottomBar *bar);
void setLocation(BottomBar &bar, const QString &location);
void setAssistantOpen(BottomBar &bar, bool open);
void setPendingReviews(BottomBar &bar, int count);
// Whether the bar's slots hold AI Chat.
void onBottomBarShowsChat(toolkit::state::Watch &watch, std::function<void(bool shows)> changed);
void stopBottomBarEditing(toolkit::state::Container &container);

void openCompactDrawer(toolkit::state::Container &container);
void showShortcutsHelp(QWidget *context, toolkit::state::Container &container);

} // namespace navigation

// ---- what the features above may use of this one -------------------------------------
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/navigation/state/nav_destinations.h"
#include "app/features/navigation/state/nav_rows.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/navigation/ui/app_router.h"
#include "app/features/navigation/ui/destination_actions.h"
#include "app/features/navigation/ui/drawer_account_header.h"
#endif
