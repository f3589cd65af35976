/*
 * Builds the sync and realtime services as container units and ties their running to the signed-in
 * state. The service units only construct; the effect units start and stop the result, and run
 * again when the sign-in state, the service, the API client or, for sync, the cursor owner
 * changes. What the host supplies comes in through syncWiringProvider and the service notifiers.
 * Callbacks read the container when they are called, so those lookups do not make a service
 * rebuild. makeAppLifecycle() hands the same two services to the lifecycle object.
 */
#include "app/core/sync/sync_service_units.h"

#include "app/core/api/api_client_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/queue_replayer.h"
#include "toolkit/async/detached.h"

namespace core::sync {

namespace ts = toolkit::state;
using ts::Container;
using ts::Nothing;
using ts::Ref;

// Never retried: a retry would rebuild over the service the start-up put in.
const ts::NotifierUnit<ServiceNotifier<OfflineQueueService>> offlineQueueServiceProvider(
    QStringLiteral("offlineQueueServiceProvider"), ts::Life::Kept, {}, ts::neverRetry);
const ts::NotifierUnit<ServiceNotifier<ConnectivityService>> connectivityServiceProvider(
    QStringLiteral("connectivityServiceProvider"), ts::Life::Kept, {}, ts::neverRetry);
const ts::NotifierUnit<ServiceNotifier<toolkit::prefs::PreferenceStore>> sharedPreferencesProvider(
    QStringLiteral("sharedPreferencesProvider"), ts::Life::Kept, {}, ts::neverRetry);

const ts::NotifierUnit<SyncWiringNotifier> syncWiringProvider(QStringLiteral("syncWiringProvider"),
                                                              ts::Life::Kept);

namespace {

// Null when the start-up has not put one in: the services then never count as offline.
std::shared_ptr<ConnectivityService> connectivityOf(Container &container)
{
    try {
        // Read and not watched: a connectivity service put in later does not rebuild a service
        // that was made without one.
        return container.read(connectivityServiceProvider);
    } catch (const ServiceNotReady &) {
        return nullptr;
    }
}

// The service, owning what its environment points at for as long as it lives.
template<typename S, typename E>
std::shared_ptr<S> makeService(E environment, std::shared_ptr<ConnectivityService> connectivity)
{
    // The environment holds only a bare pointer. The deleter's copy of the shared pointer keeps
    // the connectivity service alive until the service's destructor, which still uses its
    // subscription, has finished.
    environment.connectivity = connectivity.get();
    return std::shared_ptr<S>(new S(std::move(environment)),
                              [connectivity](S *service) { delete service; });
}

// The cache stays alive until its writes are out.
QCoro::Task<> flushHeld(std::shared_ptr<storage::EntityCache> cache)
{
    QCoro::Task<> flushing = cache->flush();
    co_await std::move(flushing);
}

} // namespace

const ts::ComputedUnit<bool> signedInProvider(
    QStringLiteral("signedInProvider"), ts::Life::Kept, [](Ref ref) {
        const std::shared_ptr<const SyncWiring> wiring = ref.watch(syncWiringProvider);
        // Wiring without this callback counts as signed out, so the effect units do not start
        // anything.
        return wiring->watchSignedIn && wiring->watchSignedIn(ref);
    });

const ts::ComputedUnit<std::optional<QString>> cursorOwnerProvider(
    QStringLiteral("cursorOwnerProvider"), ts::Life::Kept, [](Ref ref) -> std::optional<QString> {
        const std::shared_ptr<const SyncWiring> wiring = ref.watch(syncWiringProvider);
        if (wiring->watchCursorOwner)
            return wiring->watchCursorOwner(ref);
        // Without a callback users cannot be told apart, but a sign-out still shows: "signed in"
        // followed by the empty string is a change between two known owners, so
        // settleCursorOwner() removes the cursor.
        return ref.watch(signedInProvider) ? QStringLiteral("signed in") : QString();
    });

const ts::ComputedUnit<std::shared_ptr<SyncService>> syncServiceProvider(
    QStringLiteral("syncServiceProvider"), ts::Life::Kept, [](Ref ref) {
        const std::shared_ptr<const SyncWiring> wiring = ref.watch(syncWiringProvider);
        Container *container = &ref.container();
        SyncEnvironment env;
        // Asked at call time through the container, so signing in or out does not rebuild the
        // service; only the effect unit reacts to it.
        env.isSignedIn = [container] { return container->read(signedInProvider); };
        env.prefs = wiring->prefs;
        // If this read throws, SyncService::start() catches it and runs without a queue.
        env.offlineQueueService = [container] {
            return container->read(offlineQueueServiceProvider).get();
        };
        // One replayer for the service's life: its 429 hold outlasts a sign-out.
        env.replayQueue = [replayer = std::make_shared<QueueReplayer>()](
                              api::HttpClient &client, OfflineQueueService &queue,
                              QueueReplayer::Owner owner) {
            return replayer->replayAll(client, queue, std::move(owner));
        };
        env.createReminders = wiring->createReminders;
        env.refreshTimezone = wiring->refreshTimezone;
        return makeService<SyncService>(std::move(env), connectivityOf(*container));
    });

const ts::ComputedUnit<std::shared_ptr<RealtimeService>> realtimeServiceProvider(
    QStringLiteral("realtimeServiceProvider"), ts::Life::Kept, [](Ref ref) {
        const std::shared_ptr<const SyncWiring> wiring = ref.watch(syncWiringProvider);
        Container *container = &ref.container();
        RealtimeEnvironment env;
        env.isSignedIn = [container] { return container->read(signedInProvider); };
        env.onInvalidation = [container](QSet<QString> keys) {
            // Looked up for each invalidation, so the keys reach the current sync service and the
            // realtime unit does not depend on the sync unit.
            const std::shared_ptr<SyncService> sync = container->read(syncServiceProvider);
            toolkit::async::runDetached(sync->onInvalidation(std::move(keys)),
                                        QStringLiteral("[Realtime] invalidation"));
        };
        env.onReconnected = [](Container &c) { invalidateLinkUnits(c); };
        env.remindersSuppressed = wiring->remindersSuppressed;
        env.pendingReminderKeys = wiring->pendingReminderKeys;
        env.showNotification = wiring->showNotification;
        env.checkForUpdates = wiring->checkForUpdates;
        return makeService<RealtimeService>(std::move(env), connectivityOf(*container));
    });

namespace {

// The build of an effect unit: start the service while signed in, stop it otherwise. Every
// rebuild and the disposal stop it first.
// `beforeStart` runs once the service is stopped, before it starts again.
template<typename S, typename BeforeStart>
Nothing runWhileSignedIn(const Ref &ref, const ts::ComputedUnit<std::shared_ptr<S>> &serviceUnit,
                         void (S::*stopping)(), BeforeStart beforeStart)
{
    // Watching the sign-in state and the service makes a change in either dispose this build,
    // which stops the service, before the next build runs. The client is watched only when signed
    // in.
    const bool signedIn = ref.watch(signedInProvider);
    const std::shared_ptr<S> service = ref.watch(serviceUnit);
    if (!signedIn) {
        ((*service).*stopping)();
        ref.onDispose([service, stopping] { ((*service).*stopping)(); });
        // Needed although nothing starts: this is how the sync service learns of the signed-out
        // owner and drops the previous user's cursor.
        beforeStart(*service);
        return Nothing{};
    }
    // Held until the stop, so the started service never points at a dropped client.
    std::shared_ptr<api::HttpClient> client = ref.watch(api::apiClientProvider);
    ref.onDispose([service, client, stopping] { ((*service).*stopping)(); });
    // Has to sit between the stop and the start: a running cycle could otherwise write the old
    // cursor back, or a new one begin from it.
    beforeStart(*service);
    // The previous build's disposal has already halted the sync service, so applySignedIn() skips
    // its own stop() and the stored cursor survives the rebuild.
    service->applySignedIn(true, client.get(), &ref.container());
    return Nothing{};
}

} // namespace

const ts::ComputedUnit<Nothing> syncServiceEffectProvider(
    QStringLiteral("syncServiceEffectProvider"), ts::Life::Dropped,
    [](Ref ref) {
        // Watched so that a switch from "u1" to "u2" without a sign-out between still rebuilds:
        // halt, cursor removed, start from "0".
        const std::optional<QString> owner = ref.watch(cursorOwnerProvider);
        // halt() is passed because stop() would remove the cursor at every rebuild. Capturing
        // `owner` by reference is fine, as the callback runs before runWhileSignedIn() returns.
        return runWhileSignedIn(ref, syncServiceProvider, &SyncService::halt,
                                [&owner](SyncService &s) { s.settleCursorOwner(owner); });
    });

const ts::ComputedUnit<Nothing> realtimeServiceEffectProvider(
    QStringLiteral("realtimeServiceEffectProvider"), ts::Life::Dropped,
    [](Ref ref) {
        return runWhileSignedIn(ref, realtimeServiceProvider, &RealtimeService::stop,
                                [](RealtimeService &) {});
    });

namespace {

std::function<void(Container &)> &interactionLoggerFlush()
{
    static std::function<void(Container &)> flush;
    return flush;
}

} // namespace

// Call it before makeAppLifecycle(), which copies the function set at that moment; a later change
// does not reach a lifecycle already made.
void setInteractionLoggerFlush(std::function<void(Container &)> flush)
{
    interactionLoggerFlush() = std::move(flush);
}

// Fills in only the hooks the caller left empty. The hooks added here keep a pointer to the
// container, so the container must outlive the returned object.
std::unique_ptr<AppLifecycle> makeAppLifecycle(Container &container, LifecycleHooks hooks)
{
    Container *c = &container;
    if (!hooks.flushInteractionLogger && interactionLoggerFlush())
        hooks.flushInteractionLogger = [c, flush = interactionLoggerFlush()] { flush(*c); };
    if (!hooks.flushEntityCache)
        hooks.flushEntityCache = [c] {
            // The cache is looked up at each flush, and a null one means there is nothing to
            // write.
            if (const std::shared_ptr<storage::EntityCache> cache = c->read(storage::entityCacheProvider))
                toolkit::async::runDetached(flushHeld(cache), QStringLiteral("[EntityCache] flush"));
        };
    if (!hooks.isSignedIn)
        hooks.isSignedIn = [c] { return c->read(signedInProvider); };
    // Reading the two units builds the services if they do not exist yet. The lifecycle receives
    // bare pointers and does not keep the services alive.
    return std::make_unique<AppLifecycle>(std::move(hooks), container.read(syncServiceProvider).get(),
                                          container.read(realtimeServiceProvider).get());
}

} // namespace core::sync
