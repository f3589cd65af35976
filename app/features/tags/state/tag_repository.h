#pragma once
// Every server call about tags: the cached tag list (kind "tag", GET "/tags"), the cached
// associations of tags with items (kind "entity_tag_association", GET "/tags/associations"),
// creating, changing, deleting, merging and reordering tags, replacing the tags of one item and
// reading what carries a tag. A cache write after a call the server answered is logged, never
// turned into the call's failure: the server's change stands either way.

#include "app/core/repositories/cached_list_repository.h"
#include "app/models/enums/taggable_entity_type.h"
#include "app/models/tag.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QSet>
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
    // PUT "/tags/<id>"; the reply is cached under the id.
    QCoro::Task<Tag> updateTag(QString id, models::UpdateTagRequest request) const;
    // DELETE "/tags/<id>", then the tag leaves the cached tags and associations.
    QCoro::Task<> deleteTag(QString id) const;
    // POST "/tags/<target>/merge". Never queued offline: a merge replayed later would move what
    // the user sees now only by then.
    QCoro::Task<models::MergeTagsResponse> mergeTags(QString targetId, QStringList sourceIds) const;
    // POST "/tags/reorder" with {"tag_ids": [...]}.
    QCoro::Task<> reorderTags(QStringList tagIds) const;
    // GET "/search/tag-contents/<id>".
    QCoro::Task<models::TagContents> getTagContents(QString id) const;
    // Drops the cached associations of the tags, when they are in memory (a file not read yet
    // is left alone); rewritten only when a row went.
    QCoro::Task<> pruneCachedAssociations(QSet<QString> tagIds) const;
    // Keeps a tag whose create waits in the offline queue in the cached list, so that a start
    // before the replay still shows it.
    QCoro::Task<> cacheTag(Tag tag) const;

private:
    std::shared_ptr<storage::CacheFirstResource<models::EntityTagAssociation>> m_associations;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<TagRepository>> tagRepositoryProvider;

} // namespace tags
