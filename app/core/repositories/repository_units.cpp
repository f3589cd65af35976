/*
 * Builds the repositories from the shared client, the entity cache and the connectivity service,
 * and connects that client to its token source, the offline queue and the storage layer's list
 * sources. The provider units watch what they are built from, so a rebuilt client leads to new
 * repositories and, through projectsProvider, to a newly loaded project list. The list sources are
 * not rebuilt that way: wireListSources plugs the client in once and again on each change, for as
 * long as its subscription is held.
 */
#include "app/core/repositories/repository_units.h"

#include "app/core/api/api_client.h"
#include "app/core/api/api_config.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/project_repository.h"
#include "app/core/repositories/task_repository.h"
#include "app/core/session/session_scope_units.h"
#include "app/core/sync/offline_queue_interceptor.h"
#include "app/core/sync/sync_service_units.h"

namespace repositories {

using toolkit::state::Life;
using toolkit::state::Ref;

void addOfflineQueue(api::ApiClientDependencies &dependencies, const Ref &ref)
{
    auto connectivity = ref.watch(core::sync::connectivityServiceProvider);
    auto queue = ref.watch(core::sync::offlineQueueServiceProvider);
    // Both links are built on the same queue object, so what the interceptor and the adapter put
    // there ends up in one place.
    dependencies.offlineQueueInterceptor =
        std::make_shared<core::sync::OfflineQueueInterceptor>(connectivity, queue);
    dependencies.offlineQueue = std::make_shared<core::sync::OfflineWriteQueueAdapter>(queue);
}

void useCoreApiClient(toolkit::state::Container &container)
{
    // The base URL is passed as a function.
    container.read(session::sessionScopeProvider)
        ->setServer(api::sessionServer([] { return api::ApiConfig::baseUrl(); }));
    api::ApiClientWiring wiring;
    wiring.dependencies = [](const Ref &ref) {
        api::ApiClientDependencies dependencies;
        // Watched, not read once, so that a token source put in later through use() reaches the
        // client as well.
        dependencies.tokens = ref.watch(accessTokenSourceProvider);
        addOfflineQueue(dependencies, ref);
        return dependencies;
    };
    container.notifier(api::apiClientWiringProvider).set(std::move(wiring));
}

std::function<bool()> onlineTestOf(std::shared_ptr<core::sync::ConnectivityService> service)
{
    // Without a service there is nothing to ask, and the test answers online.
    if (!service)
        return [] { return true; };
    // The closure shares ownership of the service and asks it at every call, so the answer follows
    // the connection instead of freezing at wiring time.
    return [service = std::move(service)] { return !service->isOffline(); };
}

toolkit::state::Subscription wireListSources(toolkit::state::Container &container)
{
    // Holds the container by reference, and the listener below keeps a copy of this lambda: the
    // container must outlive the returned subscription.
    auto wire = [&container](std::shared_ptr<api::HttpClient> client) {
        auto connectivity = container.read(core::sync::connectivityServiceProvider);
        container.notifier(storage::listWiringProvider)
            .wire(clientCall(std::move(client)), onlineTestOf(std::move(connectivity)));
    };
    wire(container.read(api::apiClientProvider));
    // Sign-in and sign-out rebuild the client; the sources must not keep the old one.
    return container.listen(api::apiClientProvider,
                            [wire](const std::shared_ptr<api::HttpClient> *previous,
                                   const std::shared_ptr<api::HttpClient> &next) {
                                // A notification that carries the same client again is skipped; a
                                // missing previous value counts as a change.
                                if (!previous || *previous != next)
                                    wire(next);
                            });
}


const toolkit::state::NotifierUnit<AccessTokenSourceNotifier> accessTokenSourceProvider{
    QStringLiteral("accessTokenSourceProvider"), Life::Kept};

// Whoever keeps the shared_ptr of an earlier repository keeps its earlier client too, so take the
// repository from the unit again rather than storing it.
const toolkit::state::ComputedUnit<std::shared_ptr<TaskRepository>> taskRepositoryProvider{
    QStringLiteral("taskRepositoryProvider"), Life::Dropped, [](Ref ref) {
        return std::make_shared<TaskRepository>(ref.watch(api::apiClientProvider),
                                                ref.watch(storage::entityCacheProvider),
                                                ref.watch(core::sync::connectivityServiceProvider));
    }};
const toolkit::state::ComputedUnit<std::shared_ptr<ProjectRepository>> projectRepositoryProvider{
    QStringLiteral("projectRepositoryProvider"), Life::Dropped, [](Ref ref) {
        return std::make_shared<ProjectRepository>(
            ref.watch(api::apiClientProvider), ref.watch(storage::entityCacheProvider),
            ref.watch(core::sync::connectivityServiceProvider));
    }};

const toolkit::state::ComputedUnit<std::shared_ptr<NoteRepository>> noteRepositoryProvider{
    QStringLiteral("noteRepositoryProvider"), Life::Dropped, [](Ref ref) {
        return std::make_shared<NoteRepository>(ref.watch(api::apiClientProvider),
                                                ref.watch(storage::entityCacheProvider),
                                                ref.watch(core::sync::connectivityServiceProvider));
    }};

QCoro::Task<QList<models::Project>> ProjectsNotifier::build()
{
    // Watching the repository makes this build run again when the repository is replaced, so the
    // list comes from the source of the current one.
    return storage::loadCacheFirst(*this, ref().watch(projectRepositoryProvider)->projects());
}

const toolkit::state::AsyncNotifierUnit<ProjectsNotifier> projectsProvider{
    QStringLiteral("projectsProvider"), Life::Kept};

} // namespace repositories
