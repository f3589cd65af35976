/*
 * Plugs the feature into the application's shared registries: change kinds and collection
 * refreshes for sync, page routes for the router, and the user-data units. Nothing is loaded here;
 * the callbacks handed over run later, with the container they are given or the one current for
 * the page. The sync parts meet through one collection key, and both detail routes come from the
 * same template.
 */
#include "app/features/projects/projects_module.h"

#include "app/core/repositories/project_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/session/user_data_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/projects/ui/area_screen.h"
#include "app/features/projects/ui/project_board_body.h"
#include "app/features/projects/ui/project_screen.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"

namespace projects {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

// Both the change kind and the refresh registered below use this key, so the two have to stay the
// same for a "projects" change to reach this list's reload.
const RefreshCollection kProjects{QStringLiteral("projects")};

// "/projects/:id" and "/areas/:id": the screen of the item the path names.
template<typename Screen>
toolkit::router::Route itemRoute(const QString &pattern)
{
    // The builder runs after this function has returned, so it holds its own copy of `pattern`.
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::detail,
        [pattern](const toolkit::router::RouteState &state) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // A screen takes the container by reference and cannot be made without one. The router
            // still gets a widget, an empty one, and the log names the route.
            if (!container) {
                appLog(QStringLiteral("[Router] ") + pattern + QStringLiteral(" built without a container"));
                return new QWidget;
            }
            // The parameter name has to match the ":id" part of the patterns passed in below.
            return new Screen(*container, state.param(QStringLiteral("id")));
        });
}

} // namespace

void registerModule()
{
    // The areas list carries its projects, so a project changed elsewhere reloads it too.
    core::sync::addChangeKind(QStringLiteral("projects"), {kProjects, core::sync::collections::areas});
    core::sync::addCollectionRefresh(
        {kProjects,
         [](ContainerAccess access) {
             return core::sync::refreshListFromSource(
                 std::move(access), repositories::projectsProvider,
                 [](toolkit::state::Container &c) {
                     return c.read(repositories::projectRepositoryProvider)->projects();
                 },
                 QStringLiteral("[ProjectsNotifier]"));
         }},
        QStringLiteral("projects.list"));
    toolkit::router::addRoute(itemRoute<ProjectScreen>(QStringLiteral("/projects/:id")));
    toolkit::router::addRoute(itemRoute<AreaScreen>(QStringLiteral("/areas/:id")));
    // The archived ids and the other project views follow this list.
    session::registerUserDataUnit(7, repositories::projectsProvider);
    registerProjectBoard();
}

} // namespace projects
