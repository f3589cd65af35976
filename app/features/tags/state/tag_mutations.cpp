#include "app/features/tags/state/tag_mutations.h"

#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_repository.h"
#include "app/features/tasks/state/optimistic_update.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QUuid>

#include <algorithm>

namespace tags {

using models::Tag;

models::Tag localTagOf(const models::CreateTagRequest &request, const QList<Tag> &current,
                       toolkit::time::Timestamp now)
{
    Tag tag;
    tag.id = request.id.value_or(QString());
    tag.name = request.name;
    tag.color = request.color;
    qint64 last = -1;
    for (const Tag &held : current)
        last = std::max(last, held.sortOrder);
    tag.sortOrder = last + 1;
    tag.totalUsageCount = 0;
    tag.createdAt = now;
    tag.updatedAt = now;
    return tag;
}

TagsNotifier &TagMutations::list() const
{
    return ref().notifier(tagsProvider);
}

std::shared_ptr<TagRepository> TagMutations::repository() const
{
    return ref().read(tagRepositoryProvider);
}

QCoro::Task<std::optional<Tag>> TagMutations::createTag(models::CreateTagRequest request)
{
    const auto guard = lifetime();
    if (!guard)
        co_return std::nullopt;
    if (!request.id)
        request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Tag local = localTagOf(request, list().current(), toolkit::time::clock().now());
    auto repo = repository();
    tasks::OptimisticEdit<Tag> edit;
    edit.apply = [] {};
    edit.call = [repo, request] { return repo->createTag(request); };
    edit.commit = [this](Tag server) { return commitCreate(std::move(server)); };
    edit.keepOffline = [this, repo, local] {
        list().upsertTag(local);
        toolkit::async::runDetached(repo->cacheTag(local),
                                    QStringLiteral("[TagMutations] Offline cache write"));
    };
    edit.undo = [] {};
    QCoro::Task<std::optional<Tag>> running = tasks::runOptimisticEdit<Tag>(guard, std::move(edit));
    std::optional<Tag> created = co_await std::move(running);
    if (created || !guard)
        co_return created;
    co_return local; // queued offline
}

QCoro::Task<> TagMutations::commitCreate(Tag tag)
{
    list().upsertTag(tag);
    co_return;
}

QCoro::Task<> TagMutations::assignTagsToEntity(models::TaggableEntityType kind, QString entityId,
                                               QStringList tagIds)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const TaggedItem item{kind, entityId};
    EntityTagsCache &cache = ref().notifier(entityTagsCacheProvider);
    const EntityTagMap before = cache.state();
    const auto held = before.constFind(item.key());
    const std::optional<QStringList> previous =
        held == before.constEnd() ? std::nullopt : std::optional<QStringList>(*held);
    cache.setTagIds(item, tagIds);
    auto repo = repository();
    try {
        QCoro::Task<> sending = repo->setEntityTags(kind, std::move(entityId), std::move(tagIds));
        co_await std::move(sending);
    } catch (...) {
        if (api::isOfflineQueuedError(std::current_exception()))
            co_return; // the replay sends them; the item shows them meanwhile
        if (guard) {
            if (previous)
                cache.setTagIds(item, *previous);
            else
                cache.removeKey(item);
        }
        throw;
    }
}

const toolkit::state::NotifierUnit<TagMutations> tagMutationsProvider{
    QStringLiteral("tagMutationsProvider"), toolkit::state::Life::Kept};

} // namespace tags
