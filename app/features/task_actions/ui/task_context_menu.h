#pragma once
// A task row's context menu: opened by a right click (anchored at the pointer), the menu key or
// the row's "More actions" button (anchored at the button), with the row's slots, and the
// picked entry run.

#include "app/features/task_actions/ui/task_row_actions.h"

namespace task_actions {

// `anchor` is in the row's context's coordinates (a point gives an empty rectangle).
QCoro::Task<> taskContextAction(QRect anchor, TaskRowHandle row, toolkit::state::Container &container);

// The row's link: "varnoset://tasks/" + id.
[[nodiscard]] QString taskDeepLink(const QString &taskId);

} // namespace task_actions
