#pragma once
// The ways code raises a toast, and how a failure becomes one: any error is first turned into
// the user-facing failure kind, whose message is shown as it stands; Retry is offered only when
// a callback is given, the failure is retryable and it is not a rate-limit refusal.

#include "app/components/feedback/state/toast_notifier.h"

#include "app/core/api/api_error.h"

#include "toolkit/state/container.h"

#include <chrono>
#include <exception>
#include <functional>

namespace feedback {

using RetryCallback = std::function<void()>;

inline const QString kSaveFailedMessage =
    QStringLiteral("Couldn't save that change, check your connection and try again.");

// The toast for a failure (pure: decides words, tone and action).
[[nodiscard]] ToastMessage failureToast(const api::AppFailure &failure, RetryCallback onRetry = {},
                                        std::chrono::milliseconds duration =
                                            ToastMessage::kDefaultDuration);

// None of these fails: a toast that cannot be raised is logged and dropped.
void showToast(toolkit::state::Container &container, const QString &message,
               ToastTone tone = ToastTone::success);
void showErrorToast(ToastNotifier &notifier, const QString &message, RetryCallback onRetry = {},
                    std::chrono::milliseconds duration = ToastMessage::kDefaultDuration);
void showErrorToast(toolkit::state::Container &container, const QString &message,
                    RetryCallback onRetry = {},
                    std::chrono::milliseconds duration = ToastMessage::kDefaultDuration);
void showFailureToast(ToastNotifier &notifier, const std::exception_ptr &error,
                      RetryCallback onRetry = {},
                      std::chrono::milliseconds duration = ToastMessage::kDefaultDuration);
void showFailureToast(ToastNotifier &notifier, const api::AppFailure &failure,
                      RetryCallback onRetry = {},
                      std::chrono::milliseconds duration = ToastMessage::kDefaultDuration);
void showOperationError(toolkit::state::Container &container, const std::exception_ptr &error,
                        RetryCallback onRetry = {});
void showSaveFailedToast(ToastNotifier &notifier, RetryCallback onRetry,
                         const QString &message = kSaveFailedMessage);

} // namespace feedback
