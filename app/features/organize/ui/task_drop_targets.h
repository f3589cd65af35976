#pragma once
// The shared drop views (app/components/dragdrop) wired to the task drops: row slots that ask
// the coordinator what a slot means and carry the drop out through applyProjectTaskDrop, and
// sidebar rows for a place.

#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/dragdrop/ui/sidebar_drop_row.h"
#include "app/features/organize/ui/target_drop_zone.h"

#include <functional>

namespace organize {

// The resolver of a task list's slots (`listKey` names the list, `section` the section it shows).
[[nodiscard]] dragdrop::RowDropSlots::ResolveAt taskSlotResolver(QString listKey,
                                                                 std::optional<DropTarget> section = {});

// Carries a resolved slot drop out with the list as shown at drop time.
[[nodiscard]] dragdrop::RowDropSlots::ApplyAt taskSlotDrop(QWidget *context,
                                                           toolkit::state::Container &container,
                                                           QString listKey,
                                                           std::function<QList<models::Task>()> shownList);

// A sidebar row that takes drops on the place (a project, an area, the inbox).
[[nodiscard]] dragdrop::SidebarDropRow *sidebarDropRow(toolkit::state::Container &container,
                                                       const DropTarget &target, QWidget *row,
                                                       TargetDropZone::NoteDrop noteDrop = {},
                                                       QWidget *parent = nullptr);

} // namespace organize
