/*
 * Turns the connectivity service's status into the indicator's state. build() subscribes to the
 * service, then status changes and ticks both go through look(), which reads the status afresh and
 * starts or stops the tick to match.
 */
#include "app/core/sync/offline_indicator_state.h"

#include "app/core/sync/sync_service_units.h"

namespace core::sync {

const toolkit::state::NotifierUnit<OfflineIndicatorNotifier> offlineIndicatorProvider(
    QStringLiteral("offlineIndicatorProvider"), toolkit::state::Life::Dropped);

OfflineIndicatorState OfflineIndicatorNotifier::build()
{
    // A rebuild starts from nothing, so no earlier subscription or tick survives it.
    release();
    ref().onDispose([this] { release(); });
    try {
        m_service = ref().watch(connectivityServiceProvider);
    } catch (const ServiceNotReady &) {
        // Watched all the same: the start-up putting the service in builds this again.
        return {};
    }
    if (m_service)
        m_changes = m_service->changes().listen([this](ConnectivityStatus) { setState(look()); });
    return look();
}

OfflineIndicatorState OfflineIndicatorNotifier::look()
{
    const bool offline = m_service && m_service->isOffline();
    // A tick already running is left alone, so repeated offline statuses do not postpone it.
    if (!offline)
        m_tick.cancel();
    else if (!m_tick.isActive())
        m_tick.start(kTick, [this] { setState(look()); });
    return {offline, toolkit::time::monotonicMicros()};
}

void OfflineIndicatorNotifier::release()
{
    m_changes.cancel();
    m_tick.cancel();
    m_service.reset();
}

} // namespace core::sync
