#include "app/core/sync/collection_refresh.h"

#include "app/core/storage/list_units.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>
#include <array>
#include <utility>

namespace core::sync {

namespace {

using toolkit::state::Container;

template<typename ListUnit, typename RepositoryUnit>
QCoro::Task<bool> refreshListUnit(ContainerAccess access, const ListUnit &listUnit,
                                  const RepositoryUnit &repositoryUnit, QString tag)
{
    return refreshListFromSource(
        std::move(access), listUnit,
        [&repositoryUnit](Container &c) { return c.read(repositoryUnit)->source(); },
        std::move(tag));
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

RefreshTable &refreshTable()
{
    // One line per collection whose list unit exists in the core; the others have nothing to
    // reload until their layer adds its refresh.
    static RefreshTable table{{
        {RefreshCollection::areas,
         [](ContainerAccess c) {
             return refreshListUnit(std::move(c), storage::areasWithProjectsProvider,
                                    storage::areaRepositoryProvider,
                                    QStringLiteral("[AreasNotifier]"));
         }},
        {RefreshCollection::sections,
         [](ContainerAccess c) {
             return refreshListUnit(std::move(c), storage::sectionsProvider,
                                    storage::sectionRepositoryProvider,
                                    QStringLiteral("[SectionsNotifier]"));
         }},
        {RefreshCollection::people,
         [](ContainerAccess c) {
             return refreshListUnit(std::move(c), storage::peopleProvider,
                                    storage::personRepositoryProvider,
                                    QStringLiteral("[PeopleNotifier]"));
         }},
        {RefreshCollection::organizations,
         [](ContainerAccess c) {
             return refreshListUnit(std::move(c), storage::organizationsProvider,
                                    storage::organizationRepositoryProvider,
                                    QStringLiteral("[OrganizationsNotifier]"));
         }},
    }, std::vector<QString>(4)};
    return table;
}

} // namespace

const std::vector<CollectionRefreshEntry> &collectionRefreshTable()
{
    return refreshTable().entries;
}

void addCollectionRefresh(CollectionRefreshEntry entry, const QString &label)
{
    RefreshTable &table = refreshTable();
    for (std::size_t i = 0; i < table.labels.size(); ++i)
        if (!label.isEmpty() && table.labels[i] == label) {
            table.entries[i] = std::move(entry);
            return;
        }
    table.entries.push_back(std::move(entry));
    table.labels.push_back(label);
}

const std::vector<CollectionInvalidationEntry> &collectionInvalidationTable()
{
    // Derived units register here as their features arrive.
    static const std::vector<CollectionInvalidationEntry> table{};
    return table;
}

namespace {

// Derived units rebuilt when any of the listed collections changed.
struct DerivedInvalidation {
    std::vector<RefreshCollection> anyOf;
    std::vector<const toolkit::state::UnitBase *> units;
};

const std::vector<DerivedInvalidation> &derivedInvalidations()
{
    using R = RefreshCollection;
    static const std::vector<DerivedInvalidation> table{
        // tag contents
        {{R::tasks, R::notes, R::people, R::organizations, R::entityTags}, {}},
        // graph data
        {{R::tasks, R::notes, R::people, R::organizations, R::projects, R::areas, R::goals,
          R::habits},
         {}},
    };
    return table;
}

// Link and graph units, in the order they are invalidated.
const std::vector<const toolkit::state::UnitBase *> &linkUnits()
{
    static const std::vector<const toolkit::state::UnitBase *> units{};
    return units;
}

} // namespace

QString toString(RefreshCollection collection)
{
    static const std::array<const char *, 17> names{
        "tasks",  "completedTasks", "notes",         "projects", "areas",        "sections",
        "goals",  "habits",         "people",        "organizations", "tags",    "entityTags",
        "favorites", "calendarEvents", "memories",   "gamification", "links"};
    return QStringLiteral("RefreshCollection.")
           + QString::fromLatin1(names[static_cast<std::size_t>(collection)]);
}

const QStringList &knownChangeKeys()
{
    static const QStringList keys{
        QStringLiteral("tasks"),     QStringLiteral("goals"),         QStringLiteral("habits"),
        QStringLiteral("habit_checkins"), QStringLiteral("notes"),    QStringLiteral("people"),
        QStringLiteral("organizations"), QStringLiteral("projects"),  QStringLiteral("areas"),
        QStringLiteral("tags"),      QStringLiteral("favorites"),     QStringLiteral("sections"),
        QStringLiteral("links")};
    return keys;
}

CollectionSet::CollectionSet(std::initializer_list<RefreshCollection> collections)
{
    for (RefreshCollection c : collections)
        insert(c);
}

void CollectionSet::insert(RefreshCollection collection)
{
    if (!contains(collection))
        m_items.push_back(collection);
}

bool CollectionSet::contains(RefreshCollection collection) const
{
    return std::find(m_items.begin(), m_items.end(), collection) != m_items.end();
}

CollectionSet collectionsForKeys(const QStringList &keys)
{
    using R = RefreshCollection;
    static const std::vector<std::pair<QString, std::vector<R>>> table{
        {QStringLiteral("tasks"), {R::tasks, R::completedTasks, R::gamification}},
        {QStringLiteral("goals"), {R::goals, R::gamification}},
        {QStringLiteral("habits"), {R::habits, R::gamification}},
        {QStringLiteral("habit_checkins"), {R::habits, R::gamification}},
        {QStringLiteral("notes"), {R::notes}},
        {QStringLiteral("people"), {R::people}},
        {QStringLiteral("organizations"), {R::organizations}},
        {QStringLiteral("projects"), {R::projects}},
        {QStringLiteral("areas"), {R::areas}},
        {QStringLiteral("tags"), {R::tags, R::entityTags}},
        {QStringLiteral("favorites"), {R::favorites}},
        {QStringLiteral("sections"), {R::sections}},
        {QStringLiteral("links"), {R::links}},
    };
    CollectionSet set;
    for (const QString &key : keys)
        for (const auto &[name, collections] : table)
            if (name == key)
                for (R c : collections)
                    set.insert(c);
    return set;
}

std::vector<QCoro::Task<bool>> refreshCollection(const ContainerAccess &container,
                                           RefreshCollection collection)
{
    std::vector<QCoro::Task<bool>> results;
    for (const CollectionRefreshEntry &entry : collectionRefreshTable())
        if (entry.collection == collection) {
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
    std::vector<QCoro::Task<bool>> results;
    for (RefreshCollection c : collections.items())
        for (QCoro::Task<bool> &task : refreshCollection(container, c))
            results.push_back(std::move(task));
    return results;
}

void invalidateLinkUnits(Container &container)
{
    for (const toolkit::state::UnitBase *unit : linkUnits())
        container.invalidate(*unit);
}

void invalidateCollections(Container &container, const CollectionSet &collections)
{
    for (RefreshCollection c : collections.items()) {
        if (c == RefreshCollection::links) {
            invalidateLinkUnits(container);
            continue;
        }
        for (const CollectionInvalidationEntry &entry : collectionInvalidationTable())
            if (entry.collection == c)
                for (const toolkit::state::UnitBase *unit : entry.units)
                    container.invalidate(*unit);
    }
    for (const DerivedInvalidation &derived : derivedInvalidations()) {
        const bool touched = std::any_of(derived.anyOf.begin(), derived.anyOf.end(),
                                         [&](RefreshCollection c) { return collections.contains(c); });
        if (touched)
            for (const toolkit::state::UnitBase *unit : derived.units)
                container.invalidate(*unit);
    }
}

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
    if (!keys.isEmpty())
        appLog(syncCycleLogLine(keys, pullMs, refreshMs));
}

} // namespace core::sync
