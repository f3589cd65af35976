#pragma once
// What drives the offline indicator: it re-renders on each status change and, while offline,
// every 30 s, because the end of a failure window publishes nothing.

#include "app/core/sync/connectivity_service.h"

#include "toolkit/time/clock.h"

#include <chrono>
#include <functional>

namespace core::sync {

class OfflineIndicatorState final {
public:
    static constexpr std::chrono::seconds kTick{30};

    OfflineIndicatorState(ConnectivityService &service, std::function<void()> render);
    OfflineIndicatorState(const OfflineIndicatorState &) = delete;
    OfflineIndicatorState &operator=(const OfflineIndicatorState &) = delete;

    [[nodiscard]] bool isOffline() const { return m_service.isOffline(); }
    [[nodiscard]] bool isTicking() const { return m_ticking; }

private:
    void evaluate();
    void armTimer();

    ConnectivityService &m_service;
    std::function<void()> m_render;
    toolkit::time::Timer m_timer;
    bool m_ticking = false;
    toolkit::async::StreamSubscription m_subscription;
};

} // namespace core::sync
