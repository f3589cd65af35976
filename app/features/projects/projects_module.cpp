#include "app/features/projects/projects_module.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/projects/ui/project_board_body.h"

namespace projects {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

const RefreshCollection kProjects{QStringLiteral("projects")};

} // namespace

void registerModule()
{
    core::sync::addChangeKind(QStringLiteral("projects"), {kProjects});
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
    // The archived ids and the other project views follow this list.
    auth::registerUserDataUnit(7, repositories::projectsProvider);
    registerProjectBoard();
}

} // namespace projects
