#pragma once
// The units that hold the offline queue and the connectivity service. The start-up makes both
// services and puts them in before the root screen is built; reading either before that fails.

#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_queue_service.h"

#include "toolkit/state/units.h"

#include <memory>
#include <stdexcept>

namespace core::sync {

class ServiceNotReady final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template<typename S>
class ServiceNotifier final : public toolkit::state::Notifier<std::shared_ptr<S>> {
public:
    void set(std::shared_ptr<S> service) { this->setState(std::move(service)); }

protected:
    std::shared_ptr<S> build() override
    {
        throw ServiceNotReady("a service unit was read before the start-up set it");
    }
};

extern const toolkit::state::NotifierUnit<ServiceNotifier<OfflineQueueService>>
    offlineQueueServiceProvider;
extern const toolkit::state::NotifierUnit<ServiceNotifier<ConnectivityService>>
    connectivityServiceProvider;

} // namespace core::sync
