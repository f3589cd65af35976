#pragma once
// Every write of one area; the replies are cached as kind "area". The list of areas with their
// projects is storage::AreaRepository's source.

#include "app/core/api/http_client.h"
#include "app/core/storage/entity_cache.h"
#include "app/models/area.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>

namespace repositories {

class AreaRepository final {
public:
    AreaRepository(std::shared_ptr<api::HttpClient> client,
                   std::shared_ptr<storage::EntityCache> cache)
        : m_client(std::move(client)), m_cache(std::move(cache))
    {
    }
    QCoro::Task<models::Area> createArea(models::CreateAreaRequest request) const;
    QCoro::Task<models::Area> updateArea(QString id, models::UpdateAreaRequest request) const;
    QCoro::Task<> deleteArea(QString id) const;
    QCoro::Task<> reorderAreas(QStringList areaIds) const;
    // The user's journal area, made by the server on the first call; cached like any area.
    QCoro::Task<models::Area> ensureJournalArea() const;

private:
    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<storage::EntityCache> m_cache;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<AreaRepository>> areaRepositoryProvider;

} // namespace repositories
