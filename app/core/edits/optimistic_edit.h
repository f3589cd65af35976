#pragma once
// Optimistic writes: change the local state at once, call the server, show the server's answer.
// A write the offline queue took keeps the local change; a conflict shows the server's current
// copy; anything else undoes the local change and reaches the caller. Every step but the call
// touches the owner, so each runs only while the owner's lifetime holds.

#include "app/core/api/api_error.h"
#include "app/core/api/wake.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace edits {

// The error record inside a failure, if it is one.
[[nodiscard]] std::optional<api::ApiRequestError> apiRequestErrorOf(const std::exception_ptr &error);
// The write went out and its reply could not be read or kept.
[[nodiscard]] bool isUnreadReply(const std::exception_ptr &error);

// While a hold is open, the edits' calls wait and go out on a later turn of the event loop, after
// the repaint their local changes asked for: a bulk action's changes are published and shown
// before its hundreds of requests are started. Calls go out in the order they came, and one that
// comes while others wait goes behind them, so no write overtakes one made before it.
class CallHold final {
public:
    CallHold();
    ~CallHold();
    CallHold(const CallHold &) = delete;
    CallHold &operator=(const CallHold &) = delete;
};

namespace detail {
// Whether a call made now has to wait its turn.
[[nodiscard]] bool callsHeld();
// Fired when the call's turn comes.
void queueCall(std::shared_ptr<api::detail::Wake> turn);
} // namespace detail

// One local edit and its write.
template<typename R>
struct OptimisticEdit {
    // The local change, shown before the call.
    std::function<void()> apply;
    // Between the change and the call (cancelling the task's reminders); handles its own errors.
    std::function<QCoro::Task<>()> prepare = {};
    // The server call; it must not touch the owner.
    std::function<QCoro::Task<R>()> call;
    // Shows the server's answer in place of the local change.
    std::function<QCoro::Task<>(R)> commit;
    // The offline queue took the write: the local change stands (kept for a restart, say).
    std::function<void()> keepOffline = {};
    // With it, a write whose reply could not be read (or kept) counts as done: the server has
    // it, so the local change stands, nothing is undone and nothing is sent again.
    std::function<void()> keepUnread = {};
    // Takes back the local change.
    std::function<void()> undo;
    // What the undone change needs once it is shown again (its reminders).
    std::function<QCoro::Task<>()> afterUndo = {};
    // With both, a conflict shows the server's current copy instead of undoing; without, a
    // conflict is a failure like any other.
    std::function<QCoro::Task<R>()> refetch = {};
    std::function<void(R)> showCurrent = {};
};

// The server's answer, once shown; none when the offline queue took the write or the owner went
// before the outcome could be shown. A conflict and every other failure are rethrown.
template<typename R>
QCoro::Task<std::optional<R>> runOptimisticEdit(toolkit::async::Lifetime::Guard owner,
                                                OptimisticEdit<R> edit)
{
    if (!owner)
        co_return std::nullopt;
    edit.apply();
    if (edit.prepare) {
        QCoro::Task<> preparing = edit.prepare();
        co_await std::move(preparing);
        if (!owner)
            co_return std::nullopt;
    }
    if (detail::callsHeld()) {
        // The call does not touch the owner: it goes out even if the owner went meanwhile,
        // as it would have without the wait.
        auto turn = std::make_shared<api::detail::Wake>();
        api::detail::WakeGuard turnGuard{turn};
        detail::queueCall(turn);
        co_await turn;
    }
    std::optional<R> answer;
    std::exception_ptr failure;
    try {
        QCoro::Task<R> calling = edit.call();
        answer.emplace(co_await std::move(calling));
    } catch (...) {
        failure = std::current_exception();
    }
    const bool queued = failure && api::isOfflineQueuedError(failure);
    const bool unread = failure && !queued && edit.keepUnread && isUnreadReply(failure);
    if (!owner) {
        if (failure && !queued && !unread)
            std::rethrow_exception(failure);
        co_return std::nullopt;
    }
    if (!failure) {
        // A commit that throws leaves the server's write standing: it is not undone.
        QCoro::Task<> committing = edit.commit(*answer);
        co_await std::move(committing);
        co_return answer;
    }
    if (queued) {
        if (edit.keepOffline)
            edit.keepOffline();
        co_return std::nullopt;
    }
    if (unread) {
        appLog(QStringLiteral("[runOptimisticEdit] Reply unreadable, the change stands: ")
               + toolkit::async::describeException(failure));
        edit.keepUnread();
        co_return std::nullopt;
    }
    const std::optional<api::ApiRequestError> record = apiRequestErrorOf(failure);
    if (edit.refetch && edit.showCurrent && record && record->statusCode() == 409) {
        std::optional<R> current;
        try {
            QCoro::Task<R> refetching = edit.refetch();
            current.emplace(co_await std::move(refetching));
        } catch (...) {
            appLog(QStringLiteral("[runOptimisticEdit] Conflict refetch failed: ")
                   + toolkit::async::describeException(std::current_exception()));
        }
        if (!owner)
            std::rethrow_exception(failure);
        if (current) {
            edit.showCurrent(std::move(*current));
            std::rethrow_exception(failure);
        }
    }
    edit.undo();
    if (edit.afterUndo) {
        QCoro::Task<> reshowing = edit.afterUndo();
        co_await std::move(reshowing);
    }
    std::rethrow_exception(failure);
}

} // namespace edits
