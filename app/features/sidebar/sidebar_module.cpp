/*
 * Plugs the sidebar into the application and hands the shell its widgets. registerModule() fills
 * the shared SidebarActions, ties the "filters" change key to a refetch of the pinned filters, and
 * registers the configuration unit, the settings page and the row that leads there. The other
 * functions are thin wrappers, so a caller can build and steer SidebarView and CompactDrawer
 * knowing only their forward declarations.
 */
#include "app/features/sidebar/sidebar_module.h"

#include "app/components/settings/ui/settings_rows.h"
#include "app/core/session/user_data_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/projects/projects_module.h"
#include "app/features/sidebar/state/sidebar_actions.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/sidebar/ui/sidebar_settings_page.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"

namespace sidebar {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

// The change kind and its refresh must name the same collection, so both take this constant.
const RefreshCollection kFilters{QStringLiteral("filters")};

toolkit::router::Route settingsRoute()
{
    // The container is looked up when the page is built, not when the route is registered, so
    // registration needs none.
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/settings/sidebar")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            if (!container) {
                appLog(QStringLiteral("[Router] /settings/sidebar built without a container"));
                // An empty widget keeps the builder's result non-null when there is no container.
                return new QWidget;
            }
            return new SidebarSettingsPage(*container);
        });
}

// The projects feature's dialogs, menus and deletes behind the tree's rows and the drawer's entries.
void putInProjectActions()
{
    using Container = toolkit::state::Container;
    // This is the shared instance itself, so each assignment takes effect for later callers of
    // sidebarActions().
    SidebarActions &actions = sidebarActions();
    actions.createArea = projects::showCreateAreaDialog;
    actions.areaMenu = projects::runAreaMenuAction;
    actions.addProject = projects::addProjectFromMenu;
    actions.editProject = [](QWidget *context, Container &container, QString projectId, QString name,
                             std::optional<QString> color) {
        return projects::editProjectFromMenu(context, container, std::move(projectId), std::move(name),
                                             std::move(color));
    };
    actions.deleteProject = projects::confirmAndDeleteProject;
    actions.addSubproject = projects::addSubprojectFromMenu;
    actions.projectEntryMenu = projects::runProjectEntryMenu;
}

} // namespace

namespace {
constexpr char32_t kSidebarGlyph = 0xF0347; // view_sidebar
} // namespace

void registerModule()
{
    putInProjectActions();
    core::sync::addChangeKind(QStringLiteral("filters"), {kFilters});
    core::sync::addCollectionRefresh(
        {kFilters,
         [](ContainerAccess access) {
             // The repository's source is read from the container passed to the refresh, so
             // nothing is captured at registration.
             return core::sync::refreshListFromSource(
                 std::move(access), storage::pinnedFiltersProvider,
                 [](toolkit::state::Container &c) { return c.read(storage::filterRepositoryProvider)->source(); },
                 QStringLiteral("[PinnedFiltersNotifier]"));
         }},
        QStringLiteral("filters.list"));
    session::registerUserDataUnit(30, sidebarConfigProvider);
    toolkit::router::addRoute(settingsRoute());
    // The row's target must stay equal to the pattern in settingsRoute(), or it leads to a path
    // this module does not register.
    settings::addSettingsBlock({settings::SettingsSlot::appearance, 20, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    return {settings::routeRow(QStringLiteral("customizeSidebarRow"), kSidebarGlyph,
                                                               QStringLiteral("Customize sidebar"),
                                                               QStringLiteral("/settings/sidebar"))};
                                }});
}

SidebarView *makeSidebarView(toolkit::state::Container &container,
                             std::function<void(const QString &route)> navigate,
                             std::function<void()> onToggleCollapse)
{
    // No parent is passed, so the caller has to give the view one or delete it.
    return new SidebarView(container, std::move(navigate), std::move(onToggleCollapse));
}

int sidebarViewWidth()
{
    return SidebarView::kWidth;
}

// The conversion to QWidget needs the full class, which callers of the header do not have.
QWidget *widgetOf(SidebarView *view)
{
    return view;
}

void setLocation(SidebarView &view, const QString &location)
{
    view.setLocation(location);
}

CompactDrawer *makeCompactDrawer(toolkit::state::Container &container,
                                 std::function<void(const QString &route)> navigate, QWidget *host,
                                 std::function<void()> onSearch)
{
    auto *drawer = new CompactDrawer(container, std::move(navigate), host);
    // The search callback is not a constructor argument, so it is set before the drawer is handed
    // out.
    drawer->setOnSearch(std::move(onSearch));
    return drawer;
}

void setLocation(CompactDrawer &drawer, const QString &location)
{
    drawer.setLocation(location);
}

void closeDrawer(CompactDrawer &drawer)
{
    // The false argument is what skips the slide.
    drawer.close(false);
}

} // namespace sidebar
