/*
 * Subscribes to both queue streams on construction and forwards each report to the callbacks it
 * was given, either of which may be unset.
 */
#include "app/core/sync/replay_outcome_notices.h"

namespace core::sync {

ReplayOutcomeNotices::ReplayOutcomeNotices(OfflineQueueService &queue,
                                           ShowErrorToast showErrorToast, RequestSync requestSync)
    : m_showErrorToast(std::move(showErrorToast)), m_requestSync(std::move(requestSync))
{
    // The handlers capture this and use the two callbacks. The subscriptions are declared after
    // those callbacks, so they are destroyed first.
    m_outcomes = queue.listenOutcomes([this](const ReplayOutcome &outcome) {
        const ReplayNotice notice = replayOutcomeNotice(outcome);
        if (m_showErrorToast)
            m_showErrorToast(notice.text, kOutcomeNoticeDuration);
        // A conflict: fetch the server's copy so the screen shows what won.
        if (notice.requestsSync && m_requestSync)
            m_requestSync();
    });
    m_discards = queue.listenDiscards([this](const QueueDiscard &) {
        if (m_showErrorToast)
            m_showErrorToast(queueDiscardNoticeText(), kDiscardNoticeDuration);
    });
}

} // namespace core::sync
