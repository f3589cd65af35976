/*
 * Decides by early returns whose order sets the precedence: a running load beats force, and force
 * beats the wait.
 */
#include "app/components/motion/state/stale_refresh.h"

namespace motion {

StaleRefreshDecision refreshIfStale(const StaleRefreshInputs &inputs)
{
    if (inputs.loading || inputs.refreshing)
        return {};
    if (inputs.force)
        return {true, std::nullopt};
    const auto staleAfter = std::chrono::duration_cast<std::chrono::microseconds>(kStaleAfter).count();
    if (inputs.lastRefreshMicros && inputs.nowMicros - *inputs.lastRefreshMicros < staleAfter)
        return {};
    // With an error the day is neither compared nor handed back to store.
    if (inputs.hasError)
        return {true, std::nullopt};
    if (inputs.storedDay && *inputs.storedDay == inputs.today)
        return {};
    return {true, inputs.today};
}

} // namespace motion
