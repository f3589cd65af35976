#pragma once
// Shows, as error toasts, what the offline queue reports: writes that will not be delivered and
// a stored queue that had to be thrown away. Placed at the root of the screen tree; it starts
// listening after the root's first frame, so what happened during start-up waits in the queue's
// buffers until then, and it stops when the root goes away.

#include "app/components/lifecycle/ui/departure.h"
#include "app/core/sync/replay_outcome_notices.h"

#include "toolkit/state/container.h"

#include <QObject>

#include <memory>

class QWidget;

namespace sync_ui {

class ReplayOutcomeToasts final : public QObject {
public:
    // After a version conflict it asks the sync activity unit for a sync, so the screen gets the
    // server's copy.
    ReplayOutcomeToasts(QWidget *root, toolkit::state::Container &container);
    ~ReplayOutcomeToasts() override;

    [[nodiscard]] bool isListening() const { return m_notices != nullptr; }

private:
    void listen();

    toolkit::state::Container &m_container;
    std::shared_ptr<core::sync::OfflineQueueService> m_queue;
    std::unique_ptr<core::sync::ReplayOutcomeNotices> m_notices;
    lifecycle::Departure m_departure{QStringLiteral("offline-change notices")}; // last
};

} // namespace sync_ui
