#pragma once
// Wires the shared client of a window to its signed-in session, so that every feature's
// repository sends the session's token and shares one refresh.

#include "app/core/api/api_client_units.h"

#include <functional>

namespace auth {

// The session's token source and the session's server. `more` adds what other layers own
// (the offline queue, say) in the client unit's build.
[[nodiscard]] api::ApiClientWiring sessionApiClientWiring(
    std::function<void(api::ApiClientDependencies &, const toolkit::state::Ref &)> more = {});

// Sets that wiring in the container's client unit, and the session's server (the authentication
// environment's base URL, else the configured one) in its session scope; set the environment
// first.
void useSessionApiClient(
    toolkit::state::Container &container,
    std::function<void(api::ApiClientDependencies &, const toolkit::state::Ref &)> more = {});

} // namespace auth
