#pragma once
// Which tags each item carries, as this client knows it: the associations the server lists (GET
// "/tags/associations", cached as "entity_tag_association"), changed at once by this client's
// tag writes and refreshed silently after a "tags" change. Screens read one item through
// cachedEntityTagIdsProvider (its ids) or entityTagsFromCacheProvider (its tags).

#include "app/models/enums/taggable_entity_type.h"
#include "app/models/tag.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

namespace tags {

// One item that can carry tags.
struct TaggedItem {
    models::TaggableEntityType kind = models::TaggableEntityType::task;
    QString id;

    // The kind's value name, ":" and the id ("note:x42").
    [[nodiscard]] QString key() const;
    [[nodiscard]] QString toString() const { return key(); }
    friend bool operator==(const TaggedItem &, const TaggedItem &) = default;
};
[[nodiscard]] size_t qHash(const TaggedItem &item, size_t seed = 0);

// An item's id with its hash taken once: a lookup among thousands of ids that share a prefix
// compares hashes before text.
struct HashedId {
    HashedId() = default;
    explicit HashedId(QString itemId);
    size_t hash = 0;
    QString id;
    friend bool operator==(const HashedId &a, const HashedId &b) { return a.hash == b.hash && a.id == b.id; }
};
[[nodiscard]] inline size_t qHash(const HashedId &item, size_t = 0) { return item.hash; } // seeded when made

// Item key -> the item's tag ids, in the order they arrived. An item without tags has no key,
// except after this client set its tags to none, which leaves an empty list. Every change also
// keeps the reverse, the ids of the items of a kind carrying a tag, so that a filter over
// thousands of items asks once per tag instead of once per item.
class EntityTagMap final {
public:
    using Map = QHash<QString, QStringList>;
    using const_iterator = Map::const_iterator;

    EntityTagMap() = default;
    EntityTagMap(std::initializer_list<std::pair<QString, QStringList>> items);
    explicit EntityTagMap(Map byItem);

    [[nodiscard]] const Map &byItem() const { return m_byItem; }
    [[nodiscard]] QStringList value(const QString &key) const { return m_byItem.value(key); }
    [[nodiscard]] bool contains(const QString &key) const { return m_byItem.contains(key); }
    [[nodiscard]] const_iterator constFind(const QString &key) const { return m_byItem.constFind(key); }
    [[nodiscard]] const_iterator constEnd() const { return m_byItem.constEnd(); }
    [[nodiscard]] const_iterator cbegin() const { return m_byItem.cbegin(); }
    [[nodiscard]] const_iterator cend() const { return m_byItem.cend(); }
    [[nodiscard]] const_iterator begin() const { return m_byItem.cbegin(); }
    [[nodiscard]] const_iterator end() const { return m_byItem.cend(); }
    [[nodiscard]] bool isEmpty() const { return m_byItem.isEmpty(); }
    [[nodiscard]] qsizetype size() const { return m_byItem.size(); }

    // The ids (without the kind) of the items of the kind that carry the tag.
    [[nodiscard]] const QSet<HashedId> &itemsWithTag(models::TaggableEntityType kind, const QString &tagId) const;

    void insert(const QString &key, QStringList tagIds);
    void remove(const QString &key);
    void reserve(qsizetype items) { m_byItem.reserve(items); }

    // The items and their lists; the reverse follows from them.
    friend bool operator==(const EntityTagMap &a, const EntityTagMap &b) { return a.m_byItem == b.m_byItem; }

private:
    using ByTag = QHash<QString, QSet<HashedId>>; // tag id -> the ids of the items carrying it
    // The few kinds are compared in place: no key is made per item.
    struct KindIndex {
        QString kind;
        ByTag byTag;
    };
    // A whole map read from the server gets its reverse at the first ask, shared then by the
    // copies made since (a unit's readers get copies); a change takes its own and keeps it up.
    struct Reverse {
        bool built = false;
        QList<KindIndex> byKind;
    };
    [[nodiscard]] const QList<KindIndex> &reverse() const;
    [[nodiscard]] QList<KindIndex> *ownReverse(); // none while not built
    static void index(QList<KindIndex> &byKind, const QString &key, const QStringList &tagIds);
    static void unindex(QList<KindIndex> &byKind, const QString &key, const QStringList &tagIds);

    Map m_byItem;
    mutable std::shared_ptr<Reverse> m_reverse; // none: an empty map's, built
};

[[nodiscard]] EntityTagMap groupTagIdsByEntity(const QList<models::EntityTagAssociation> &associations);

class EntityTagsCache final : public toolkit::state::Notifier<EntityTagMap> {
public:
    void setTagIds(const TaggedItem &item, QStringList tagIds);
    void removeKey(const TaggedItem &item);
    // Takes the tag off every item (an item left without tags loses its key); gives the keys
    // that held it. Nothing changes, and nothing is counted, when no item has it.
    QStringList removeTagEverywhere(const QString &tagId);
    // Appends the tag to each key's list that lacks it (a missing key gets a new list).
    void restoreTag(const QString &tagId, const QStringList &itemKeys);
    // Every source on a list becomes the target, listed once where it first occurs; the target
    // among the sources is ignored.
    void applyMerge(const QStringList &sourceIds, const QString &targetId);
    // Takes the map only when it differs from the one held.
    void replaceIfChanged(EntityTagMap map);
    // Fetches and stores the associations; the fetched map is dropped when a local write came
    // in meanwhile. False when offline or after a logged failure.
    QCoro::Task<bool> refreshSilently();

    // Counts the local writes, so that a fetch started before one of
    // them does not undo it.
    [[nodiscard]] int changeCount() const { return m_changes; }

protected:
    // The cached associations at once when they are in memory; otherwise empty until the
    // cache file is read. Older than 300 seconds (or none cached): a silent refresh follows.
    EntityTagMap build() override;

private:
    QCoro::Task<> loadFromDisk(QCoro::Task<QList<models::EntityTagAssociation>> reading,
                               int changesAt, toolkit::async::Lifetime::Guard sameBuild);
    void refreshWhenStale();

    int m_changes = 0;
    toolkit::async::Lifetime m_build; // renewed with each build: a read or fetch of an earlier one is dropped
};

extern const toolkit::state::NotifierUnit<EntityTagsCache> entityTagsCacheProvider;
// The item's tag ids; empty when the cache has none for it.
extern const toolkit::state::ComputedFamily<QStringList, TaggedItem> cachedEntityTagIdsProvider;
// Every loaded tag by its id.
extern const toolkit::state::ComputedUnit<QHash<QString, models::Tag>> tagsByIdProvider;
// The item's tags in the order of its ids; an id of no loaded tag is left out.
extern const toolkit::state::ComputedFamily<QList<models::Tag>, TaggedItem> entityTagsFromCacheProvider;

// The item's tag ids, read once without watching.
[[nodiscard]] QStringList tagIdsOfEntity(toolkit::state::Container &container, const TaggedItem &item);

} // namespace tags
