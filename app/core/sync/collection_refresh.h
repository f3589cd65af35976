#pragma once
// What a server change means for the list units: the change keys name collections, each
// collection reloads its unit silently and marks the units derived from it for a rebuild.
// Features add their collection with one line in the tables of collection_refresh.cpp.

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace core::sync {

enum class RefreshCollection {
    tasks,
    completedTasks,
    notes,
    projects,
    areas,
    sections,
    goals,
    habits,
    people,
    organizations,
    tags,
    entityTags,
    favorites,
    calendarEvents,
    memories,
    gamification,
    links,
};

// "RefreshCollection." + the value's name.
[[nodiscard]] QString toString(RefreshCollection collection);

// The thirteen keys of the change feed, in feed order.
[[nodiscard]] const QStringList &knownChangeKeys();

// The current container, or null once it is gone; asked again after every suspension.
using ContainerAccess = std::function<toolkit::state::Container *()>;

// Insertion-ordered set of collections.
class CollectionSet final {
public:
    CollectionSet() = default;
    CollectionSet(std::initializer_list<RefreshCollection> collections);
    void insert(RefreshCollection collection);
    [[nodiscard]] bool contains(RefreshCollection collection) const;
    [[nodiscard]] bool isEmpty() const { return m_items.empty(); }
    [[nodiscard]] const std::vector<RefreshCollection> &items() const { return m_items; }
    friend bool operator==(const CollectionSet &, const CollectionSet &) = default;

private:
    std::vector<RefreshCollection> m_items;
};

// The union of the collections each key names, in key order; unknown keys add nothing.
[[nodiscard]] CollectionSet collectionsForKeys(const QStringList &keys);

// Starts the silent refresh of each collection's unit (creating it when not alive yet).
[[nodiscard]] std::vector<QCoro::Task<bool>> refreshCollection(const ContainerAccess &container,
                                                         RefreshCollection collection);
[[nodiscard]] std::vector<QCoro::Task<bool>> refreshCollections(const ContainerAccess &container,
                                                          const CollectionSet &collections);
// Marks the units derived from the collections for a rebuild on their next read.
void invalidateCollections(toolkit::state::Container &container, const CollectionSet &collections);
void invalidateLinkUnits(toolkit::state::Container &container);

// Waits for every task; true when all gave true. A task that throws counts as false.
QCoro::Task<bool> allSucceeded(std::vector<QCoro::Task<bool>> tasks);

// "[Sync] catch-up: feed <n>ms, refresh <m>ms for <keys joined by ','>"; none for no keys.
[[nodiscard]] QString syncCycleLogLine(const QStringList &keys, std::int64_t pullMs,
                                       std::int64_t refreshMs);
void logSyncCycle(const QStringList &keys, std::int64_t pullMs, std::int64_t refreshMs);

// One collection's silent refresh, and the units a change to it invalidates. Units are
// referenced, not owned: they are the process-wide declarations of the features.
struct CollectionRefreshEntry {
    RefreshCollection collection;
    std::function<QCoro::Task<bool>(ContainerAccess)> refresh;
};
struct CollectionInvalidationEntry {
    RefreshCollection collection;
    std::vector<const toolkit::state::UnitBase *> units;
};
[[nodiscard]] const std::vector<CollectionRefreshEntry> &collectionRefreshTable();
// For list units that live above the core (the task lists): the layer adds its refresh at
// start-up. Adding under a label already there replaces that entry.
void addCollectionRefresh(CollectionRefreshEntry entry, const QString &label);

// The silent refresh of a cache-first list unit: its source's request, the reply stored in the
// entity cache, and the list published only when it differs. A source that did not ask the
// server (not online) reports false: the change is not in the unit yet, so the cursor that
// covers it must not move on. `sourceOf` gives the unit's source from the container.
template<typename ListUnit, typename SourceOf>
QCoro::Task<bool> refreshListFromSource(ContainerAccess access, const ListUnit &listUnit,
                                        SourceOf sourceOf, QString tag)
{
    try {
        toolkit::state::Container *container = access ? access() : nullptr;
        if (!container)
            co_return false;
        (void)container->notifier(listUnit); // alive before its source is asked
        auto source = sourceOf(*container);
        auto fetching = source->fetchAndStore();
        auto fetched = co_await std::move(fetching);
        if (!fetched) {
            appLog(tag + QStringLiteral(" Silent refresh skipped: not online"));
            co_return false;
        }
        container = access();
        if (container && container->exists(listUnit))
            container->notifier(listUnit).replaceIfChanged(std::move(*fetched));
        co_return true;
    } catch (...) {
        appLog(tag + QStringLiteral(" Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
        co_return false;
    }
}
[[nodiscard]] const std::vector<CollectionInvalidationEntry> &collectionInvalidationTable();

} // namespace core::sync
