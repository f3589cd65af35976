#pragma once
// The writes of tags: create, rename and recolour, delete (and its undo), merge, reorder and
// setting the tags of an item. Server failures reach the caller as thrown errors after the
// local change is taken back; a write the offline queue took counts as done.

#include "app/features/tags/state/tag_units.h"
#include "app/models/enums/taggable_entity_type.h"
#include "app/models/tag.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace tags {

class TagRepository;

class TagMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The server's tag, added to the tag list. The create carries a client-made id (the
    // request's own when it has one), so a create the offline queue took gives the tag as it
    // will be once replayed: it joins the list at once and the replay makes it exactly once.
    // None only when the unit went away before the answer.
    QCoro::Task<std::optional<models::Tag>> createTag(models::CreateTagRequest request);
    // The list replaces the item's tags: at once in the tag cache, then on the server. A refused
    // write gives the item its tags as they were (none when it had no entry).
    QCoro::Task<> assignTagsToEntity(models::TaggableEntityType kind, QString entityId,
                                     QStringList tagIds);
    // The server's tag; the locally changed one when the offline queue took the write. A tag
    // the list does not hold is sent as it is, and the list left alone.
    QCoro::Task<models::Tag> updateTag(QString tagId, models::UpdateTagRequest request);
    // Gives the keys of the items the tag was taken from (for an undo). A refusal puts the tag
    // back at the end of the list and of each of those items' lists; a 404 counts as done, the
    // server has no such tag any more.
    QCoro::Task<QStringList> deleteTag(QString tagId);
    // Undo of a delete: a new tag of the same name and colour, given to every item the delete
    // took the old one from, on the server; the lists are then fetched again.
    QCoro::Task<std::optional<models::Tag>> restoreDeletedTag(models::Tag deleted,
                                                              QStringList itemKeys);
    // Not optimistic and never queued: offline, or with the server out of reach, it fails
    // with kOfflineMergeMessage and changes nothing.
    QCoro::Task<models::MergeTagsResponse> mergeTags(QString targetId, QStringList sourceIds);
    // Every tag id in the new order; awaited: a refusal puts the old order back and reaches
    // the caller.
    QCoro::Task<> reorderTags(QStringList tagIds);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] TagsNotifier &list() const;
    [[nodiscard]] std::shared_ptr<TagRepository> repository() const;
    QCoro::Task<> commitCreate(models::Tag tag);
    void invalidateContents();
};

inline constexpr const char *kOfflineMergeMessage =
    "You're offline. Merge tags once you're back online.";

// The tags named by `ids` first, in that order, each with its position as sort order (an id
// that names no tag still takes its position); the others after them as they were.
[[nodiscard]] QList<models::Tag> applyTagOrder(const QList<models::Tag> &tags, const QStringList &ids);
// The tag as `request` leaves it; everything else it holds stays.
[[nodiscard]] models::Tag editedTag(models::Tag tag, const models::UpdateTagRequest &request);

// The tag a queued create stands for until the replay: the request's id, name and colour, last
// in the list's order.
[[nodiscard]] models::Tag localTagOf(const models::CreateTagRequest &request,
                                     const QList<models::Tag> &current,
                                     toolkit::time::Timestamp now);

extern const toolkit::state::NotifierUnit<TagMutations> tagMutationsProvider;

} // namespace tags
