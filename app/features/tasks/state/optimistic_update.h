#pragma once
// Optimistic writes: change the local state at once, call the server, keep the server's answer.
// A write the offline queue stored counts as done; a conflict takes the server's current copy;
// anything else undoes the local change and reaches the caller.

#include "app/core/api/api_error.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

namespace tasks {

// The error record inside a failure, if it is one.
[[nodiscard]] std::optional<api::ApiRequestError> apiRequestErrorOf(const std::exception_ptr &error);

template<typename R>
struct OptimisticSteps {
    std::function<void()> apply;
    std::function<QCoro::Task<R>()> call;
    std::function<QCoro::Task<>(R)> commit;
    // The result of a write that the offline queue stored for later.
    std::function<R()> offline;
    std::function<void()> rollback;
    // Without a refetch a conflict is handled like any other failure.
    std::function<QCoro::Task<R>()> refetch = {};
    std::function<void(R)> replace = {};
    // For a reply the server sent but that could not be read.
    std::function<R()> onUnreadable = {};
};

template<typename R>
QCoro::Task<R> runOptimisticUpdate(OptimisticSteps<R> steps)
{
    steps.apply();
    std::exception_ptr failure;
    try {
        QCoro::Task<R> calling = steps.call();
        R result = co_await std::move(calling);
        QCoro::Task<> committing = steps.commit(result);
        co_await std::move(committing);
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    if (api::isOfflineQueuedError(failure))
        co_return steps.offline();
    const std::optional<api::ApiRequestError> record = apiRequestErrorOf(failure);
    if (steps.onUnreadable && record && record->isUnreadable())
        co_return steps.onUnreadable();
    if (steps.refetch && record && record->statusCode() == 409) {
        std::exception_ptr refetchFailure;
        try {
            QCoro::Task<R> refetching = steps.refetch();
            R current = co_await std::move(refetching);
            steps.replace(std::move(current));
        } catch (...) {
            refetchFailure = std::current_exception();
        }
        if (refetchFailure) {
            appLog(QStringLiteral("[runOptimisticUpdate] Conflict refetch failed: ")
                   + toolkit::async::describeException(refetchFailure));
            steps.rollback();
        }
        std::rethrow_exception(failure);
    }
    steps.rollback();
    std::rethrow_exception(failure);
}

// The same without the conflict refetch.
template<typename R>
QCoro::Task<R> runOptimisticWrite(std::function<void()> apply, std::function<QCoro::Task<R>()> call,
                                  std::function<QCoro::Task<>(R)> commit,
                                  std::function<R()> offline, std::function<void()> rollback)
{
    OptimisticSteps<R> steps{std::move(apply), std::move(call), std::move(commit),
                             std::move(offline), std::move(rollback)};
    QCoro::Task<R> running = runOptimisticUpdate<R>(std::move(steps));
    co_return co_await std::move(running);
}

} // namespace tasks
