#pragma once
// Every write of one section; the replies are cached as kind "section", the kind of the
// section list. The list itself is storage::SectionRepository's source.

#include "app/core/api/http_client.h"
#include "app/core/storage/entity_cache.h"
#include "app/models/section.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>

namespace repositories {

class SectionRepository final {
public:
    SectionRepository(std::shared_ptr<api::HttpClient> client,
                      std::shared_ptr<storage::EntityCache> cache)
        : m_client(std::move(client)), m_cache(std::move(cache))
    {
    }
    QCoro::Task<models::Section> createSection(models::CreateSectionRequest request) const;
    // An archived reply leaves the cache instead of entering it.
    QCoro::Task<models::Section> updateSection(QString id,
                                               models::UpdateSectionRequest request) const;
    QCoro::Task<> deleteSection(QString id) const;
    // Then the cached entries of the named sections take position × 1000 as their sort order.
    QCoro::Task<> reorderSections(QString projectId, QStringList sectionIds) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<storage::EntityCache> m_cache;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<SectionRepository>>
    sectionRepositoryProvider;

} // namespace repositories
