/*
 * Runs actions on behalf of the interface and reports how they ended as toasts. Exceptions are
 * caught and logged here, so callers see at most a false result.
 */
#include "app/components/feedback/state/action_notices.h"

#include "app/components/feedback/state/toast_notices.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace feedback {

void showSuccessToastWithView(toolkit::state::Container &container, const QString &message,
                              std::function<void()> onView)
{
    // A notice that cannot be shown is only logged; it must not make the finished action look
    // failed.
    try {
        container.notifier(currentToastProvider)
            .present(ToastMessage::viewable(message, std::move(onView)));
    } catch (...) {
        appLog(QStringLiteral("[Projects] Success notice dropped: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

QCoro::Task<bool> runWithFailureToast(toolkit::state::Container &container, std::function<QCoro::Task<>()> action)
{
    // Shared ownership keeps the notifier alive over the wait, and the container is not touched
    // after it.
    const auto toasts = container.notifier(currentToastProvider).shared_from_this();
    try {
        // Called inside the try, so a throw before any task exists is handled too. The action
        // parameter lives in this coroutine's frame, which keeps its captures alive while it runs.
        QCoro::Task<> running = action();
        co_await std::move(running);
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        appLog(QStringLiteral("[Projects] Action failed: ") + toolkit::async::describeException(error));
        feedback::showFailureToast(*toasts, error);
    }
    co_return false;
}

namespace {

QCoro::Task<> dropResult(QCoro::Task<bool> running)
{
    (void)co_await std::move(running);
}

} // namespace

void startWithFailureToast(toolkit::state::Container &container, std::function<QCoro::Task<>()> action)
{
    toolkit::async::runDetached(dropResult(runWithFailureToast(container, std::move(action))),
                                QStringLiteral("[Projects] Write"));
}

} // namespace feedback
