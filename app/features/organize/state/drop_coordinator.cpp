/*
 * Turns a payload and the place it is held over into an action or none, and carries the action out
 * for tasks. Resolving works from its arguments alone and stores nothing. Carrying out writes the
 * drop first; when it set a position in a list not yet sorted manually, the order of the other
 * shown lists follows, and the list's manual sort comes last.
 */
#include "app/features/organize/state/drop_coordinator.h"

#include "app/components/interaction/state/haptics.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "app/models/enum_traits.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace organize {

using models::Task;
using models::TaskSortOption;
using toolkit::state::Life;

namespace {

// A task anywhere in project P is already "on" P's row.
bool samePlace(const DropTarget &origin, const DropTarget &target)
{
    if (origin == target)
        return true;
    // This works one way: a task in a section of project p counts as being on p's row, while a
    // note whose origin is project p still moves when dropped on a section of p.
    const auto *section = origin.as<DropTarget::Section>();
    const auto *project = target.as<DropTarget::Project>();
    return section && project && section->projectId == project->projectId;
}

bool acceptsTarget(const DragPayload &payload, const DropSite &site)
{
    const auto *targetSite = std::get_if<TargetSite>(&site);
    const auto *blockTarget =
        targetSite ? targetSite->target.as<DropTarget::DocumentBlock>() : nullptr;
    // A project goes into an area, or into none.
    if (payload.as<DragPayload::ProjectItem>())
        return targetSite
               && (targetSite->target.as<DropTarget::Area>() || targetSite->target.as<DropTarget::Inbox>());
    // A block goes to a list slot or to a block of its own document. Its own subtree is refused
    // there, since a block cannot become its own descendant.
    if (const auto *block = payload.as<DragPayload::BlockItem>()) {
        if (std::holds_alternative<PositionSite>(site))
            return true;
        if (!blockTarget)
            return false;
        return blockTarget->documentId == block->documentId
               && !block->block.containsOrIs(blockTarget->blockId);
    }
    return !blockTarget;
}

// Slots count the list with the item still in it, and the item lands before its slot. With ids a,
// b, c and b dragged, slots 1 and 2 both leave b where it is and give none; slot 3 gives
// reorder(3), not lowered for the gap b leaves.
std::optional<DropAction> reorderRule(const QString &itemId, qsizetype target,
                                      const QStringList &ids)
{
    const qsizetype current = ids.indexOf(itemId);
    if (current < 0 || target == current || target == current + 1)
        return std::nullopt;
    return DropAction{DropAction::Reorder{target}};
}

tasks::TaskDropOutcome outcomeOf(const DropAction &action)
{
    using O = tasks::TaskDropOutcome;
    if (const auto *r = action.as<DropAction::Reorder>())
        return O{O::Reorder{r->index}};
    if (const auto *m = action.as<DropAction::Move>())
        return O{O::Move{m->target}};
    if (const auto *m = action.as<DropAction::MoveInto>())
        return O{O::MoveAtPosition{m->target, m->index}};
    return O{O::DateChange{std::get<DropAction::SetDueDate>(action.kind).date}};
}

QStringList idsOf(const QList<Task> &list)
{
    QStringList ids;
    ids.reserve(list.size());
    for (const Task &t : list)
        ids.push_back(t.id);
    return ids;
}

} // namespace

std::optional<DropAction> DropCoordinator::resolveTaskDrop(const DragPayload &payload,
                                                           const DropSite &site)
{
    if (!acceptsTarget(payload, site))
        return std::nullopt;

    if (const auto *date = std::get_if<DateSite>(&site)) {
        const Task *task = payload.task();
        if (!task)
            return std::nullopt;
        if (task_views::taskDueDay(*task) == date->date)
            return std::nullopt;
        return DropAction{DropAction::SetDueDate{date->date}};
    }

    if (const auto *target = std::get_if<TargetSite>(&site)) {
        // With no slot the site stands for the whole place, so an item that is there already has
        // nothing to change.
        if (!target->index) {
            if (samePlace(payload.origin(), target->target))
                return std::nullopt;
            return DropAction{DropAction::Move{target->target}};
        }
        // The ids, when given, outrank the origin: a listed item is treated as a reorder even if
        // its origin differs, and an unlisted one is moved in even if its origin is this place.
        const bool alreadyThere = target->itemIds
                                      ? target->itemIds->contains(payload.itemId())
                                      : samePlace(payload.origin(), target->target);
        if (!alreadyThere)
            return DropAction{DropAction::MoveInto{target->target, *target->index}};
        // A reorder needs the order it changes; without a key and ids, a drop on the item's own
        // place gives none.
        if (target->listKey && target->itemIds)
            return reorderRule(payload.itemId(), *target->index, *target->itemIds);
        return std::nullopt;
    }

    // An item from outside the list gives none here, as reorderRule does not find its id.
    const auto &position = std::get<PositionSite>(site);
    return reorderRule(payload.itemId(), position.index, position.itemIds);
}

std::optional<DropAction> positionDropChange(const DragPayload &payload,
                                             const std::optional<DropTarget> &section,
                                             qsizetype position, const QStringList &ids,
                                             const QString &listKey)
{
    // Sections are never dropped on rows.
    if (payload.as<DragPayload::SectionItem>())
        return std::nullopt;
    // Passing the ids along with the section lets one call cover both cases: a listed item is
    // reordered, another is moved into the section at the slot.
    if (section)
        return DropCoordinator::resolveTaskDrop(payload, TargetSite{*section, position, listKey, ids});
    return DropCoordinator::resolveTaskDrop(payload, PositionSite{listKey, position, ids});
}

bool targetDropZoneAccepts(const DragPayload &payload, const std::optional<DropSite> &site)
{
    if (!site || payload.as<DragPayload::SectionItem>())
        return false;
    return DropCoordinator::resolveTaskDrop(payload, *site).has_value();
}

QList<QList<Task>> listsToRepair(const QList<QList<Task>> &shown, const QList<Task> &targetList,
                                 const QString &droppedId)
{
    const QStringList targetIds = idsOf(targetList);
    QList<QList<Task>> out;
    for (const QList<Task> &list : shown) {
        // Ids are compared in order, so the same tasks in another order count as a different list.
        // With target a, b and dropped a, the shown lists a, b and c, a, d leave one list: c, d. A
        // list that held the dropped task alone stays in the result, empty.
        if (idsOf(list) == targetIds)
            continue;
        QList<Task> without;
        without.reserve(list.size());
        for (const Task &t : list)
            if (t.id != droppedId)
                without.push_back(t);
        out.push_back(std::move(without));
    }
    return out;
}

namespace {

// The stored map is read before the call; nothing is touched after the write's await.
QCoro::Task<> storeTaskSort(std::map<QString, TaskSortOption> stored,
                            task_views::ListPreferences &preferences, QString view,
                            TaskSortOption option)
{
    const auto current = stored.find(view);
    if (current != stored.end() && current->second == option)
        co_return;
    QCoro::Task<> writing =
        preferences.set(QStringLiteral("task_sort_") + view,
                        task_views::PreferenceValue(models::enumNameText(option)));
    co_await std::move(writing);
}

} // namespace

// Not a coroutine itself: the ref is read during the call and not kept in the coroutine's frame,
// so the write does not depend on the caller's ref lasting.
QCoro::Task<> setTaskSort(const toolkit::state::Ref &ref, QString view, TaskSortOption option)
{
    return storeTaskSort(ref.read(task_views::taskSortsProvider),
                         ref.notifier(task_views::listPreferencesProvider), std::move(view),
                         option);
}

QCoro::Task<> setTaskSort(toolkit::state::Container &container, QString view,
                          TaskSortOption option)
{
    return storeTaskSort(container.read(task_views::taskSortsProvider),
                         container.notifier(task_views::listPreferencesProvider), std::move(view),
                         option);
}

QCoro::Task<> DropCoordinator::applyProjectTaskDrop(DropAction action, Task task,
                                                    std::optional<QString> listKey,
                                                    QList<Task> targetList,
                                                    VisibleTaskLists visibleLists)
{
    // The guard is tested after awaits, since the coordinator may be gone by then. The ref is
    // copied into the frame so that later steps need not go through the coordinator.
    const auto guard = lifetime();
    const toolkit::state::Ref handle = ref();
    const auto sorts = handle.read(task_views::taskSortsProvider);
    const bool switches = listKey && action.setsPosition()
                          && task_views::taskSortFor(sorts, *listKey) != TaskSortOption::manual;
    QList<QList<Task>> repairs;
    // Taken before the first await, while the lists still show the order the user dropped into. A
    // missing callback leaves nothing to repair.
    if (switches && visibleLists)
        repairs = listsToRepair(visibleLists(), targetList, task.id);
    std::exception_ptr failure;
    try {
        tasks::TaskOrganization &organization = handle.notifier(tasks::taskOrganizationProvider);
        QCoro::Task<> dropping = organization.applyTaskDrop(outcomeOf(action), task, targetList);
        co_await std::move(dropping);
        // A failed drop throws past this block, leaving the stored sort as it was.
        if (guard && switches) {
            QCoro::Task<std::optional<std::exception_ptr>> repairing =
                organization.repairSortOrders(repairs);
            const std::optional<std::exception_ptr> repairFailure = co_await std::move(repairing);
            if (guard) {
                // Stored even when the repair failed: the list the user dropped into is manual now.
                QCoro::Task<> storing = setTaskSort(handle, *listKey, TaskSortOption::manual);
                co_await std::move(storing);
            }
            // Raised after the sort is stored, so that it still reaches the toast. If storing
            // throws first, that error is the one shown.
            if (repairFailure && *repairFailure)
                std::rethrow_exception(*repairFailure);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the coordinator gone even a failure ends here, without log or toast.
    if (!guard)
        co_return;
    if (failure) {
        appLog(QStringLiteral("[DropCoordinator] Task drop failed: ")
               + toolkit::async::describeException(failure));
        feedback::showFailureToast(handle.notifier(feedback::currentToastProvider), failure);
        co_return;
    }
    interaction::haptics::impact();
}

const toolkit::state::NotifierUnit<DropCoordinator> dropCoordinatorProvider{
    QStringLiteral("dropCoordinatorProvider"), Life::Kept};

} // namespace organize
