#pragma once
// Every server call about tags: the cached tag list (kind "tag", GET "/tags"), the cached
// associations of tags with items (kind "entity_tag_association", GET "/tags/associations"),
// creating a tag and replacing the tags of one item.

#include "app/core/repositories/cached_list_repository.h"
#include "app/models/enums/taggable_entity_type.h"
#include "app/models/tag.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

namespace tags {

using models::Tag;

class TagRepository final : public repositories::CachedListRepository<Tag> {
public:
    TagRepository(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                  std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("tag"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }

    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<Tag>> &tags()
    {
        return listSource();
    }

    // Made on first use, kept for the repository's life.
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<models::EntityTagAssociation>> &
    entityTagAssociations();

    // POST "/tags"; the reply is cached under the new tag's id.
    QCoro::Task<Tag> createTag(models::CreateTagRequest request) const;
    // PUT "/tags/<kind>/<entity id>" with {"tag_ids": [...]}: the list replaces the item's tags.
    QCoro::Task<> setEntityTags(models::TaggableEntityType kind, QString entityId,
                                QStringList tagIds) const;
    // Keeps a tag whose create waits in the offline queue in the cached list, so that a start
    // before the replay still shows it.
    QCoro::Task<> cacheTag(Tag tag) const;

private:
    std::shared_ptr<storage::CacheFirstResource<models::EntityTagAssociation>> m_associations;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<TagRepository>> tagRepositoryProvider;

} // namespace tags
