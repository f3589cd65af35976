#pragma once
// What the offline indicator shows, as a unit: whether the application counts as offline. It
// looks again at each status change and, while offline, every 30 s, because the end of a
// failure window publishes nothing. Each look carries its time, so words with an age in them
// are drawn again at every look.

#include "app/core/sync/connectivity_service.h"

#include "toolkit/state/units.h"
#include "toolkit/time/clock.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace core::sync {

struct OfflineIndicatorState final {
    bool offline = false;
    // The monotonic time of the look.
    std::int64_t checkedAtMicros = 0;

    friend bool operator==(const OfflineIndicatorState &, const OfflineIndicatorState &) = default;
};

// Watches the window's connectivity service; before the start-up has put one in, never offline.
class OfflineIndicatorNotifier final : public toolkit::state::Notifier<OfflineIndicatorState> {
public:
    static constexpr std::chrono::seconds kTick{30};

    [[nodiscard]] bool isTicking() const { return m_tick.isActive(); }

protected:
    OfflineIndicatorState build() override;

private:
    // Arms the tick while offline and stops it otherwise.
    OfflineIndicatorState look();
    void release();

    std::shared_ptr<ConnectivityService> m_service;
    toolkit::time::Timer m_tick;
    toolkit::async::StreamSubscription m_changes;
};

extern const toolkit::state::NotifierUnit<OfflineIndicatorNotifier> offlineIndicatorProvider;

} // namespace core::sync
