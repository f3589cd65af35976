#pragma once
// The start-up of a window's session: the services the sync layer stands on, the shared client
// with the session's token and the offline queue, the sync and realtime wiring, and the account
// hooks that reach the user repository and the queue. A window calls wireSession once, before
// anything of the session, the client or a list is read.

#include "app/core/sync/sync_service_units.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"

#include <memory>

namespace auth {

struct SessionServices {
    // Holds "sync_cursor" and the other preferences; must outlive the container.
    toolkit::prefs::PreferenceStore *prefs = nullptr;
    // Put into their units when given.
    std::shared_ptr<core::sync::OfflineQueueService> offlineQueue;
    std::shared_ptr<core::sync::ConnectivityService> connectivity;
    // Reminders, notifications and the update check, for the layers that have them; the
    // signed-in test and the preference store are filled in here.
    core::sync::SyncWiring sync;
};

// What the window keeps while it lives.
class SessionWiring final {
public:
    SessionWiring() = default;
    explicit SessionWiring(toolkit::state::Subscription listSources)
        : m_listSources(std::move(listSources))
    {
    }

private:
    // Plugs each new client into the list sources.
    toolkit::state::Subscription m_listSources;
};

[[nodiscard]] SessionWiring wireSession(toolkit::state::Container &container,
                                        SessionServices services);

// The main window's lifecycle handling with the session's parts filled in where the given
// hooks leave them unset: the signed-in tests, the day anchor, the rotation check and the
// current-user refresh with 3 attempts.
[[nodiscard]] std::unique_ptr<core::sync::AppLifecycle>
makeSessionLifecycle(toolkit::state::Container &container, core::sync::LifecycleHooks hooks = {});

} // namespace auth
