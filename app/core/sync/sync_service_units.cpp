#include "app/core/sync/sync_service_units.h"

namespace core::sync {

namespace ts = toolkit::state;

// Never retried: a retry would rebuild over the service the start-up put in.
const ts::NotifierUnit<ServiceNotifier<OfflineQueueService>> offlineQueueServiceProvider(
    QStringLiteral("offlineQueueServiceProvider"), ts::Life::Kept, {}, ts::neverRetry);
const ts::NotifierUnit<ServiceNotifier<ConnectivityService>> connectivityServiceProvider(
    QStringLiteral("connectivityServiceProvider"), ts::Life::Kept, {}, ts::neverRetry);

} // namespace core::sync
