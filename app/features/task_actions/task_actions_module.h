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
