#pragma once
// Every change of a project: the project list changes at once, the write goes to the server,
// then the server's copy is shown and the areas reloaded; a write queued offline keeps the local
// change, a conflict shows the server's copy, any other failure takes the change back and
// reaches the caller.

#include "app/core/repositories/project_repository.h"
#include "app/models/project.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QSet>
#include <QStringList>

#include <optional>

namespace projects {

class ProjectMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The server's project, or the local one when the write was queued offline.
    QCoro::Task<models::Project> createProject(models::CreateProjectRequest request);
    // The server's copy, or the local one when queued; a project not in the list is fetched
    // first. Without an expected version the shown project's goes with the request.
    QCoro::Task<models::Project> updateProject(QString id, models::UpdateProjectRequest request);
    // Its sub-projects go with it, their open tasks move to the Inbox and their notes lose the
    // project, as on the server.
    QCoro::Task<> deleteProject(QString id);
    // The projects of one area or the sub-projects of one project in their new order.
    QCoro::Task<> reorderProjects(QStringList orderedIds, std::optional<QString> areaId,
                                  std::optional<QString> parentProjectId);

    // Into another area (none: "No area"), as an update, with its sub-projects; it lands last
    // there, so an order that puts it elsewhere among the area's projects is stored after.
    QCoro::Task<> moveProjectToArea(QString id, std::optional<QString> areaId, QStringList order = {});

    QCoro::Task<models::Project> archiveProject(QString id, bool archived = true);
    QCoro::Task<models::Project> setProjectViewMode(QString id, QString mode);
    QCoro::Task<models::Project> setProjectDefaultTab(QString id, QString tab);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] std::shared_ptr<repositories::ProjectRepository> repository() const;
    void detachProjectItems(const QSet<QString> &projectIds);
};

extern const toolkit::state::NotifierUnit<ProjectMutations> projectMutationsProvider;

// The local copy an update shows until the server answers.
[[nodiscard]] models::Project projectWithUpdate(const models::Project &project,
                                                const models::UpdateProjectRequest &request,
                                                const toolkit::time::Timestamp &now);

} // namespace projects
