#pragma once
// The one decision point of every drag and drop: what dropping a payload on a site means, and
// for tasks the carrying out of it, with the switch to manual order when a drop sets a position.

#include "app/features/organize/state/drop_model.h"
#include "app/models/enums/task_sort_option.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace organize {

// The task lists a view shows at call time, in display order, each sorted and filtered as
// shown. Asked once per drop, never watched.
using VisibleTaskLists = std::function<QList<QList<models::Task>>()>;

class DropCoordinator final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // Pure: the same answer decides the hover highlight and the drop.
    [[nodiscard]] static std::optional<DropAction> resolveTaskDrop(const DragPayload &payload,
                                                                   const DropSite &site);

    // Carries out a resolved task drop. `listKey` names the list that took the drop (none for a
    // section header or a sidebar row); `targetList` is that list in display order. Failures are
    // shown as a toast, never thrown.
    QCoro::Task<> applyProjectTaskDrop(DropAction action, models::Task task,
                                       std::optional<QString> listKey,
                                       QList<models::Task> targetList,
                                       VisibleTaskLists visibleLists = {});

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<DropCoordinator> dropCoordinatorProvider;

// The change a drop at `position` of a list (or of its section) means; none when nothing would
// change. A list outside any section is a position site, one in a section its target site.
[[nodiscard]] std::optional<DropAction> positionDropChange(const DragPayload &payload,
                                                           const std::optional<DropTarget> &section,
                                                           qsizetype position, const QStringList &ids,
                                                           const QString &listKey);

// A generic drop zone takes every payload but sections, and only what resolves to an action.
[[nodiscard]] bool targetDropZoneAccepts(const DragPayload &payload,
                                         const std::optional<DropSite> &site);

// The lists whose order a switch to manual must store: every shown list but the target (and
// any list with exactly its ids), each without the dropped task.
[[nodiscard]] QList<QList<models::Task>> listsToRepair(const QList<QList<models::Task>> &shown,
                                                       const QList<models::Task> &targetList,
                                                       const QString &droppedId);

// Stores the view's task sort ("task_sort_" + view); an unchanged value is not written again.
QCoro::Task<> setTaskSort(const toolkit::state::Ref &ref, QString view,
                          models::TaskSortOption option);
QCoro::Task<> setTaskSort(toolkit::state::Container &container, QString view,
                          models::TaskSortOption option);

} // namespace organize
