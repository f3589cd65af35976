#pragma once
// The bulk actions of a note list's selection bar, in bar order: Toggle pin, Move, Archive and
// Delete.

#include "app/features/task_actions/ui/selection_action_bar.h"

namespace task_actions {

[[nodiscard]] QList<BulkAction> noteBulkActions(toolkit::state::Container &container, QWidget *context,
                                                const QString &listKey);

} // namespace task_actions
