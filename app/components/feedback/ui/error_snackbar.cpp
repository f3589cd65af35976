/*
 * Awaits an action and sends its failure wherever it can still be shown. With the screen alive it
 * goes through the container, with only the held toast unit straight to that, and with neither to
 * the uncaught-error report.
 */
#include "app/components/feedback/ui/error_snackbar.h"

#include "app/components/feedback/state/toast_notices.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/async/uncaught_error.h"

#include <QPointer>

namespace feedback::ErrorSnackbar {

QCoro::Task<> guard(QWidget *context, toolkit::state::Container &container,
                    std::function<QCoro::Task<>()> action)
{
    // Becomes null if the widget is destroyed during the wait.
    QPointer<QWidget> screen(context);
    std::shared_ptr<ToastNotifier> toasts;
    // Shared ownership keeps the unit alive after the screen is gone. A context that is null from
    // the start leaves toasts empty.
    if (screen)
        toasts = container.notifier(currentToastProvider).shared_from_this();
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = action();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // The container is used after the wait only while the screen lives.
    if (screen) {
        showOperationError(container, failure);
    } else if (toasts) {
        showFailureToast(*toasts, failure);
    } else {
        toolkit::async::ErrorDetails details =
            toolkit::async::errorDetailsOf(failure, QString());
        details.logLine = QStringLiteral(
                              "varnoset error feedback: running an ErrorSnackbar.guard action whose "
                              "context was already gone, leaving the failure nothing to show itself "
                              "on. Read the toast notifier before the first await and call "
                              "ErrorSnackbar.succeededOn instead: ")
                          + details.error;
        toolkit::async::reportUncaughtError(details);
    }
}

} // namespace feedback::ErrorSnackbar
