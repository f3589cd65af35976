#pragma once
// The writes of tags: creating one and setting the tags of an item. Server failures reach the
// caller as thrown errors; a write the offline queue took counts as done.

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

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] TagsNotifier &list() const;
    [[nodiscard]] std::shared_ptr<TagRepository> repository() const;
    QCoro::Task<> commitCreate(models::Tag tag);
};

// The tag a queued create stands for until the replay: the request's id, name and colour, last
// in the list's order.
[[nodiscard]] models::Tag localTagOf(const models::CreateTagRequest &request,
                                     const QList<models::Tag> &current,
                                     toolkit::time::Timestamp now);

extern const toolkit::state::NotifierUnit<TagMutations> tagMutationsProvider;

} // namespace tags
