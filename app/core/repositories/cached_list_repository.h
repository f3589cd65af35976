#pragma once
// What the repositories over one cached list share: the client, the entity cache, the
// connectivity service and the list source made on first use.

#include "app/core/api/http_client.h"
#include "app/core/repositories/client_call.h"
#include "app/core/storage/cache_first_resource.h"
#include "app/core/storage/list_sources.h"
#include "app/core/sync/connectivity_service.h"
#include "app/models/record.h"

#include <functional>
#include <memory>

namespace repositories {

// Unknown counts as online: only a known disconnection holds back reads.
[[nodiscard]] std::function<bool()> onlineTestOf(std::shared_ptr<core::sync::ConnectivityService> service);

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
                m_kind, m_cache, onlineTestOf(m_connectivity), call());
        return m_source;
    }
    [[nodiscard]] storage::ServerCall call() const { return clientCall(m_client); }

private:
    QString m_kind;
    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<storage::EntityCache> m_cache;
    std::shared_ptr<core::sync::ConnectivityService> m_connectivity;
    std::shared_ptr<storage::CacheFirstResource<T>> m_source;
};

} // namespace repositories
