/*
 * Turns words or errors into toasts and hands them to the notifier. The container overloads look
 * the notifier up and pass on to the notifier overloads; an exception is first converted to an
 * AppFailure, and failureToast then settles its words and action. Raising runs inside neverFail,
 * which logs a throw in place of passing it on.
 */
#include "app/components/feedback/state/toast_notices.h"

#include "toolkit/log/log.h"

namespace feedback {

namespace {

// Asks only whether there is a callback; whether a retry makes sense is for the caller to know.
ToastAction retryOrNone(RetryCallback onRetry)
{
    return onRetry ? ToastAction::retry(std::move(onRetry)) : ToastAction::none();
}

// Calls raise once, before returning. The lambdas below rely on that: they capture by reference
// and move the callback out, which a later or second call would find gone.
template<typename F>
void neverFail(const char *what, F &&raise)
{
    try {
        raise();
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Toast] Could not show ") + QLatin1String(what) + QStringLiteral(": ")
               + QString::fromUtf8(error.what()) + QStringLiteral(" (ignored)"));
    } catch (...) {
        appLog(QStringLiteral("[Toast] Could not show ") + QLatin1String(what)
               + QStringLiteral(" (ignored)"));
    }
}

} // namespace

ToastMessage failureToast(const api::AppFailure &failure, RetryCallback onRetry,
                          std::chrono::milliseconds duration)
{
    // A rate-limit refusal would only be refused again.
    const bool offerRetry = onRetry && failure.retryable()
                            && failure.kind() != api::FailureKind::rateLimited;
    // offerRetry is settled before onRetry is moved from. A retryable failure with an empty
    // callback gets no button.
    return ToastMessage(failure.message(), ToastTone::error,
                        offerRetry ? ToastAction::retry(std::move(onRetry)) : ToastAction::none(),
                        duration);
}

void showToast(toolkit::state::Container &container, const QString &message, ToastTone tone)
{
    // The lookup sits inside the lambda, so a container that cannot give the notifier is logged as
    // well.
    neverFail("a toast", [&] { container.notifier(currentToastProvider).show(message, tone); });
}

void showErrorToast(ToastNotifier &notifier, const QString &message, RetryCallback onRetry,
                    std::chrono::milliseconds duration)
{
    neverFail("an error toast", [&] {
        notifier.present(
            ToastMessage(message, ToastTone::error, retryOrNone(std::move(onRetry)), duration));
    });
}

void showErrorToast(toolkit::state::Container &container, const QString &message,
                    RetryCallback onRetry, std::chrono::milliseconds duration)
{
    // The inner call deals with a throw from present; this outer one is there for the lookup. A
    // failure is logged once, as the inner one does not rethrow.
    neverFail("an error toast", [&] {
        showErrorToast(container.notifier(currentToastProvider), message, std::move(onRetry),
                       duration);
    });
}

void showFailureToast(ToastNotifier &notifier, const std::exception_ptr &error,
                      RetryCallback onRetry, std::chrono::milliseconds duration)
{
    showFailureToast(notifier, api::AppFailure::from(error), std::move(onRetry), duration);
}

void showFailureToast(ToastNotifier &notifier, const api::AppFailure &failure,
                      RetryCallback onRetry, std::chrono::milliseconds duration)
{
    neverFail("a failure toast",
              [&] { notifier.present(failureToast(failure, std::move(onRetry), duration)); });
}

void showOperationError(toolkit::state::Container &container, const std::exception_ptr &error,
                        RetryCallback onRetry)
{
    // Covers the lookup and also the conversion of the error, which the called overload does
    // before its own neverFail.
    neverFail("a failure toast", [&] {
        showFailureToast(container.notifier(currentToastProvider), error, std::move(onRetry));
    });
}

void showSaveFailedToast(ToastNotifier &notifier, RetryCallback onRetry, const QString &message)
{
    // Goes past failureToast, since there is no failure to judge: Retry shows whenever a callback
    // is given.
    showErrorToast(notifier, message, std::move(onRetry));
}

} // namespace feedback
