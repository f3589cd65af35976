/*
 * Turns each area change into a set of callbacks for an optimistic edit: one changes the held
 * list, one sends the write, and others settle or undo it. The callbacks read the list again when
 * they run, because other writes may have changed it while the request was under way. Values
 * needed for an undo are therefore taken before the edit starts. Creating, updating and reordering
 * end in a reload of the areas, while deleting adjusts the projects held locally and announces the
 * removal.
 */
#include "app/features/projects/state/area_mutations.h"

#include "app/core/api/api_error.h"
#include "app/core/edits/list_edits.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/local_changes.h"
#include "app/features/projects/state/apply_reorder.h"
#include "app/features/projects/state/list_reloads.h"

namespace projects {

namespace {

using models::Area;
using models::AreaWithProjects;
using toolkit::state::Nothing;

// Gives a write without a result the `Nothing` result that an optimistic edit's call has to
// return. The task is taken by value, so it lives in this coroutine until it is done.
QCoro::Task<Nothing> sentAreaWrite(QCoro::Task<> write)
{
    co_await std::move(write);
    co_return Nothing{};
}

// Lays the request over a copy of the area; a field the request leaves unset keeps its old value.
// Only name, colour and icon are carried over, so a request with just a default tab gives an
// unchanged copy.
AreaWithProjects localAreaCopy(const AreaWithProjects &area, const models::UpdateAreaRequest &r)
{
    AreaWithProjects copy = area;
    if (r.name)
        copy.name = *r.name;
    if (r.color)
        copy.color = r.color->isEmpty() ? std::nullopt : r.color; // "" clears the colour
    if (r.icon)
        copy.icon = *r.icon;
    return copy;
}

} // namespace

std::shared_ptr<repositories::AreaRepository> AreaMutations::repository() const
{
    return ref().read(repositories::areaRepositoryProvider);
}

QCoro::Task<std::optional<Area>> AreaMutations::createArea(models::CreateAreaRequest request)
{
    const auto guard = lifetime();
    // The id is made here, before the server answers, so that the row shown at once, the request
    // and the undo all name the same area.
    const QString id = newClientId();
    request.id = id;
    AreaWithProjects local;
    local.id = id;
    local.name = request.name;
    local.color = request.color;
    local.icon = request.icon;
    local.sortOrder = 999;
    const NotifierOf areas(ref(), storage::areasWithProjectsProvider);
    auto repo = repository();
    const toolkit::state::Ref handle = ref();
    edits::OptimisticEdit<Area> edit;
    edit.apply = [areas, local] { areas().setList(edits::appended(areas().current(), local)); };
    edit.call = [repo, request] { return repo->createArea(request); };
    edit.commit = [handle](Area) { return reloadAreas(handle); };
    // Takes out only the new row from the list as it is by then, so areas added or changed in the
    // meantime survive a refusal.
    edit.undo = [areas, id] { areas().setList(edits::removedById(areas().current(), id)); };
    QCoro::Task<std::optional<Area>> running = edits::runOptimisticEdit<Area>(guard, std::move(edit));
    co_return co_await std::move(running);
}

// Works in two ways: an area found in the held list is changed there at once through an optimistic
// edit, while one that is not found is only sent and then reloaded.
QCoro::Task<std::optional<Area>> AreaMutations::updateArea(QString id,
                                                           models::UpdateAreaRequest request)
{
    const auto guard = lifetime();
    const NotifierOf areas(ref(), storage::areasWithProjectsProvider);
    auto repo = repository();
    const toolkit::state::Ref handle = ref();
    const std::optional<AreaWithProjects> before = edits::findById(areas().current(), id);
    if (!before) {
        // Nothing to show at once; a write the queue took still goes out, so it is a success.
        std::optional<Area> updated;
        try {
            QCoro::Task<Area> updating = repo->updateArea(id, request);
            updated = co_await std::move(updating);
        } catch (...) {
            if (!api::isOfflineQueuedError(std::current_exception()))
                throw;
            co_return std::nullopt;
        }
        // The owner may have ended during the wait. The write has succeeded all the same, so its
        // result is returned and only the reload is left out.
        if (!guard)
            co_return updated;
        QCoro::Task<> reloading = reloadAreas(handle);
        co_await std::move(reloading);
        co_return updated;
    }
    const AreaWithProjects local = localAreaCopy(*before, request);
    edits::OptimisticEdit<Area> edit;
    edit.apply = [areas, local] { areas().setList(edits::replacedById(areas().current(), local)); };
    edit.call = [repo, id, request] { return repo->updateArea(id, request); };
    edit.commit = [handle](Area) { return reloadAreas(handle); };
    // Goes back only if the area is still exactly as this edit left it. After a rename from A to
    // B, a list still holding B returns to A, but one where another write has made it C keeps C.
    // An area removed meanwhile compares unequal too and is not brought back.
    edit.undo = [areas, local, before] {
        const QList<AreaWithProjects> now = areas().current();
        if (edits::findById(now, local.id) == local)
            areas().setList(edits::replacedById(now, *before));
    };
    QCoro::Task<std::optional<Area>> running = edits::runOptimisticEdit<Area>(guard, std::move(edit));
    co_return co_await std::move(running);
}

// Only fills in the steps; the arranging, sending and rolling back happen in `applyReorder`.
QCoro::Task<> AreaMutations::reorderAreas(QStringList orderedIds,
                                          std::optional<QStringList> orderBefore)
{
    const auto guard = lifetime();
    const NotifierOf areas(ref(), storage::areasWithProjectsProvider);
    auto repo = repository();
    const toolkit::state::Ref handle = ref();
    ReorderSteps<AreaWithProjects, QString> steps;
    steps.persist = [repo, orderedIds] { return repo->reorderAreas(orderedIds); };
    steps.items = areas().current();
    steps.keyOf = [](const AreaWithProjects &area) { return area.id; };
    steps.orderedKeys = orderedIds;
    steps.refresh = [handle] { return reloadAreas(handle); };
    steps.apply = [areas](QList<AreaWithProjects> list) { areas().setList(std::move(list)); };
    // With this set, a refusal puts the old order over the list as it is then, instead of setting
    // the whole earlier list again.
    steps.current = [areas] { return areas().current(); };
    // If the caller has already moved A, B to B, A, the items taken above are in the new order,
    // and a rollback to them would change nothing. The order passed in, A, B, is what makes the
    // undo work.
    if (orderBefore)
        steps.orderBefore = *orderBefore;
    QCoro::Task<> reordering = applyReorder<AreaWithProjects, QString>(guard, std::move(steps));
    co_await std::move(reordering);
}

QCoro::Task<> AreaMutations::deleteArea(QString id)
{
    const auto guard = lifetime();
    const NotifierOf areas(ref(), storage::areasWithProjectsProvider);
    auto repo = repository();
    const QList<AreaWithProjects> held = areas().current();
    // The copy and its position have to be taken before the edit removes the row; the undo needs
    // both to put the area back in its place.
    const std::optional<AreaWithProjects> saved = edits::findById(held, id);
    const qsizetype savedAt = edits::indexById(held, id);
    edits::OptimisticEdit<Nothing> edit;
    edit.apply = [areas, id] { areas().setList(edits::removedById(areas().current(), id)); };
    edit.call = [repo, id] { return sentAreaWrite(repo->deleteArea(id)); };
    // The links of the area's items are cut only once the delete has gone through, so a refusal
    // has just the area itself to restore. The areas are not reloaded here.
    edit.commit = [this, id](Nothing) -> QCoro::Task<> {
        detachAreaItems(id);
        co_return;
    };
    // A queued delete keeps the area out of the list, so its items have to lose it as well, just
    // as after a success.
    edit.keepOffline = [this, id] { detachAreaItems(id); };
    // If the area was not in the list at the start, nothing was removed and there is nothing to
    // put back.
    edit.undo = [areas, saved, savedAt] {
        if (saved)
            areas().setList(edits::restored(areas().current(), *saved, savedAt));
    };
    QCoro::Task<std::optional<Nothing>> running =
        edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

// Goes through `updateArea`, which takes both arguments by value, so its task can be returned
// without waiting here. The local copy does not carry the tab, so the new value shows up with the
// reload.
QCoro::Task<std::optional<Area>> AreaMutations::setAreaDefaultTab(QString id, QString tab)
{
    models::UpdateAreaRequest request;
    request.defaultTab = std::move(tab);
    return updateArea(std::move(id), std::move(request));
}

// As the server does: the projects lose the area, and so do the open tasks and notes through
// their features' hooks. A list that has not loaded is left alone.
void AreaMutations::detachAreaItems(const QString &areaId)
{
    toolkit::state::Container &container = ref().container();
    if (container.exists(repositories::projectsProvider)) {
        auto &projects = ref().notifier(repositories::projectsProvider);
        if (projects.state().hasValue()) {
            QList<models::Project> list = projects.current();
            for (models::Project &project : list)
                if (project.areaId == areaId)
                    project.areaId.reset();
            projects.setList(std::move(list));
        }
    }
    // Outside the check above on purpose: other listeners have to hear of the removal even when no
    // project list is loaded.
    core::sync::announceLocalChange(container, {core::sync::LocalChange::Kind::areaRemoved, {areaId}});
}

const toolkit::state::NotifierUnit<AreaMutations> areaMutationsProvider(
    QStringLiteral("areaMutationsProvider"), toolkit::state::Life::Kept);

} // namespace projects
