#pragma once
// The units of the sync machinery. The start-up makes the offline queue and the connectivity
// service and puts them in before the root screen is built (reading either before that fails),
// and sets the wiring that says how to tell whether somebody is signed in. The root screen
// watches the two effect units: they start sync and the event stream while signed in and stop
// them otherwise.

#include "app/core/sync/app_lifecycle.h"
#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/core/sync/realtime_stream.h"
#include "app/core/sync/sync_service.h"

#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/units.h"

#include <memory>
#include <stdexcept>

namespace core::sync {

class ServiceNotReady final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading a service unit before the start-up set it says.
template<typename S>
inline constexpr const char *kServiceNotReady = "a service unit was read before the start-up set it";
template<>
inline constexpr const char *kServiceNotReady<OfflineQueueService> =
    "offlineQueueService must be overridden with a SharedPreferences instance";
template<>
inline constexpr const char *kServiceNotReady<toolkit::prefs::PreferenceStore> =
    "sharedPreferencesProvider must be overridden in main()";

template<typename S>
class ServiceNotifier final : public toolkit::state::Notifier<std::shared_ptr<S>> {
public:
    void set(std::shared_ptr<S> service) { this->setState(std::move(service)); }

protected:
    std::shared_ptr<S> build() override { throw ServiceNotReady(kServiceNotReady<S>); }
};

extern const toolkit::state::NotifierUnit<ServiceNotifier<OfflineQueueService>>
    offlineQueueServiceProvider;
extern const toolkit::state::NotifierUnit<ServiceNotifier<ConnectivityService>>
    connectivityServiceProvider;
// The window's preference store (the process-wide one, not owned).
extern const toolkit::state::NotifierUnit<ServiceNotifier<toolkit::prefs::PreferenceStore>>
    sharedPreferencesProvider;

// What the layers above the core give the sync and realtime services. Each part may be unset.
struct SyncWiring final {
    // Watches the session through the handle: authenticated, with a user and an access token.
    std::function<bool(const toolkit::state::Ref &)> watchSignedIn;
    // Who is signed in, as SyncService::settleCursorOwner takes it (none while the session is
    // being restored). Unset: told from watchSignedIn alone, so no restore is waited for.
    std::function<std::optional<QString>(const toolkit::state::Ref &)> watchCursorOwner;
    // Holds "sync_cursor"; must outlive the container.
    toolkit::prefs::PreferenceStore *prefs = nullptr;
    std::function<std::unique_ptr<ReminderPasses>(ContainerAccess)> createReminders;
    std::function<QCoro::Task<>(toolkit::state::Container *)> refreshTimezone;
    // The notification side of pushed reminders, and the update check.
    std::function<bool()> remindersSuppressed;
    std::function<QSet<QString>()> pendingReminderKeys;
    std::function<void(QString, std::optional<QString>, QString, QString)> showNotification;
    std::function<void()> checkForUpdates;
};

class SyncWiringNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<const SyncWiring>> {
public:
    // Before the services are first read: they are made again from the new wiring.
    void set(SyncWiring wiring) { setState(std::make_shared<const SyncWiring>(std::move(wiring))); }

protected:
    std::shared_ptr<const SyncWiring> build() override
    {
        return std::make_shared<const SyncWiring>();
    }
};

extern const toolkit::state::NotifierUnit<SyncWiringNotifier> syncWiringProvider;

// Signed in or not, and nothing else: a token refresh changes the session but not this, so
// what watches it is not rebuilt by one.
extern const toolkit::state::ComputedUnit<bool> signedInProvider;

// The owner of the stored sync cursor; changes only with the user, not with a token refresh.
extern const toolkit::state::ComputedUnit<std::optional<QString>> cursorOwnerProvider;

// The window's one instance of each service.
extern const toolkit::state::ComputedUnit<std::shared_ptr<SyncService>> syncServiceProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<RealtimeService>> realtimeServiceProvider;

// Start the service while signed in, stop it otherwise; every rebuild and the disposal stop it
// first. The sync cursor is removed only when the cursor owner changes (a sign-out or another
// user), never by a rebuild, the disposal or a session still being restored.
extern const toolkit::state::ComputedUnit<toolkit::state::Nothing> syncServiceEffectProvider;
extern const toolkit::state::ComputedUnit<toolkit::state::Nothing> realtimeServiceEffectProvider;

// The lifecycle handling over the container's services. The hooks the session and the root
// screen own are given; flushing the entity cache and the signed-in test come from the units,
// and flushing the click log from its registration, when the hooks leave them unset.
[[nodiscard]] std::unique_ptr<AppLifecycle> makeAppLifecycle(toolkit::state::Container &container,
                                                             LifecycleHooks hooks);

// What flushes the followed-link log of a window (the graph's module registers it at start-up;
// a second registration replaces the first).
void setInteractionLoggerFlush(std::function<void(toolkit::state::Container &)> flush);

} // namespace core::sync
