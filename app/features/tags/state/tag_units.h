#pragma once
// All of the user's tags in the server's order, loaded cache first (kind "tag"), and what
// carries one tag.

#include "app/core/storage/list_units.h"
#include "app/models/tag.h"
#include "toolkit/state/state.h"

namespace tags {

// Not final: a stand-in (the component gallery's fixed list) may take its place.
class TagsNotifier : public edits::ListNotifier<models::Tag> {
public:
    void addTag(const models::Tag &tag);
    void removeTag(const QString &tagId);
    // In place of the tag with the same id; the list is unchanged when none has it.
    void replaceTag(const models::Tag &tag);
    // Replaces the tag with the same id, or appends it when there is none.
    void upsertTag(const models::Tag &tag);
    void setTags(QList<models::Tag> tags);
    // Fetches and stores the list; a fetch begun before a local change is dropped, so that
    // the change is not undone by the list as it was. False when offline or after a logged
    // failure.
    QCoro::Task<bool> refreshSilently();

protected:
    QCoro::Task<QList<models::Tag>> build() override;
};

extern const toolkit::state::AsyncNotifierUnit<TagsNotifier> tagsProvider;

// Rebuilt after every change that can alter what carries a tag; every member of
// tagContentsProvider watches it, so invalidating it reloads them all.
extern const toolkit::state::ComputedUnit<qint64> tagContentsRevisionProvider;
// GET "/search/tag-contents/<id>" of one tag, released when nothing watches it.
extern const toolkit::state::AsyncFamily<models::TagContents, QString> tagContentsProvider;

} // namespace tags
