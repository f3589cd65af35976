#pragma once
// Acting on tasks: the bulk actions and their bar, the task menu and row actions, the move-to
// picker and the location chip; and the toast with Undo other features' deletes show.

#include "app/components/feedback/state/toast_message.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

namespace feedback {
class ToastNotifier;
}

namespace task_actions {

// A new toast with "Undo" bound to `undo`, for `duration` in `tone`.
void showUndoToast(feedback::ToastNotifier &toasts, const QString &message, std::function<QCoro::Task<>()> undo,
                   std::chrono::milliseconds duration, feedback::ToastTone tone);

// Nothing to register: the actions hold no routes, change keys or user data of their own.
void registerModule();

} // namespace task_actions

// ---- what the features above may use of this one -------------------------------------
#include "app/features/task_actions/state/bulk_runs.h"
#include "app/features/task_actions/state/task_item_actions.h"
#include "app/features/task_actions/state/task_location.h"
#include "app/features/task_actions/state/task_tags.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/task_actions/ui/list_selection_keys.h"
#include "app/features/task_actions/ui/note_bulk_actions.h"
#include "app/features/task_actions/ui/selection_action_bar.h"
#include "app/features/task_actions/ui/selection_scope.h"
#include "app/features/task_actions/ui/task_bulk_actions.h"
#include "app/features/task_actions/ui/task_context_menu.h"
#include "app/features/task_actions/ui/task_location_chip.h"
#include "app/features/task_actions/ui/task_menu_items.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#endif
