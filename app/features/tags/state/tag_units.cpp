#include "app/features/tags/state/tag_units.h"

#include "app/features/tags/state/tag_repository.h"

namespace tags {

void TagsNotifier::upsertTag(const models::Tag &tag)
{
    QList<models::Tag> list = current();
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&tag](const models::Tag &held) { return held.id == tag.id; });
    if (same == list.end())
        list.append(tag);
    else
        *same = tag;
    setList(std::move(list));
}

QCoro::Task<QList<models::Tag>> TagsNotifier::build()
{
    return loadCacheFirst(ref().watch(tagRepositoryProvider)->tags());
}

const toolkit::state::AsyncNotifierUnit<TagsNotifier> tagsProvider{QStringLiteral("tagsProvider"),
                                                                  toolkit::state::Life::Kept};

} // namespace tags
