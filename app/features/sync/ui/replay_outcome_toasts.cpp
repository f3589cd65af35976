/*
 * Connects the offline queue's reports to error toasts for as long as the root lives. The
 * constructor sets up the stop steps and defers listen() to the event loop; listen() then reads
 * the queue and builds the notices object with two callbacks, one to show a toast and one to
 * request a sync.
 */
#include "app/features/sync/ui/replay_outcome_toasts.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/sync/sync_activity.h"
#include "app/core/sync/sync_service_units.h"

#include "toolkit/log/log.h"

#include <QTimer>
#include <QWidget>

namespace sync_ui {

ReplayOutcomeToasts::ReplayOutcomeToasts(QWidget *root, toolkit::state::Container &container)
    : QObject(root), m_container(container)
{
    // m_notices stays null until listen() succeeds, so both stop steps test it first.
    m_departure.onStop(QStringLiteral("outcome stream"), [this] { return m_notices && m_notices->cancelOutcomes(); });
    m_departure.onStop(QStringLiteral("discard stream"), [this] { return m_notices && m_notices->cancelDiscards(); });
    // After the first frame: toasts raised before the root is drawn would have no host.
    QTimer::singleShot(0, this, [this] { listen(); });
}

ReplayOutcomeToasts::~ReplayOutcomeToasts() = default;

void ReplayOutcomeToasts::listen()
{
    try {
        m_queue = m_container.read(core::sync::offlineQueueServiceProvider);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Offline] No queue to report on: ") + QString::fromUtf8(error.what())
               + QStringLiteral(" (continuing)"));
        return;
    }
    if (!m_queue)
        return;
    auto show = [this](const QString &text, std::chrono::seconds duration) {
        feedback::showErrorToast(m_container, text, {}, duration);
    };
    auto sync = [this] { m_container.notifier(core::sync::syncActivityProvider).requestSync(false); };
    // The notices work on the queue by reference; m_queue, declared before m_notices, is released
    // after them.
    m_notices = std::make_unique<core::sync::ReplayOutcomeNotices>(*m_queue, std::move(show),
                                                                   std::move(sync));
}

} // namespace sync_ui
