#pragma once
// The words shown to the user for a queued write that will not be delivered, and for a stored
// queue that could not be read. The toast layer shows them; this only decides what they say.

#include "app/core/sync/offline_queue_service.h"

#include <QString>

#include <chrono>

namespace core::sync {

struct ReplayNotice {
    QString text;
    // A version conflict: the screen should fetch the server's copy (a sync request).
    bool requestsSync = false;
};

inline constexpr std::chrono::seconds kOutcomeNoticeDuration{6};
inline constexpr std::chrono::seconds kDiscardNoticeDuration{8};

[[nodiscard]] QString queueDiscardNoticeText();
[[nodiscard]] ReplayNotice replayOutcomeNotice(const ReplayOutcome &outcome);

} // namespace core::sync
