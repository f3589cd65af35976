/*
 * Matches a task's project and area ids against the lists it is given and returns a place ready to
 * show. Both resolvers try the project first, then the area, and end at the Inbox. They differ
 * when a project id finds nothing: the row falls through to the area, while the detail stops
 * there. The last function looks nothing up and compares ids with a list's scope, in the same
 * order of precedence.
 */
#include "app/features/task_actions/state/task_location.h"

#include "app/components/theme/state/color_hex.h"

namespace task_actions {

namespace {

// The pointer is into the caller's list, so it holds only while that list lives unchanged; null
// when no id matches.
const models::Project *findProject(const QList<models::Project> &projects, const QString &id)
{
    for (const models::Project &project : projects)
        if (project.id == id)
            return &project;
    return nullptr;
}

const models::AreaWithProjects *findArea(const QList<models::AreaWithProjects> &areas,
                                         const QString &id)
{
    for (const models::AreaWithProjects &area : areas)
        if (area.id == id)
            return &area;
    return nullptr;
}

TaskPlace inbox()
{
    return {QStringLiteral("Inbox"), PlaceKind::inbox, std::nullopt, QStringLiteral("/tasks/inbox")};
}

TaskPlace areaPlace(const models::AreaWithProjects &area)
{
    return {area.name, PlaceKind::area, theme::parseHexColorOrNone(area.color),
            QStringLiteral("/areas/") + area.id};
}

} // namespace

TaskPlace rowChipPlace(const std::optional<QString> &projectId, const std::optional<QString> &areaId,
                       const QList<models::Project> &projects,
                       const QList<models::AreaWithProjects> &areas)
{
    if (projectId)
        if (const models::Project *project = findProject(projects, *projectId))
            return {project->name, project->archivedAt ? PlaceKind::archivedProject : PlaceKind::project,
                    theme::parseHexColorOrNone(project->color),
                    QStringLiteral("/projects/") + project->id};
    // Also reached when a project id is set but not loaded: project "p1" missing and area "a1"
    // loaded gives "/areas/a1".
    if (areaId)
        if (const models::AreaWithProjects *area = findArea(areas, *areaId))
            return areaPlace(*area);
    return inbox();
}

TaskPlace detailPlace(const models::Task &task, const QList<models::Project> &projects,
                      const QList<models::AreaWithProjects> &areas)
{
    if (task.projectId) {
        const models::Project *project = findProject(projects, *task.projectId);
        // Returns before the area is looked at, with an empty route, so there is no page to open.
        if (!project)
            return {QStringLiteral("Unknown project"), PlaceKind::unknownProject, std::nullopt, {}};
        const bool archived = project->archivedAt.has_value();
        return {archived ? project->name + QStringLiteral(" (Archived)") : project->name,
                archived ? PlaceKind::archivedProject : PlaceKind::project,
                theme::parseHexColorOrNone(project->color), QStringLiteral("/projects/") + project->id};
    }
    if (task.areaId)
        if (const models::AreaWithProjects *area = findArea(areas, *task.areaId))
            return areaPlace(*area);
    return inbox();
}

bool isListsOwnPlace(const models::Task &task, const std::optional<PlaceScope> &scope)
{
    if (!scope)
        return false;
    // The project decides alone: a task in project "p1" and area "a1" is not in its own place
    // under a scope of just area "a1".
    if (task.projectId)
        return scope->projectId == task.projectId;
    if (task.areaId)
        return scope->areaId == task.areaId;
    return scope->isInbox;
}

} // namespace task_actions
