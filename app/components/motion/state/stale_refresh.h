#pragma once
// Whether a unit refreshed on resume (today's "Looking Back" memory) is stale: at most one
// refresh in 10 minutes, and, while it holds no error, only once the day has changed.

#include "toolkit/time/local_date.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace motion {

inline constexpr std::chrono::minutes kStaleAfter{10};

struct StaleRefreshInputs {
    bool loading = false;
    bool refreshing = false;
    bool hasError = false;
    bool force = false;
    std::int64_t nowMicros = 0;
    std::optional<std::int64_t> lastRefreshMicros;
    toolkit::time::LocalDate today;
    std::optional<toolkit::time::LocalDate> storedDay;
};

struct StaleRefreshDecision {
    bool refresh = false;
    // The day to store as the one of the last refresh.
    std::optional<toolkit::time::LocalDate> storeDay;
    friend bool operator==(const StaleRefreshDecision &, const StaleRefreshDecision &) = default;
};

[[nodiscard]] StaleRefreshDecision refreshIfStale(const StaleRefreshInputs &inputs);

} // namespace motion
