#pragma once
// The services a bench's bare container needs before it reads a repository unit: a connectivity
// that says online and never changes (the repositories ask it before they touch the client).

#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/state/container.h"

#include <memory>

namespace bench_services {

class AlwaysOnline final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{QStringLiteral("wifi")}; }
    void onChange(OnChange) override {}
};

inline void useAlwaysOnline(toolkit::state::Container &c)
{
    auto connectivity = std::make_shared<core::sync::ConnectivityService>(std::make_unique<AlwaysOnline>());
    connectivity->start();
    c.notifier(core::sync::connectivityServiceProvider).set(std::move(connectivity));
}

} // namespace bench_services
