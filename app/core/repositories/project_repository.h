#pragma once
// The project list (GET "/projects" with the archived ones) and every write of one project; the
// replies are cached as kind "project".

#include "app/core/repositories/cached_list_repository.h"
#include "app/models/project.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace repositories {

class ProjectRepository final : public CachedListRepository<models::Project> {
public:
    ProjectRepository(std::shared_ptr<api::HttpClient> client,
                      std::shared_ptr<storage::EntityCache> cache,
                      std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("project"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<models::Project>> &projects()
    {
        return listSource();
    }

    QCoro::Task<models::Project> createProject(models::CreateProjectRequest request) const;
    QCoro::Task<models::Project> getProject(QString id) const;
    QCoro::Task<models::Project> updateProject(QString id, models::UpdateProjectRequest request,
                                               bool neverQueue = false) const;
    QCoro::Task<> deleteProject(QString id) const;
    // The projects of one area, or the sub-projects of one project, in their new order; a given
    // area or parent moves them there.
    QCoro::Task<> reorderProjects(QStringList projectIds, std::optional<QString> areaId,
                                  std::optional<QString> parentProjectId) const;
};

// {"area_id"?, "parent_project_id"?, "project_ids"} in this order.
[[nodiscard]] Json projectReorderBody(const QStringList &projectIds,
                                      const std::optional<QString> &areaId,
                                      const std::optional<QString> &parentProjectId);

} // namespace repositories
