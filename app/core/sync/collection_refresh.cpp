/*
 * Turns the keys of a server change into unit refreshes through three process-wide tables: keys to
 * collections, collections to refresh functions, and collections to derived units. A caller
 * resolves keys with collectionsForKeys, starts the work with refreshCollections and awaits one
 * combined result through allSucceeded; invalidateCollections separately marks the derived units.
 * The tables are function-local statics built on first use and take no lock, so registering and
 * looking up must not overlap between threads.
 */
#include "app/core/sync/collection_refresh.h"

#include "app/core/storage/list_units.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>
#include <utility>

namespace core::sync {

namespace {

using toolkit::state::Container;

// Both units are held by reference while the refresh is suspended, the list unit by the coroutine
// and the repository unit by the lambda, so pass only objects that outlive the task, never
// temporaries.
template<typename ListUnit, typename RepositoryUnit>
QCoro::Task<bool> refreshListUnit(ContainerAccess access, const ListUnit &listUnit,
                                  const RepositoryUnit &repositoryUnit, QString tag)
{
    return refreshListFromSource(
        std::move(access), listUnit,
        [&repositoryUnit](Container &c) { return c.read(repositoryUnit)->source(); },
        std::move(tag));
}

// The sections unit's own silent refresh; reading the notifier creates the unit when needed.
QCoro::Task<bool> refreshSections(ContainerAccess access)
{
    Container *container = access ? access() : nullptr;
    if (!container)
        co_return false;
    // The container is not touched after the wait, so it need not be asked for again. Nothing is
    // caught here: an exception from the notifier comes out where this task is awaited, which in
    // allSucceeded counts as false.
    QCoro::Task<bool> refreshing = container->notifier(storage::sectionsProvider).refreshSilently();
    const bool refreshed = co_await std::move(refreshing);
    co_return refreshed;
}

QCoro::Task<bool> givesFalse(QString why)
{
    appLog(why);
    co_return false;
}

} // namespace

namespace {

struct RefreshTable {
    std::vector<CollectionRefreshEntry> entries;
    // Parallel to entries; empty for the core's own.
    std::vector<QString> labels;
};

// The label count at the end of the initialiser must equal the number of core entries. With five
// entries and four empty labels, the first feature would land at entries[5] but labels[4], and
// registering it again would overwrite entries[4], a core refresh.
RefreshTable &refreshTable()
{
    // The core's own list units; features add theirs through their modules.
    static RefreshTable table{{
        {collections::areas,
         [](ContainerAccess c) {
             return refreshListUnit(std::move(c), storage::areasWithProjectsProvider,
                                    storage::areaRepositoryProvider,
                                    QStringLiteral("[AreasNotifier]"));
         }},
        {collections::sections,
         [](ContainerAccess c) { return refreshSections(std::move(c)); }},
        {collections::people,
         [](ContainerAccess c) {
             return refreshListUnit(std::move(c), storage::peopleProvider,
                                    storage::personRepositoryProvider,
                                    QStringLiteral("[PeopleNotifier]"));
         }},
        {collections::organizations,
         [](ContainerAccess c) {
             return refreshListUnit(std::move(c), storage::organizationsProvider,
                                    storage::organizationRepositoryProvider,
                                    QStringLiteral("[OrganizationsNotifier]"));
         }},
    }, std::vector<QString>(4)};
    return table;
}

struct ChangeKind {
    QString key;
    std::vector<RefreshCollection> collections;
};

std::vector<ChangeKind> &changeKinds()
{
    static std::vector<ChangeKind> kinds{
        {QStringLiteral("areas"), {collections::areas}},
        {QStringLiteral("sections"), {collections::sections}},
        {QStringLiteral("people"), {collections::people}},
        {QStringLiteral("organizations"), {collections::organizations}},
    };
    return kinds;
}

// Derived units rebuilt when any of the listed collections changed.
struct DerivedInvalidation {
    std::vector<RefreshCollection> anyOf;
    std::vector<const toolkit::state::UnitBase *> units;
};

std::vector<DerivedInvalidation> &derivedInvalidations()
{
    static std::vector<DerivedInvalidation> table;
    return table;
}

} // namespace

// The table lives as long as the process, but an add may reallocate its elements. Don't keep
// element references or iterators across addCollectionRefresh, and don't register from inside a
// refresh function, since refreshCollection is iterating then.
const std::vector<CollectionRefreshEntry> &collectionRefreshTable()
{
    return refreshTable().entries;
}

void addCollectionRefresh(CollectionRefreshEntry entry, const QString &label)
{
    RefreshTable &table = refreshTable();
    // An empty label matches nothing, so unlabelled adds append each time and the core's entries
    // can't be replaced from here. A feature entry for a core collection therefore runs beside the
    // core's refresh.
    for (std::size_t i = 0; i < table.labels.size(); ++i)
        if (!label.isEmpty() && table.labels[i] == label) {
            table.entries[i] = std::move(entry);
            return;
        }
    table.entries.push_back(std::move(entry));
    table.labels.push_back(label);
}

void addChangeKind(const QString &key, const std::vector<RefreshCollection> &collections)
{
    std::vector<ChangeKind> &kinds = changeKinds();
    auto kind = std::find_if(kinds.begin(), kinds.end(),
                             [&](const ChangeKind &k) { return k.key == key; });
    if (kind == kinds.end()) {
        kinds.push_back(ChangeKind{key, {}});
        // push_back may have moved the elements, so the iterator is taken afresh.
        kind = std::prev(kinds.end());
    }
    for (const RefreshCollection &c : collections)
        if (std::find(kind->collections.begin(), kind->collections.end(), c)
            == kind->collections.end())
            kind->collections.push_back(c);
}

QStringList knownChangeKeys()
{
    QStringList keys;
    for (const ChangeKind &kind : changeKinds())
        keys << kind.key;
    return keys;
}

void addDerivedInvalidation(const std::vector<RefreshCollection> &anyOf,
                            const std::vector<const toolkit::state::UnitBase *> &units)
{
    std::vector<DerivedInvalidation> &table = derivedInvalidations();
    // The same collections in another order form a separate row: {areas, people} and {people,
    // areas} don't merge, though a change to either collection reaches both rows.
    for (DerivedInvalidation &entry : table)
        if (entry.anyOf == anyOf) {
            for (const toolkit::state::UnitBase *unit : units)
                if (std::find(entry.units.begin(), entry.units.end(), unit) == entry.units.end())
                    entry.units.push_back(unit);
            return;
        }
    table.push_back(DerivedInvalidation{anyOf, units});
}

QString toString(const RefreshCollection &collection)
{
    return QStringLiteral("RefreshCollection.") + collection.name();
}

CollectionSet::CollectionSet(std::initializer_list<RefreshCollection> collections)
{
    for (const RefreshCollection &c : collections)
        insert(c);
}

// The first insertion fixes the position and repeats are dropped. Since equality compares the
// vectors, {areas, people} differs from {people, areas}.
void CollectionSet::insert(const RefreshCollection &collection)
{
    if (!contains(collection))
        m_items.push_back(collection);
}

bool CollectionSet::contains(const RefreshCollection &collection) const
{
    return std::find(m_items.begin(), m_items.end(), collection) != m_items.end();
}

CollectionSet collectionsForKeys(const QStringList &keys)
{
    CollectionSet set;
    for (const QString &key : keys)
        for (const ChangeKind &kind : changeKinds())
            if (kind.key == key)
                for (const RefreshCollection &c : kind.collections)
                    set.insert(c);
    return set;
}

// Runs each entry registered for the collection, so several features can refresh under one name. A
// collection with no entry gives an empty vector, which allSucceeded reads as true.
std::vector<QCoro::Task<bool>> refreshCollection(const ContainerAccess &container,
                                                 const RefreshCollection &collection)
{
    std::vector<QCoro::Task<bool>> results;
    for (const CollectionRefreshEntry &entry : collectionRefreshTable())
        if (entry.collection == collection) {
            // Covers a throw before a task exists, such as from an empty std::function; errors
            // inside a running coroutine are kept in its task. The false placeholder stops a
            // failed start from passing as success.
            try {
                results.push_back(entry.refresh(container));
            } catch (...) {
                results.push_back(givesFalse(
                    toString(collection) + QStringLiteral(" refresh could not start: ")
                    + toolkit::async::describeException(std::current_exception())));
            }
        }
    return results;
}

std::vector<QCoro::Task<bool>> refreshCollections(const ContainerAccess &container,
                                            const CollectionSet &collections)
{
    // QCoro tasks begin running when created, so the refreshes can overlap and the vector only
    // gathers their results.
    std::vector<QCoro::Task<bool>> results;
    for (const RefreshCollection &c : collections.items())
        for (QCoro::Task<bool> &task : refreshCollection(container, c))
            results.push_back(std::move(task));
    return results;
}

void invalidateLinkUnits(Container &container)
{
    invalidateCollections(container, CollectionSet{collections::links});
}

void invalidateCollections(Container &container, const CollectionSet &collections)
{
    for (const DerivedInvalidation &derived : derivedInvalidations()) {
        const bool touched =
            std::any_of(derived.anyOf.begin(), derived.anyOf.end(),
                        [&](const RefreshCollection &c) { return collections.contains(c); });
        if (touched)
            for (const toolkit::state::UnitBase *unit : derived.units)
                container.invalidate(*unit);
    }
}

// Owns the tasks through the by-value vector and awaits them in order without stopping at a false.
// For true, throw, true it logs the exception, still awaits the third and gives false; an empty
// vector gives true.
QCoro::Task<bool> allSucceeded(std::vector<QCoro::Task<bool>> tasks)
{
    bool ok = true;
    for (QCoro::Task<bool> &task : tasks) {
        try {
            const bool result = co_await std::move(task);
            ok = ok && result;
        } catch (...) {
            appLog(QStringLiteral("[Sync] refresh failed: ")
                   + toolkit::async::describeException(std::current_exception()));
            ok = false;
        }
    }
    co_return ok;
}

QString syncCycleLogLine(const QStringList &keys, std::int64_t pullMs, std::int64_t refreshMs)
{
    if (keys.isEmpty())
        return QString();
    return QStringLiteral("[Sync] catch-up: feed ") + QString::number(pullMs)
           + QStringLiteral("ms, refresh ") + QString::number(refreshMs) + QStringLiteral("ms for ")
           + keys.join(QLatin1Char(','));
}

void logSyncCycle(const QStringList &keys, std::int64_t pullMs, std::int64_t refreshMs)
{
    // Checked here too, since the empty string for no keys would otherwise be logged as a blank
    // entry.
    if (!keys.isEmpty())
        appLog(syncCycleLogLine(keys, pullMs, refreshMs));
}

} // namespace core::sync
