#include "app/features/tags/state/entity_tags_cache.h"

#include "app/core/session/session_ended.h"
#include "app/features/tags/state/tag_repository.h"
#include "app/features/tags/state/tag_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QSet>
#include <QTimer>

#include <algorithm>

namespace tags {

using models::EntityTagAssociation;
using toolkit::state::Life;
using toolkit::state::Ref;

QString TaggedItem::key() const
{
    return models::enumNameText(kind) + QLatin1Char(':') + id;
}

size_t qHash(const TaggedItem &item, size_t seed)
{
    return ::qHash(item.key(), seed);
}

EntityTagMap groupTagIdsByEntity(const QList<EntityTagAssociation> &associations)
{
    EntityTagMap map;
    // An item's associations come together: its key is made and looked up once per run.
    const EntityTagAssociation *previous = nullptr;
    QStringList *ids = nullptr;
    for (const EntityTagAssociation &a : associations) {
        if (!previous || previous->entityId != a.entityId || previous->entityType != a.entityType)
            ids = &map[a.entityType + QLatin1Char(':') + a.entityId];
        ids->append(a.tagId);
        previous = &a;
    }
    return map;
}

void EntityTagsCache::setTagIds(const TaggedItem &item, QStringList tagIds)
{
    ++m_changes;
    EntityTagMap map = state();
    map.insert(item.key(), std::move(tagIds));
    setState(std::move(map));
}

void EntityTagsCache::removeKey(const TaggedItem &item)
{
    ++m_changes;
    EntityTagMap map = state();
    map.remove(item.key());
    setState(std::move(map));
}

QStringList EntityTagsCache::removeTagEverywhere(const QString &tagId)
{
    QStringList affected;
    EntityTagMap map = state();
    for (auto it = map.begin(); it != map.end();) {
        if (!it->contains(tagId)) {
            ++it;
            continue;
        }
        affected.append(it.key());
        it->removeAll(tagId);
        it = it->isEmpty() ? map.erase(it) : std::next(it);
    }
    if (affected.isEmpty())
        return affected;
    ++m_changes;
    setState(std::move(map));
    return affected;
}

void EntityTagsCache::restoreTag(const QString &tagId, const QStringList &itemKeys)
{
    if (itemKeys.isEmpty())
        return;
    ++m_changes;
    EntityTagMap map = state();
    for (const QString &key : itemKeys) {
        QStringList &ids = map[key];
        if (!ids.contains(tagId))
            ids.append(tagId);
    }
    setState(std::move(map));
}

void EntityTagsCache::applyMerge(const QStringList &sourceIds, const QString &targetId)
{
    QSet<QString> merged(sourceIds.begin(), sourceIds.end());
    merged.remove(targetId);
    if (merged.isEmpty())
        return;
    EntityTagMap map = state();
    bool rebuilt = false;
    for (QStringList &ids : map) {
        if (std::none_of(ids.cbegin(), ids.cend(), [&](const QString &id) { return merged.contains(id); }))
            continue;
        QStringList next;
        for (const QString &id : ids) {
            const QString mapped = merged.contains(id) ? targetId : id;
            if (!next.contains(mapped))
                next.append(mapped);
        }
        ids = std::move(next);
        rebuilt = true;
    }
    if (!rebuilt)
        return;
    ++m_changes;
    setState(std::move(map));
}

void EntityTagsCache::replaceIfChanged(EntityTagMap map)
{
    if (map != state())
        setState(std::move(map));
}

EntityTagMap EntityTagsCache::build()
{
    m_build.renew();
    auto source = ref().watch(tagRepositoryProvider)->entityTagAssociations();
    std::optional<storage::Deferred<QList<EntityTagAssociation>>> cached = source->readCached();
    if (cached && !cached->isReady()) {
        toolkit::async::runDetached(loadFromDisk(std::move(*cached).toTask(), m_changes, m_build.guard()),
                                    QStringLiteral("[EntityTagsCache] Cache read"));
        return {};
    }
    refreshWhenStale();
    return cached ? groupTagIdsByEntity(cached->value()) : EntityTagMap();
}

QCoro::Task<> EntityTagsCache::loadFromDisk(QCoro::Task<QList<EntityTagAssociation>> reading,
                                            int changesAt, toolkit::async::Lifetime::Guard sameBuild)
{
    const auto guard = lifetime();
    const QList<EntityTagAssociation> rows = co_await std::move(reading);
    // A local write, or a new build (another user), since the read began knows better.
    if (!guard || !sameBuild)
        co_return;
    if (m_changes == changesAt)
        replaceIfChanged(groupTagIdsByEntity(rows));
    refreshWhenStale();
}

void EntityTagsCache::refreshWhenStale()
{
    // After the build that asked: a refresh reads the unit it would change.
    QTimer::singleShot(0, [this, guard = lifetime(), sameBuild = m_build.guard()] {
        if (!guard || !sameBuild)
            return;
        auto source = ref().read(tagRepositoryProvider)->entityTagAssociations();
        if (source->isStale(storage::kDefaultMaxAge))
            toolkit::async::runDetached(
                [](EntityTagsCache *self) -> QCoro::Task<> {
                    QCoro::Task<bool> refreshing = self->refreshSilently();
                    (void)co_await std::move(refreshing);
                }(this),
                QStringLiteral("[EntityTagsCache] Refresh"));
    });
}

QCoro::Task<bool> EntityTagsCache::refreshSilently()
{
    const auto guard = lifetime();
    const int changesAt = m_changes;
    const auto sameBuild = m_build.guard();
    try {
        auto source = ref().read(tagRepositoryProvider)->entityTagAssociations();
        QCoro::Task<std::optional<QList<EntityTagAssociation>>> fetching = source->fetchAndStore();
        const std::optional<QList<EntityTagAssociation>> fetched = co_await std::move(fetching);
        if (!fetched) {
            appLog(QStringLiteral("[EntityTagsCache] Silent refresh skipped: not online"));
            co_return false;
        }
        // The rows are stored either way; the map takes them only when nothing changed here.
        if (guard && sameBuild && m_changes == changesAt)
            replaceIfChanged(groupTagIdsByEntity(*fetched));
        co_return true;
    } catch (const session::SessionEnded &) {
        co_return false; // logged where it was dropped
    } catch (...) {
        appLog(QStringLiteral("[EntityTagsCache] Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return false;
}

const toolkit::state::NotifierUnit<EntityTagsCache> entityTagsCacheProvider{
    QStringLiteral("entityTagsCacheProvider"), Life::Kept};

const toolkit::state::ComputedFamily<QStringList, TaggedItem> cachedEntityTagIdsProvider(
    QStringLiteral("cachedEntityTagIdsProvider"), [](Ref ref, const TaggedItem &item) {
        return ref.watch(entityTagsCacheProvider).value(item.key());
    });

const toolkit::state::ComputedUnit<QHash<QString, models::Tag>> tagsByIdProvider(
    QStringLiteral("tagsByIdProvider"), Life::Dropped, [](Ref ref) {
        QHash<QString, models::Tag> byId;
        const auto tags = ref.watch(tagsProvider);
        if (const QList<models::Tag> *list = tags.valueOrNull())
            for (const models::Tag &tag : *list)
                byId.insert(tag.id, tag);
        return byId;
    });

const toolkit::state::ComputedFamily<QList<models::Tag>, TaggedItem> entityTagsFromCacheProvider(
    QStringLiteral("entityTagsFromCacheProvider"), [](Ref ref, const TaggedItem &item) {
        const QStringList ids = ref.watch(cachedEntityTagIdsProvider(item));
        QList<models::Tag> tags;
        if (ids.isEmpty())
            return tags;
        const QHash<QString, models::Tag> byId = ref.watch(tagsByIdProvider);
        for (const QString &id : ids)
            if (const auto found = byId.constFind(id); found != byId.constEnd())
                tags.append(*found);
        return tags;
    });

QStringList tagIdsOfEntity(toolkit::state::Container &container, const TaggedItem &item)
{
    return container.read(entityTagsCacheProvider).value(item.key());
}

} // namespace tags
