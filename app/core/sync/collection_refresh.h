#pragma once
// What a server change means for the list units: the change keys name collections, each
// collection reloads its unit silently and marks the units derived from it for a rebuild.
// The tables are open: each feature's module adds its change keys, refreshes and derived units
// at start-up (see app/features/<noun>/<noun>_module.cpp); the core knows only its own lists.

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace core::sync {

// A kind of data whose state units are refreshed after a change, named by the feature that
// holds it ("tasks", "completedTasks", ...).
class RefreshCollection final {
public:
    explicit RefreshCollection(QString name) : m_name(std::move(name)) {}
    [[nodiscard]] const QString &name() const { return m_name; }
    friend bool operator==(const RefreshCollection &, const RefreshCollection &) = default;

private:
    QString m_name;
};

// "RefreshCollection." + the collection's name.
[[nodiscard]] QString toString(const RefreshCollection &collection);

// The collections of the core's own list units, and the one the calendar flag of a sync and a
// reconnect of the event stream reach without knowing their feature.
namespace collections {
inline const RefreshCollection areas{QStringLiteral("areas")};
inline const RefreshCollection sections{QStringLiteral("sections")};
inline const RefreshCollection people{QStringLiteral("people")};
inline const RefreshCollection organizations{QStringLiteral("organizations")};
inline const RefreshCollection calendarEvents{QStringLiteral("calendarEvents")};
inline const RefreshCollection links{QStringLiteral("links")};
} // namespace collections

// A change-feed key names these collections. Keys and collections accumulate: a second call
// for a key adds its collections after the first call's.
void addChangeKind(const QString &key, const std::vector<RefreshCollection> &collections);
// Every key some feature has added, in the order they were first added.
[[nodiscard]] QStringList knownChangeKeys();

// The current container, or null once it is gone; asked again after every suspension.
using ContainerAccess = std::function<toolkit::state::Container *()>;

// Insertion-ordered set of collections.
class CollectionSet final {
public:
    CollectionSet() = default;
    CollectionSet(std::initializer_list<RefreshCollection> collections);
    void insert(const RefreshCollection &collection);
    [[nodiscard]] bool contains(const RefreshCollection &collection) const;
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
                                                               const RefreshCollection &collection);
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

// One collection's silent refresh. Units are referenced, not owned: they are the process-wide
// declarations of the features.
struct CollectionRefreshEntry {
    RefreshCollection collection;
    std::function<QCoro::Task<bool>(ContainerAccess)> refresh;
};
[[nodiscard]] const std::vector<CollectionRefreshEntry> &collectionRefreshTable();
// Adding under a label already there replaces that entry, so a module may register twice.
void addCollectionRefresh(CollectionRefreshEntry entry, const QString &label);

// Units rebuilt on their next read when any of the collections changed: the collection's own
// derived units (one collection) or units assembled from several (tag contents, graph data).
// Adding the same unit for the same collections again changes nothing.
void addDerivedInvalidation(const std::vector<RefreshCollection> &anyOf,
                            const std::vector<const toolkit::state::UnitBase *> &units);

// The silent refresh of a cache-first list unit: its source's request, the reply stored in the
// entity cache, and the list published only when it differs and local writes did not keep
// overtaking it (asked again next time, false). A source that did not ask the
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
        auto &list = container->notifier(listUnit); // alive before its source is asked
        auto fetching = list.fetchAfterLocalWrites(sourceOf(*container));
        auto fresh = co_await std::move(fetching);
        if (!fresh.list) {
            appLog(tag + QStringLiteral(" Silent refresh skipped: not online"));
            co_return false;
        }
        // Local writes kept landing: the list may lack them, so it gives way to them.
        if (fresh.overtaken)
            co_return false;
        container = access();
        if (container && container->exists(listUnit))
            container->notifier(listUnit).replaceIfChanged(std::move(*fresh.list));
        co_return true;
    } catch (...) {
        appLog(tag + QStringLiteral(" Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
        co_return false;
    }
}
} // namespace core::sync
