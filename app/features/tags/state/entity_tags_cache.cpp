/*
 * Holds the tag ids of each item as a map that local writes and server data both replace, together
 * with a reverse index from tag to items. Local writes copy the state, change the copy, raise
 * m_changes and set it as the new state. Reads from disk or network note that count and a guard of
 * the current build before they suspend, and give up their result if either has moved on. build()
 * supplies the first map and leads to a refresh when the stored rows are stale; the computed units
 * at the end derive one item's ids and tags.
 */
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

// hash is declared before id and so is set first, while itemId still has its text. With the fields
// swapped, a moved-from string would be hashed.
HashedId::HashedId(QString itemId) : hash(::qHash(itemId, QHashSeed::globalSeed())), id(std::move(itemId)) {}

// Goes through insert(), so the reverse is kept from the first item on, and a repeated key ends
// with its last list.
EntityTagMap::EntityTagMap(std::initializer_list<std::pair<QString, QStringList>> items)
{
    for (const auto &[key, tagIds] : items)
        insert(key, tagIds);
}

// The reverse starts unbuilt here: a map that is never asked for a tag's items never pays for
// indexing.
EntityTagMap::EntityTagMap(Map byItem) : m_byItem(std::move(byItem)), m_reverse(std::make_shared<Reverse>()) {}

const QList<EntityTagMap::KindIndex> &EntityTagMap::reverse() const
{
    static const QList<KindIndex> none;
    if (!m_reverse)
        return none;
    // Filling happens inside a const call and in the shared object, so copies that still share it
    // find it built. They hold the same items, because a change first takes its own reverse.
    if (!m_reverse->built) {
        for (auto it = m_byItem.cbegin(); it != m_byItem.cend(); ++it)
            index(m_reverse->byKind, it.key(), it.value());
        m_reverse->built = true;
    }
    return m_reverse->byKind;
}

// Must run before a change to the items. A shared reverse is copied even while unbuilt; otherwise
// another map could fill it from its own items and mark it built for this one too. Null tells the
// caller to skip indexing, as a later reverse() will read the changed items anyway.
QList<EntityTagMap::KindIndex> *EntityTagMap::ownReverse()
{
    if (!m_reverse)
        m_reverse = std::make_shared<Reverse>(Reverse{true, {}});
    else if (m_reverse.use_count() > 1)
        m_reverse = std::make_shared<Reverse>(*m_reverse);
    return m_reverse->built ? &m_reverse->byKind : nullptr;
}

namespace {

// Serves const and mutable lists alike; the cast gives the null result the same pointer type as a
// hit.
template<typename List>
auto *byTagOf(List &byKind, QStringView kind)
{
    for (auto &each : byKind)
        if (each.kind == kind)
            return &each.byTag;
    return static_cast<decltype(&byKind.first().byTag)>(nullptr);
}

} // namespace

// The result refers into the index or to a shared empty set, so it must not be kept past a change
// to this map or its end.
const QSet<HashedId> &EntityTagMap::itemsWithTag(models::TaggableEntityType kind, const QString &tagId) const
{
    static const QSet<HashedId> none;
    const ByTag *byTag = byTagOf(reverse(), models::enumNameText(kind));
    if (!byTag)
        return none;
    const auto found = byTag->constFind(tagId);
    return found == byTag->constEnd() ? none : *found;
}

void EntityTagMap::insert(const QString &key, QStringList tagIds)
{
    if (QList<KindIndex> *byKind = ownReverse()) {
        // The old list leaves the index before the new one enters. For a change from [a, b] to [b,
        // c], the item is taken from a and b, then added to b and c.
        if (const auto held = m_byItem.constFind(key); held != m_byItem.constEnd())
            unindex(*byKind, key, *held);
        // Indexing comes before the list is moved into m_byItem below.
        index(*byKind, key, tagIds);
    }
    m_byItem.insert(key, std::move(tagIds));
}

void EntityTagMap::remove(const QString &key)
{
    const auto held = m_byItem.constFind(key);
    if (held == m_byItem.constEnd())
        return;
    // The held list names the tags to clean up, so the index is updated while the entry still
    // exists.
    if (QList<KindIndex> *byKind = ownReverse())
        unindex(*byKind, key, *held);
    m_byItem.remove(key);
}

void EntityTagMap::index(QList<KindIndex> &byKind, const QString &key, const QStringList &tagIds)
{
    // Only the first colon separates: "note:x42" gives kind "note" and id "x42", and an id with
    // colons of its own stays whole. A key without a colon, or an empty list, adds nothing to the
    // index.
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0 || tagIds.isEmpty())
        return;
    const QStringView kind = QStringView(key).left(colon);
    ByTag *byTag = byTagOf(byKind, kind);
    if (!byTag) {
        byKind.append({kind.toString(), {}});
        byTag = &byKind.last().byTag;
    }
    // Built once outside the loop, so the id is hashed once however many tags the item has.
    const HashedId id(key.mid(colon + 1));
    for (const QString &tagId : tagIds)
        (*byTag)[tagId].insert(id);
}

void EntityTagMap::unindex(QList<KindIndex> &byKind, const QString &key, const QStringList &tagIds)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    ByTag *byTag = colon < 0 ? nullptr : byTagOf(byKind, QStringView(key).left(colon));
    if (!byTag)
        return;
    const HashedId id(key.mid(colon + 1));
    for (const QString &tagId : tagIds) {
        const auto items = byTag->find(tagId);
        if (items == byTag->end())
            continue; // a repeat, taken already
        items->remove(id);
        // A tag whose last item goes is erased, so the index does not gather empty sets.
        if (items->isEmpty())
            byTag->erase(items);
    }
}

EntityTagMap groupTagIdsByEntity(const QList<EntityTagAssociation> &associations)
{
    EntityTagMap::Map map;
    // An item's associations come together: its key is made and looked up once per run.
    const EntityTagAssociation *previous = nullptr;
    QStringList *ids = nullptr;
    for (const EntityTagAssociation &a : associations) {
        // ids points into the map and is used only until the next map[] call, which may move
        // entries. Rows need not be sorted: if an item's run resumes later, the lookup finds its
        // list again and appends to it.
        if (!previous || previous->entityId != a.entityId || previous->entityType != a.entityType)
            ids = &map[a.entityType + QLatin1Char(':') + a.entityId];
        ids->append(a.tagId);
        previous = &a;
    }
    return EntityTagMap(std::move(map));
}

// An empty list is stored as an entry rather than removing the key; removeKey() does that.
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
    const EntityTagMap &held = state();
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (it->contains(tagId))
            affected.append(it.key());
    // Leaving before the count is raised lets a fetch under way still deliver its map.
    if (affected.isEmpty())
        return affected;
    EntityTagMap map = held;
    for (const QString &key : affected) {
        QStringList ids = map.value(key);
        ids.removeAll(tagId);
        // Without tag a, [a, b] becomes [b], while [a] loses its key.
        if (ids.isEmpty())
            map.remove(key);
        else
            map.insert(key, std::move(ids));
    }
    ++m_changes;
    setState(std::move(map));
    return affected;
}

// Takes the keys removeTagEverywhere() returned. The tag goes to the end of the list: [a, b] that
// lost a comes back as [b, a].
void EntityTagsCache::restoreTag(const QString &tagId, const QStringList &itemKeys)
{
    if (itemKeys.isEmpty())
        return;
    ++m_changes;
    EntityTagMap map = state();
    for (const QString &key : itemKeys) {
        QStringList ids = map.value(key);
        if (!ids.contains(tagId))
            ids.append(tagId);
        map.insert(key, std::move(ids));
    }
    setState(std::move(map));
}

void EntityTagsCache::applyMerge(const QStringList &sourceIds, const QString &targetId)
{
    QSet<QString> merged(sourceIds.begin(), sourceIds.end());
    // The target must not count as a source, or a merge into itself would look like a change.
    merged.remove(targetId);
    if (merged.isEmpty())
        return;
    QList<std::pair<QString, QStringList>> rebuilt;
    const EntityTagMap &held = state();
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        const QStringList &ids = it.value();
        if (std::none_of(ids.cbegin(), ids.cend(), [&](const QString &id) { return merged.contains(id); }))
            continue;
        QStringList next;
        for (const QString &id : ids) {
            // With sources a and b and target c, [a, d, b] becomes [c, d]: a turns into c, d
            // stays, and b also turns into c, which is listed already.
            const QString mapped = merged.contains(id) ? targetId : id;
            if (!next.contains(mapped))
                next.append(mapped);
        }
        rebuilt.append({it.key(), std::move(next)});
    }
    if (rebuilt.isEmpty())
        return;
    // The changed lists were gathered first, so the copy is made only when there is something to
    // write, and the loop above walks an unchanging map.
    EntityTagMap map = held;
    for (auto &[key, ids] : rebuilt)
        map.insert(key, std::move(ids));
    ++m_changes;
    setState(std::move(map));
}

void EntityTagsCache::replaceIfChanged(EntityTagMap map)
{
    // For an equal map the held one stays, along with any reverse it has built. The change count
    // is left alone, since this is not a local write.
    if (map != state())
        setState(std::move(map));
}

// Renewing first invalidates the guards of earlier builds. Then there are three cases: rows still
// being read give an empty map and leave the rest to loadFromDisk(); rows at hand are grouped at
// once; no cached rows give an empty map. The last two ask for the staleness check themselves.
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
    // Taken before the first suspension, because the cache may be gone when the read ends; no
    // member may be touched until it has been checked.
    const auto guard = lifetime();
    const QList<EntityTagAssociation> rows = co_await std::move(reading);
    // A local write, or a new build (another user), since the read began knows better.
    if (!guard || !sameBuild)
        co_return;
    // A local write keeps the disk rows out of the map, yet the staleness check below still runs.
    if (m_changes == changesAt)
        replaceIfChanged(groupTagIdsByEntity(rows));
    refreshWhenStale();
}

void EntityTagsCache::refreshWhenStale()
{
    // After the build that asked: a refresh reads the unit it would change.
    QTimer::singleShot(0, [this, guard = lifetime(), sameBuild = m_build.guard()] {
        // The timer has no context object to cancel it, so the guards do that work; lifetime() is
        // tested before anything of this object is used.
        if (!guard || !sameBuild)
            return;
        auto source = ref().read(tagRepositoryProvider)->entityTagAssociations();
        if (source->isStale(storage::kDefaultMaxAge))
            toolkit::async::runDetached(
                [](EntityTagsCache *self) -> QCoro::Task<> {
                    // self comes as a parameter, which the coroutine frame copies. A capture would
                    // live in the temporary lambda, which is gone once the coroutine resumes after
                    // suspending.
                    QCoro::Task<bool> refreshing = self->refreshSilently();
                    (void)co_await std::move(refreshing);
                }(this),
                QStringLiteral("[EntityTagsCache] Refresh"));
    });
}

QCoro::Task<bool> EntityTagsCache::refreshSilently()
{
    const auto guard = lifetime();
    // If the count is 4 here and a local write makes it 5 during the fetch, the fetched map is
    // dropped. The result is still true, because it reports the fetch and not the map.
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
        // Without a loaded list, valueOrNull() gives null and the result is an empty hash.
        if (const QList<models::Tag> *list = tags.valueOrNull())
            for (const models::Tag &tag : *list)
                byId.insert(tag.id, tag);
        return byId;
    });

const toolkit::state::ComputedFamily<QList<models::Tag>, TaggedItem> entityTagsFromCacheProvider(
    QStringLiteral("entityTagsFromCacheProvider"), [](Ref ref, const TaggedItem &item) {
        const QStringList ids = ref.watch(cachedEntityTagIdsProvider(item));
        QList<models::Tag> tags;
        // Returning here means an untagged item does not watch the tag list at all.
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
