#pragma once
// The repository units that stand on the shared HTTP client: the task and project
// repositories, and the wiring of the storage layer's list sources to the
// client and the connectivity service.

#include "app/core/api/access_token_source.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/http_client.h"
#include "app/core/storage/cache_first_resource.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/connectivity_service.h"
#include "app/models/project.h"
#include "app/models/task.h"
#include "toolkit/state/state.h"

#include <memory>

namespace repositories {

// The signed-in session's tokens for the client's bearer-token link; none sends requests
// without a token. The authentication layer puts its source in.
class AccessTokenSourceNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<api::AccessTokenSource>> {
public:
    void use(std::shared_ptr<api::AccessTokenSource> source) { setState(std::move(source)); }

protected:
    std::shared_ptr<api::AccessTokenSource> build() override { return nullptr; }
};

// The offline queue's two links of the shared client (the chain's queue link and the breaker's
// queue), for the client unit's wiring: auth's session wiring takes it as its `more`.
void addOfflineQueue(api::ApiClientDependencies &dependencies, const toolkit::state::Ref &ref);

// Wires the shared client unit (api::apiClientProvider) with the token source of
// accessTokenSourceProvider and the offline queue; for windows without a session wiring.
void useCoreApiClient(toolkit::state::Container &container);

// Unknown counts as online: only a known disconnection holds back reads.
[[nodiscard]] std::function<bool()> onlineTestOf(std::shared_ptr<core::sync::ConnectivityService> service);

// Plugs the shared client and the connectivity service into the storage list sources (sections,
// areas with projects, organizations, people, filters), and plugs in each new client while the
// subscription is held. Start-up calls it once both services are in.
[[nodiscard]] toolkit::state::Subscription wireListSources(toolkit::state::Container &container);

// Holds the client, the entity cache and the connectivity service; the cached list source is
// made on first use and kept for the repository's life.
template<typename T>
class CachedListRepository {
public:
    CachedListRepository(QString kind, std::shared_ptr<api::HttpClient> client,
                         std::shared_ptr<storage::EntityCache> cache,
                         std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : m_kind(std::move(kind)), m_client(std::move(client)), m_cache(std::move(cache)),
          m_connectivity(std::move(connectivity))
    {
    }
    virtual ~CachedListRepository() = default;

    [[nodiscard]] const std::shared_ptr<api::HttpClient> &client() const { return m_client; }
    [[nodiscard]] const std::shared_ptr<storage::EntityCache> &cache() const { return m_cache; }
    [[nodiscard]] const std::shared_ptr<core::sync::ConnectivityService> &connectivity() const
    {
        return m_connectivity;
    }

protected:
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<T>> &listSource()
    {
        if (!m_source)
            m_source = storage::makeListSource<T>(
                m_kind, m_cache, onlineTestOf(m_connectivity), call(),
                [](const storage::Json &row) { return models::fromJson<T>(row); });
        return m_source;
    }
    [[nodiscard]] storage::ServerCall call() const;

private:
    QString m_kind;
    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<storage::EntityCache> m_cache;
    std::shared_ptr<core::sync::ConnectivityService> m_connectivity;
    std::shared_ptr<storage::CacheFirstResource<T>> m_source;
};

class TaskRepository final : public CachedListRepository<models::Task> {
public:
    TaskRepository(std::shared_ptr<api::HttpClient> client,
                   std::shared_ptr<storage::EntityCache> cache,
                   std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("task"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }
    // GET "/tasks" with status active, cached as kind "task".
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<models::Task>> &activeTasks()
    {
        return listSource();
    }
};

class ProjectRepository final : public CachedListRepository<models::Project> {
public:
    ProjectRepository(std::shared_ptr<api::HttpClient> client,
                      std::shared_ptr<storage::EntityCache> cache,
                      std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("project"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }
    // GET "/projects" with the archived ones, cached as kind "project".
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<models::Project>> &projects()
    {
        return listSource();
    }
};

extern const toolkit::state::NotifierUnit<AccessTokenSourceNotifier> accessTokenSourceProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<TaskRepository>> taskRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<ProjectRepository>>
    projectRepositoryProvider;

} // namespace repositories
