/*
 * Builds the callbacks through which the shared row slots and sidebar rows reach the task drops.
 * Each pair works in two steps: the resolver turns the payload into a change that wraps a
 * DropAction, and the apply step unwraps it and carries it out. A payload or change of another
 * type gives a null pointer and is ignored. The container is held by reference and has to outlive
 * the callbacks.
 */
#include "app/features/organize/ui/task_drop_targets.h"

#include "app/features/organize/state/drag_session.h"
#include "app/features/organize/ui/visible_task_lists_scope.h"

namespace organize {

dragdrop::RowDropSlots::ResolveAt taskSlotResolver(QString listKey, std::optional<DropTarget> section)
{
    return [listKey = std::move(listKey), section = std::move(section)](
               const dragdrop::Payload &any, qsizetype position,
               const QStringList &ids) -> std::optional<dragdrop::Change> {
        const DragPayload *payload = payloadOf(any);
        if (!payload)
            return std::nullopt;
        return dragdrop::toChange(positionDropChange(*payload, section, position, ids, listKey));
    };
}

dragdrop::RowDropSlots::ApplyAt taskSlotDrop(QWidget *context, toolkit::state::Container &container,
                                             QString listKey,
                                             std::function<QList<models::Task>()> shownList)
{
    // The drop may come after the context widget is deleted; the guard is null then and the drop
    // is skipped.
    QPointer<QWidget> guard(context);
    return [guard, &container, listKey = std::move(listKey),
            shownList = std::move(shownList)](const dragdrop::Payload &any,
                                              const dragdrop::Change &change) {
        const DragPayload *payload = payloadOf(any);
        const auto *action = std::any_cast<DropAction>(&change);
        if (!guard || !payload || !action || !payload->task())
            return;
        // The list is asked for here and not when the callback is made, so it holds the tasks
        // shown at the drop. Without a `shownList` it is empty.
        applyProjectTaskDrop(guard, container, *action, *payload->task(), listKey,
                             shownList ? shownList() : QList<models::Task>{});
    };
}

dragdrop::SidebarDropRow *sidebarDropRow(toolkit::state::Container &container, const DropTarget &target,
                                         QWidget *row, TargetDropZone::NoteDrop noteDrop,
                                         QWidget *parent)
{
    const DropSite site = TargetSite{target, std::nullopt, std::nullopt, std::nullopt};
    // The apply callback needs the row it is passed to, which does not exist yet. The shared
    // holder is captured empty and filled once the row is made; it turns null again when the row
    // is deleted.
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto *made = new dragdrop::SidebarDropRow(
        row,
        [site](const dragdrop::Payload &any) -> std::optional<dragdrop::Change> {
            const DragPayload *payload = payloadOf(any);
            if (!payload || !targetDropZoneAccepts(*payload, site))
                return std::nullopt;
            return dragdrop::toChange(DropCoordinator::resolveTaskDrop(*payload, site));
        },
        [holder, &container, noteDrop = std::move(noteDrop)](const dragdrop::Payload &any,
                                                             const dragdrop::Change &change) {
            const DragPayload *payload = payloadOf(any);
            const auto *action = std::any_cast<DropAction>(&change);
            if (*holder && payload && action)
                applyPlaceDrop(*holder, container, *payload, *action, noteDrop);
        },
        parent);
    *holder = made;
    return made;
}

} // namespace organize
