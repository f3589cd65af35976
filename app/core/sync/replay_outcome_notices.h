#pragma once
// Turns what the offline queue reports into error toasts: one for each write that will not be
// delivered, one for a stored queue that had to be thrown away. Lives at the root of the screen
// tree; outcomes from before it existed are handed to it by the queue's buffers.

#include "app/core/sync/offline_queue_service.h"
#include "app/core/sync/replay_outcome_notice.h"

#include <chrono>
#include <functional>

namespace core::sync {

class ReplayOutcomeNotices final {
public:
    using ShowErrorToast = std::function<void(const QString &text, std::chrono::seconds duration)>;
    using RequestSync = std::function<void()>;

    // Subscribes at once; shows nothing after it is destroyed.
    ReplayOutcomeNotices(OfflineQueueService &queue, ShowErrorToast showErrorToast,
                         RequestSync requestSync);
    ReplayOutcomeNotices(const ReplayOutcomeNotices &) = delete;
    ReplayOutcomeNotices &operator=(const ReplayOutcomeNotices &) = delete;

    // Stop listening to one stream; true when it was still listened to.
    bool cancelOutcomes() { return cancel(m_outcomes); }
    bool cancelDiscards() { return cancel(m_discards); }

private:
    static bool cancel(toolkit::async::StreamSubscription &subscription)
    {
        const bool active = subscription.isActive();
        subscription.cancel();
        return active;
    }

    ShowErrorToast m_showErrorToast;
    RequestSync m_requestSync;
    toolkit::async::StreamSubscription m_outcomes;
    toolkit::async::StreamSubscription m_discards;
};

} // namespace core::sync
