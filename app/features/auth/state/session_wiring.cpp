/*
 * Fills the units of one container so that a session can run on them. wireSession puts the queue
 * and connectivity services in place first, then completes the account hooks, installs the
 * session's client and token source, hands the sync layer its wiring and finally connects the list
 * sources. addSessionHooks edits a copy of the auth environment and sets it back in one go.
 * makeSessionLifecycle does similar filling for the resume hooks. The callbacks hold a raw pointer
 * to the container and read units when they are called, so the container must outlive them.
 */
#include "app/features/auth/state/session_wiring.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/features/auth/state/auth_repository.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/auth_token_source.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/auth/state/user_data_reset.h"
#include "toolkit/async/detached.h"

namespace auth {

namespace ts = toolkit::state;
using ts::Container;

namespace {

QCoro::Task<models::User> fetchUserThrough(Container *container)
{
    // The shared pointer sits in the coroutine frame, so the repository stays alive until the
    // fetch ends even if its unit is replaced meanwhile.
    const std::shared_ptr<UserRepository> users = container->read(userRepositoryProvider);
    QCoro::Task<models::User> fetching = users->fetchCurrentUser();
    models::User user = co_await std::move(fetching);
    co_return user;
}

QCoro::Task<> clearQueueOf(Container *container)
{
    // The clearing itself is synchronous; the coroutine form only gives it the Task type that the
    // hook needs.
    container->read(core::sync::offlineQueueServiceProvider)->clear();
    co_return;
}

QCoro::Task<> refreshDeviceTimezone(Container *container)
{
    // A null container is allowed and falls back to the process-wide service.
    QCoro::Task<> refreshing = container
                                   ? container->notifier(services::deviceTimezoneProvider).refresh()
                                   : services::TimezoneService::instance().refresh();
    co_await std::move(refreshing);
}

// The window's entity cache as the session sees it: its folder follows the signed-in user and a
// sign-out wipes it. Read from the unit at each call, so a replaced cache is the one used.
class EntityCacheSessionScope final : public SessionCacheScope {
public:
    explicit EntityCacheSessionScope(Container *container) : m_container(container) {}

    [[nodiscard]] bool hasUserScope() const override
    {
        // False has two meanings here: there is no cache, or the cache has no user folder chosen
        // yet.
        const auto found = cache();
        return found && found->userScope().has_value();
    }
    void setScope(const QString &userId) override
    {
        if (const auto found = cache())
            found->setScope(userId);
    }
    void clearScope() override
    {
        if (const auto found = cache())
            found->clearScope();
    }
    QCoro::Task<> warmUp() override
    {
        // Held across the await, so a cache replaced during the warm-up is not destroyed under the
        // running task.
        const std::shared_ptr<storage::EntityCache> found = cache();
        if (!found)
            co_return;
        QCoro::Task<> warming = found->warmUp();
        co_await std::move(warming);
    }
    QCoro::Task<> wipeAll() override
    {
        const std::shared_ptr<storage::EntityCache> found = cache();
        if (!found)
            co_return;
        QCoro::Task<> wiping = found->wipeAll();
        co_await std::move(wiping);
    }

private:
    [[nodiscard]] std::shared_ptr<storage::EntityCache> cache() const
    {
        // May yield null; each method above then does nothing.
        return m_container->read(storage::entityCacheProvider);
    }

    // Not owned.
    Container *m_container;
};

// The account hooks that only the start-up can reach; hooks set before are kept.
void addSessionHooks(Container &container, toolkit::prefs::PreferenceStore *prefs)
{
    // A copy: the unit sees none of the edits below until the set at the end, and hooks refers
    // into this copy, so it must not be used after the move.
    AuthEnvironment environment = *container.read(authEnvironmentProvider);
    AuthHooks &hooks = environment.hooks;
    Container *c = &container;
    // Every sign-in and sign-out resets the user-data units and hands the queue over.
    if (prefs && hooks.resetUserDataUnits.empty()) {
        // installUserDataReset assigns clearOfflineQueue outright, so a hook that was there before
        // is saved here and put back afterwards.
        auto clearBefore = hooks.clearOfflineQueue;
        installUserDataReset(hooks, container, *prefs);
        if (clearBefore)
            hooks.clearOfflineQueue = std::move(clearBefore);
    }
    if (!hooks.cache)
        hooks.cache = std::make_shared<EntityCacheSessionScope>(c);
    if (!hooks.fetchCurrentUser)
        hooks.fetchCurrentUser = [c] { return fetchUserThrough(c); };
    // Sign-out wipes the queue, so the next user's token never carries this user's writes.
    if (!hooks.clearOfflineQueue)
        hooks.clearOfflineQueue = [c] { return clearQueueOf(c); };
    if (!hooks.removePreference && prefs)
        hooks.removePreference = [prefs](const QString &key) { prefs->remove(key); };
    container.notifier(authEnvironmentProvider).set(std::move(environment));
}

} // namespace

SessionWiring wireSession(Container &container, SessionServices services)
{
    // A service left null does not overwrite what its unit already holds.
    if (services.offlineQueue)
        container.notifier(core::sync::offlineQueueServiceProvider).set(services.offlineQueue);
    if (services.connectivity)
        container.notifier(core::sync::connectivityServiceProvider).set(services.connectivity);

    addSessionHooks(container, services.prefs);
    useSessionApiClient(container, repositories::addOfflineQueue);
    // What fetches outside the client (the pictures of notes and attachments) sign with.
    container.notifier(repositories::accessTokenSourceProvider).use(std::make_shared<AuthTokenSource>(container));

    // Only the sync member is moved out; prefs and the two service pointers tested further down
    // stay usable.
    core::sync::SyncWiring sync = std::move(services.sync);
    sync.prefs = services.prefs;
    // Set regardless of what the caller passed, unlike refreshTimezone below, which is filled only
    // when empty.
    sync.watchSignedIn = [](const ts::Ref &ref) { return isSignedIn(ref.watch(authStateProvider)); };
    // Unknown until the restore at boot has ended, so that boot keeps the restored user's cursor.
    sync.watchCursorOwner = [](const ts::Ref &ref) -> std::optional<QString> {
        const AuthState state = ref.watch(authStateProvider);
        if (state.status == AuthStatus::unknown)
            return std::nullopt;
        // Three answers are told apart: no value while the status is unknown, an empty string when
        // signed out, and the id, say "u7", when signed in.
        return isSignedIn(state) ? state.user->id : QString();
    };
    if (!sync.refreshTimezone)
        sync.refreshTimezone = refreshDeviceTimezone;
    container.notifier(core::sync::syncWiringProvider).set(std::move(sync));

    // List sources need both services; with one missing the caller gets an empty wiring, while all
    // the steps above have still taken effect.
    if (!services.offlineQueue || !services.connectivity)
        return SessionWiring();
    return SessionWiring(repositories::wireListSources(container));
}

std::unique_ptr<core::sync::AppLifecycle> makeSessionLifecycle(Container &container,
                                                               core::sync::LifecycleHooks hooks)
{
    // Captured by pointer in each default below; hooks the caller has set are left alone.
    Container *c = &container;
    if (!hooks.isAuthenticated)
        hooks.isAuthenticated = [c] {
            // Read at the moment of the call, so the answer follows later sign-ins and sign-outs.
            return c->read(authStateProvider).status == AuthStatus::authenticated;
        };
    if (!hooks.invalidateTodayAnchor)
        hooks.invalidateTodayAnchor = [c] { c->invalidate(services::todayAnchorProvider); };
    if (!hooks.refreshSessionIfNeeded)
        hooks.refreshSessionIfNeeded = [c] {
            // Detached, so the resume handling goes on without waiting for the rotation check.
            toolkit::async::runDetached(c->notifier(authStateProvider).refreshSessionIfNeeded(),
                                        QStringLiteral("[AuthState] rotation check on resume"));
        };
    if (!hooks.refreshCurrentUser)
        hooks.refreshCurrentUser = [c] {
            toolkit::async::runDetached(c->notifier(authStateProvider).refreshCurrentUser(3),
                                        QStringLiteral("[AuthState] current-user refresh"));
        };
    return core::sync::makeAppLifecycle(container, std::move(hooks));
}

} // namespace auth
