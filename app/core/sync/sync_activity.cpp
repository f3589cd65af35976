/*
 * Mirrors the sync service's running flag into a unit's state. build() subscribes and returns the
 * current value, later changes arrive through setState(), and requestSync() starts a cycle without
 * waiting for it.
 */
#include "app/core/sync/sync_activity.h"

#include "app/core/sync/sync_service_units.h"

#include "toolkit/async/detached.h"

namespace core::sync {

const toolkit::state::NotifierUnit<SyncActivityNotifier> syncActivityProvider(
    QStringLiteral("syncActivityProvider"), toolkit::state::Life::Dropped);

namespace {

// The service stays alive until its cycle is over.
QCoro::Task<> requestHeld(std::shared_ptr<SyncService> service, bool calendar)
{
    QCoro::Task<> requesting = service->requestSync(calendar);
    co_await std::move(requesting);
}

} // namespace

bool SyncActivityNotifier::build()
{
    // Drops the previous service and its subscription first, since build() can run again when the
    // watched provider changes.
    release();
    ref().onDispose([this] { release(); });
    m_service = ref().watch(syncServiceProvider);
    m_changes = m_service->isSyncingChanges().listen([this](bool syncing) { setState(syncing); });
    return m_service->isSyncing();
}

void SyncActivityNotifier::requestSync(bool calendar)
{
    if (!lifetime() || !m_service)
        return;
    // The task gets its own shared pointer, so release() during a cycle does not end the service
    // under it.
    toolkit::async::runDetached(requestHeld(m_service, calendar), QStringLiteral("[SyncNow]"));
}

void SyncActivityNotifier::release()
{
    m_changes.cancel();
    m_service.reset();
}

} // namespace core::sync
