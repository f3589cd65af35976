#pragma once
// All of the user's tags in the server's order, loaded cache first (kind "tag").

#include "app/core/storage/list_units.h"
#include "app/models/tag.h"
#include "toolkit/state/state.h"

namespace tags {

// Not final: a stand-in (the component gallery's fixed list) may take its place.
class TagsNotifier : public storage::ListNotifier<models::Tag> {
public:
    // Replaces the tag with the same id, or appends it when there is none.
    void upsertTag(const models::Tag &tag);

protected:
    QCoro::Task<QList<models::Tag>> build() override;
};

extern const toolkit::state::AsyncNotifierUnit<TagsNotifier> tagsProvider;

} // namespace tags
