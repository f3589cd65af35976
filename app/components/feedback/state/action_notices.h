#pragma once
// The notices of the area, project and section actions: a success with "View", and a write
// whose failure becomes the failure toast instead of reaching the caller.

#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace feedback {

// Success tone, "View" running `onView`, 4 seconds.
void showSuccessToastWithView(toolkit::state::Container &container, const QString &message,
                              std::function<void()> onView);

// True when the action completed; on a failure the failure toast (no Retry) and false. The toast
// unit is taken before the first wait, so the toast shows even when the caller's screen has gone.
QCoro::Task<bool> runWithFailureToast(toolkit::state::Container &container, std::function<QCoro::Task<>()> action);
// The same, started without waiting for it (a fold, a rename, a default tab).
void startWithFailureToast(toolkit::state::Container &container, std::function<QCoro::Task<>()> action);

} // namespace feedback
