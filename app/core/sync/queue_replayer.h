#pragma once
// Sends the offline queue again at the start of a sync cycle: oldest first, one at a time, each
// under its own id as the Idempotency-Key, so a write the server already applied is not applied
// twice. Each failure either stops the run (the rest waits for the next cycle), retries later,
// drops the write with an outcome, or adopts the server's version once on a conflict.

#include "app/core/api/http_client.h"
#include "app/core/sync/offline_queue_service.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>
#include <QHash>

#include <chrono>
#include <memory>
#include <optional>

namespace core::sync {

enum class ReplayStep {
    next, // go on with the operation now at the head of the queue
    stop, // end this run; the remaining operations wait for the next cycle
};

// PUT or PATCH whose data holds a numeric "expected_version".
[[nodiscard]] bool isGuarded(const QueuedOperation &operation);

// "0:00:30.000000".
[[nodiscard]] QString formatReplayDuration(std::chrono::microseconds duration);

class QueueReplayer final {
public:
    QueueReplayer();

    // The client and the queue are touched only while `owner` (the lifetime of whoever holds
    // them) is alive; once it ends, the run stops at its next step. Throws only what a conflict
    // refetch raised that is not an HTTP failure.
    using Owner = toolkit::async::Lifetime::Guard;
    QCoro::Task<> replayAll(api::HttpClient &client, OfflineQueueService &queue, Owner owner);
    QCoro::Task<ReplayStep> replayOne(api::HttpClient &client, OfflineQueueService &queue,
                                      QueuedOperation operation, Owner owner);

    // Set by a 429 with a retry-after; survives sign-out (it belongs to the server, not the user).
    [[nodiscard]] std::optional<toolkit::time::Timestamp> holdUntil() const
    {
        return m_state->holdUntil;
    }

private:
    struct State {
        std::optional<toolkit::time::Timestamp> holdUntil;
        // Entity path -> version the server returned for this run's last guarded write to it.
        QHash<QString, std::int64_t> written;
    };

    // The coroutines hold the state, so a replayer dropped mid-run leaves them nothing dangling.
    static QCoro::Task<ReplayStep> replayOneWith(std::shared_ptr<State> state,
                                                 api::HttpClient &client,
                                                 OfflineQueueService &queue,
                                                 QueuedOperation operation, Owner owner);
    static QCoro::Task<ReplayStep> handleFailure(std::shared_ptr<State> state,
                                                 api::HttpClient &client,
                                                 OfflineQueueService &queue,
                                                 QueuedOperation operation, api::HttpError error,
                                                 Owner owner);
    static ReplayStep handleRateLimit(State &state, const QueuedOperation &operation,
                                      const api::HttpError &error);
    static QCoro::Task<ReplayStep> handleConflict(std::shared_ptr<State> state,
                                                  api::HttpClient &client,
                                                  OfflineQueueService &queue,
                                                  QueuedOperation operation, Owner owner);
    [[nodiscard]] static std::optional<std::int64_t> guardOf(const State &state,
                                                             const QueuedOperation &operation);

    std::shared_ptr<State> m_state;
};

} // namespace core::sync
