#pragma once
// The sidebar feature's one entry: the "filters" change key with the silent refresh of the saved
// filters, the configuration among the user-data units, the sidebar's pages, and the projects
// feature's dialogs, menus and deletes behind the tree's rows and the drawer's entries. The shell
// builds the wide layout's sidebar and the narrow layout's drawer through it.

#include <functional>

class QString;
class QWidget;

namespace toolkit::state {
class Container;
}

namespace sidebar {

class CompactDrawer;
class SidebarView;

void registerModule();

[[nodiscard]] SidebarView *makeSidebarView(toolkit::state::Container &container,
                                           std::function<void(const QString &route)> navigate,
                                           std::function<void()> onToggleCollapse);
[[nodiscard]] int sidebarViewWidth();
[[nodiscard]] QWidget *widgetOf(SidebarView *view);
void setLocation(SidebarView &view, const QString &location);

// Slides in over `host`; its search row runs `onSearch`.
[[nodiscard]] CompactDrawer *makeCompactDrawer(toolkit::state::Container &container,
                                               std::function<void(const QString &route)> navigate,
                                               QWidget *host, std::function<void()> onSearch);
void setLocation(CompactDrawer &drawer, const QString &location);
// At once, without the slide.
void closeDrawer(CompactDrawer &drawer);

} // namespace sidebar
