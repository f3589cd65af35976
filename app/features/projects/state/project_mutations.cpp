/*
 * Runs the writes to projects as optimistic edits over the shared list in projectsProvider. A
 * method builds the local result, fills an OptimisticEdit with the steps that show, send, commit
 * and take back the change, and gives it to runOptimisticEdit with the lifetime guard. The steps
 * read the list when they run, not when they are built, because other writes may have changed it
 * in between. Moving, archiving and the view settings go through updateProject, so its version and
 * undo rules hold for them too.
 */
#include "app/features/projects/state/project_mutations.h"

#include "app/core/edits/list_edits.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/repositories/project_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/local_changes.h"
#include "app/features/projects/state/list_reloads.h"
#include "toolkit/time/clock.h"

#include <QHash>
#include <QSet>

namespace projects {

namespace {

using models::Project;
using toolkit::state::Nothing;

// Gives a write without a result the value type that the delete and reorder edits are built on.
// The write is taken by value so that it lives in this coroutine's frame while it is awaited; an
// exception it throws passes on through the co_await.
QCoro::Task<Nothing> sentProjectWrite(QCoro::Task<> write)
{
    co_await std::move(write);
    co_return Nothing{};
}

toolkit::time::Timestamp projectNow()
{
    return toolkit::time::clock().now();
}

} // namespace

Project projectWithUpdate(const Project &project, const models::UpdateProjectRequest &request,
                          const toolkit::time::Timestamp &now)
{
    Project copy = project;
    if (request.name)
        copy.name = *request.name;
    // An absent color keeps the present one, an empty text removes it and any other text replaces
    // it.
    if (request.color)
        copy.color = request.color->isEmpty() ? std::nullopt : request.color;
    copy.areaId = request.areaId.appliedTo(copy.areaId);
    if (request.viewMode)
        copy.viewMode = *request.viewMode;
    if (request.defaultTab)
        copy.defaultTab = *request.defaultTab;
    // A set archivedAt is what marks a project as archived, so unarchiving empties it. Archiving
    // again stamps the new time over the old one.
    if (request.archived)
        copy.archivedAt = *request.archived ? std::optional(now) : std::nullopt;
    copy.updatedAt = now;
    return copy;
}

std::shared_ptr<repositories::ProjectRepository> ProjectMutations::repository() const
{
    return ref().read(repositories::projectRepositoryProvider);
}

QCoro::Task<Project> ProjectMutations::createProject(models::CreateProjectRequest request)
{
    const auto guard = lifetime();
    const QString id = newClientId();
    // The request and the local copy carry the same id, by which commit and undo find the local
    // entry again.
    request.id = id;
    Project local;
    local.id = id;
    local.name = request.name;
    local.color = request.color;
    local.areaId = request.areaId;
    local.parentProjectId = request.parentProjectId;
    // Places the project behind those with lower sort orders until the server's copy replaces this
    // one.
    local.sortOrder = 999;
    local.createdAt = projectNow();
    local.updatedAt = local.createdAt;
    local.version = 1;
    const NotifierOf projects(ref(), repositories::projectsProvider);
    const toolkit::state::Ref handle = ref();
    auto repo = repository();
    edits::OptimisticEdit<Project> edit;
    edit.apply = [projects, local] { projects().setList(edits::appended(projects().current(), local)); };
    edit.call = [repo, request] { return repo->createProject(request); };
    edit.commit = [projects, handle, id](Project server) {
        // The local entry is removed before the server's copy is appended; otherwise the project
        // would be listed twice.
        projects().setList(edits::appended(edits::removedById(projects().current(), id), server));
        return reloadAreas(handle);
    };
    edit.undo = [projects, id] { projects().setList(edits::removedById(projects().current(), id)); };
    QCoro::Task<std::optional<Project>> running =
        edits::runOptimisticEdit<Project>(guard, std::move(edit));
    const std::optional<Project> created = co_await std::move(running);
    co_return created.value_or(local);
}

QCoro::Task<Project> ProjectMutations::updateProject(QString id,
                                                     models::UpdateProjectRequest request)
{
    const auto guard = lifetime();
    const NotifierOf projects(ref(), repositories::projectsProvider);
    const toolkit::state::Ref handle = ref();
    auto repo = repository();
    std::optional<Project> shown = edits::findById(projects().current(), id);
    if (!shown) {
        QCoro::Task<Project> fetching = repo->getProject(id);
        shown = co_await std::move(fetching);
        // The fetch takes time, and if the guard no longer holds after it, the fetched project is
        // returned unchanged and the update is not sent.
        if (!guard)
            co_return *shown;
    }
    const Project before = *shown;
    // Ties the write to the copy the change was made on; a version given by the caller is kept.
    if (!request.expectedVersion)
        request.expectedVersion = before.version;
    const Project local = projectWithUpdate(before, request, projectNow());
    auto replace = [projects](const Project &project) {
        projects().setList(edits::replacedById(projects().current(), project));
    };
    edits::OptimisticEdit<Project> edit;
    edit.apply = [replace, local] { replace(local); };
    edit.call = [repo, id, request] { return repo->updateProject(id, request); };
    edit.commit = [replace, handle](Project server) {
        replace(server);
        return reloadAreas(handle);
    };
    // After a conflict the server's present copy is fetched here, and showCurrent puts it in the
    // place of the local one.
    edit.refetch = [repo, id] { return repo->getProject(id); };
    edit.showCurrent = [replace](Project current) { replace(current); };
    // Only this write's copy goes back; a copy a later write put there stays.
    edit.undo = [projects, replace, local, before] {
        // The listed project is compared with the whole local copy, not just by id: if a second
        // update is shown by now, putting back the state from before the first would wipe out
        // both. A project that is no longer listed compares unequal too, so undo does not bring it
        // back.
        if (edits::findById(projects().current(), local.id) == local)
            replace(before);
    };
    QCoro::Task<std::optional<Project>> running =
        edits::runOptimisticEdit<Project>(guard, std::move(edit));
    const std::optional<Project> updated = co_await std::move(running);
    co_return updated.value_or(local);
}

QCoro::Task<> ProjectMutations::deleteProject(QString id)
{
    const auto guard = lifetime();
    const NotifierOf projects(ref(), repositories::projectsProvider);
    const toolkit::state::Ref handle = ref();
    auto repo = repository();
    QList<std::pair<Project, qsizetype>> removed; // with the index each had
    // Holds the id from the start, so that its tasks and notes are detached even when the project
    // is not in the list.
    QSet<QString> removedIds{id};
    const QList<Project> held = projects().current();
    // Takes the project and its direct sub-projects, with the indexes they have before anything is
    // removed.
    for (qsizetype i = 0; i < held.size(); ++i)
        if (held[i].id == id || held[i].parentProjectId == id) {
            removed.append({held[i], i});
            removedIds.insert(held[i].id);
        }
    edits::OptimisticEdit<Nothing> edit;
    edit.apply = [projects, removedIds] {
        QList<Project> list = projects().current();
        list.removeIf([&removedIds](const Project &p) { return removedIds.contains(p.id); });
        projects().setList(std::move(list));
    };
    edit.call = [repo, id] { return sentProjectWrite(repo->deleteProject(id)); };
    edit.commit = [this, handle, removedIds](Nothing) {
        detachProjectItems(removedIds);
        return reloadAreas(handle);
    };
    // A queued delete detaches the items just as a confirmed one does, but without the reload of
    // the areas, which needs the server.
    edit.keepOffline = [this, removedIds] { detachProjectItems(removedIds); };
    edit.undo = [projects, removed] {
        QList<Project> list = projects().current();
        // The entries are in ascending order of index, so the earlier ones are back before a later
        // index is used. With B and D removed from A, B, C, D, B returns at 1 and then D fits at
        // 3; taken the other way round, 3 would lie past the end of A, C.
        for (const auto &[project, index] : removed)
            list = edits::restored(std::move(list), project, index);
        projects().setList(std::move(list));
    };
    QCoro::Task<std::optional<Nothing>> running =
        edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

QCoro::Task<> ProjectMutations::reorderProjects(QStringList orderedIds,
                                                std::optional<QString> areaId,
                                                std::optional<QString> parentProjectId)
{
    const auto guard = lifetime();
    const NotifierOf projects(ref(), repositories::projectsProvider);
    const toolkit::state::Ref handle = ref();
    auto repo = repository();
    QHash<QString, qint64> positions;
    // The place in orderedIds becomes the sort order: in c, a, b the project a gets 1. An id that
    // occurs twice keeps its last place, since insert replaces the value.
    for (qsizetype i = 0; i < orderedIds.size(); ++i)
        positions.insert(orderedIds[i], i);
    QHash<QString, qint64> before;
    for (const Project &project : projects().current())
        if (positions.contains(project.id))
            before.insert(project.id, project.sortOrder);
    edits::OptimisticEdit<Nothing> edit;
    // Only the numbers change, not the places in the list; projectsByAreaProvider sorts by them.
    // Projects that orderedIds does not name keep theirs.
    edit.apply = [projects, positions] {
        QList<Project> list = projects().current();
        for (Project &project : list)
            if (const auto it = positions.constFind(project.id); it != positions.constEnd())
                project.sortOrder = *it;
        projects().setList(std::move(list));
    };
    edit.call = [repo, orderedIds, areaId, parentProjectId] {
        return sentProjectWrite(repo->reorderProjects(orderedIds, areaId, parentProjectId));
    };
    // The reorder call returns no projects, so commit has no server copy to show and fetches both
    // lists anew, one after the other.
    edit.commit = [handle](Nothing) -> QCoro::Task<> {
        QCoro::Task<> projectsReload = reloadProjects(handle);
        co_await std::move(projectsReload);
        QCoro::Task<> areasReload = reloadAreas(handle);
        co_await std::move(areasReload);
    };
    // The old sort orders of the projects this write moved and no later write changed.
    edit.undo = [projects, positions, before] {
        QList<Project> list = projects().current();
        for (Project &project : list) {
            const auto was = before.constFind(project.id);
            // A project moved from 4 to 1 goes back to 4 only while it still has 1; if a later
            // reorder has given it 2, it stays there.
            if (was != before.constEnd() && project.sortOrder == positions.value(project.id))
                project.sortOrder = *was;
        }
        projects().setList(std::move(list));
    };
    // The tree may show the caller's local move: the server's order replaces it.
    edit.afterUndo = [handle] { return reloadAreas(handle); };
    QCoro::Task<std::optional<Nothing>> running =
        edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

QCoro::Task<> ProjectMutations::moveProjectToArea(QString id, std::optional<QString> areaId, QStringList order)
{
    const auto guard = lifetime();
    models::UpdateProjectRequest request;
    // The area has to be set in both cases, because a request without one leaves the project where
    // it is.
    if (areaId)
        request.areaId = *areaId;
    else
        request.areaId = models::cleared;
    QCoro::Task<Project> moving = updateProject(id, std::move(request));
    co_await std::move(moving);
    // The empty test must come before constLast, which needs a list with an entry. The reorder
    // waits for the update to end, so that the project already belongs to the area whose order is
    // sent.
    if (!guard || order.isEmpty() || order.constLast() == id)
        co_return;
    QCoro::Task<> placing = reorderProjects(std::move(order), std::move(areaId), std::nullopt);
    co_await std::move(placing);
}

QCoro::Task<Project> ProjectMutations::archiveProject(QString id, bool archived)
{
    models::UpdateProjectRequest request;
    request.archived = archived;
    return updateProject(std::move(id), std::move(request));
}

QCoro::Task<Project> ProjectMutations::setProjectViewMode(QString id, QString mode)
{
    models::UpdateProjectRequest request;
    // Any mode other than "board" becomes "list", whereas setProjectDefaultTab passes its text on
    // unchanged.
    request.viewMode = mode == QStringLiteral("board") ? QStringLiteral("board")
                                                        : QStringLiteral("list");
    return updateProject(std::move(id), std::move(request));
}

QCoro::Task<Project> ProjectMutations::setProjectDefaultTab(QString id, QString tab)
{
    models::UpdateProjectRequest request;
    request.defaultTab = std::move(tab);
    return updateProject(std::move(id), std::move(request));
}

// As the server does: the open tasks of the deleted projects lose project and section, their
// notes the project, through the tasks' and notes' hooks.
void ProjectMutations::detachProjectItems(const QSet<QString> &projectIds)
{
    core::sync::announceLocalChange(ref().container(), {core::sync::LocalChange::Kind::projectsRemoved, projectIds});
}

const toolkit::state::NotifierUnit<ProjectMutations> projectMutationsProvider(
    QStringLiteral("projectMutationsProvider"), toolkit::state::Life::Kept);

} // namespace projects
