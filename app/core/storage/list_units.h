#pragma once
// The cached list units of sections, areas with their projects, organizations, people and
// pinned filters, with the repository units that own their list sources.

#include "app/core/edits/list_notifier.h"
#include "app/core/storage/cache_first_resource.h"
#include "app/core/storage/entity_cache.h"
#include "app/core/storage/list_sources.h"
#include "app/models/area.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "app/models/pinned_filter.h"
#include "app/models/section.h"
#include "toolkit/state/state.h"

#include <QList>

#include <cstdint>
#include <memory>

namespace storage {

// How the list sources reach the server: the shared HTTP client's call and the connectivity
// service's online test, plugged in at start-up (tests plug in their own).
struct ListWiring {
    ServerCall call;
    std::function<bool()> isOnline;
};

class ListWiringNotifier final : public toolkit::state::Notifier<std::shared_ptr<const ListWiring>> {
public:
    void wire(ServerCall call, std::function<bool()> isOnline)
    {
        setState(std::make_shared<const ListWiring>(ListWiring{std::move(call), std::move(isOnline)}));
    }

protected:
    std::shared_ptr<const ListWiring> build() override;
};

// The window's one entity cache; the boot sequence hands in the configured instance. The default
// one lives in the platform's data folder, under the server and session of
// session::sessionScopeProvider.
class EntityCacheNotifier final : public toolkit::state::Notifier<std::shared_ptr<EntityCache>> {
public:
    void use(std::shared_ptr<EntityCache> cache) { setState(std::move(cache)); }

protected:
    std::shared_ptr<EntityCache> build() override;
};

template<typename T>
class ListRepository final {
public:
    ListRepository(std::shared_ptr<CacheFirstResource<T>> source, ServerCall call)
        : m_source(std::move(source)), m_call(std::move(call))
    {
    }
    [[nodiscard]] const std::shared_ptr<CacheFirstResource<T>> &source() const { return m_source; }
    [[nodiscard]] const ServerCall &call() const { return m_call; }

private:
    std::shared_ptr<CacheFirstResource<T>> m_source;
    ServerCall m_call;
};

using SectionRepository = ListRepository<models::Section>;
using AreaRepository = ListRepository<models::AreaWithProjects>;
using OrganizationRepository = ListRepository<models::Organization>;
using PersonRepository = ListRepository<models::PersonWithOrg>;
using FilterRepository = ListRepository<models::PinnedFilter>;

// POST "/filters/defaults": the server makes the default filters and answers with them.
QCoro::Task<QList<models::PinnedFilter>> seedDefaultFilters(ServerCall call);

// Builds a list unit cache first (cachedFetch). onFresh(list, fresh, taken) gets every later
// list; taken tells it the list is the one this build already took.
template<typename T, typename F>
QCoro::Task<QList<T>> loadCacheFirst(edits::ListNotifier<T> &list, std::shared_ptr<CacheFirstResource<T>> source,
                                     F onFresh)
{
    TakenList<T> taken;
    edits::ListNotifier<T> *self = &list;
    std::function<void(QList<T>)> callback = [self, guard = list.lifetime(), taken, onFresh](QList<T> fresh) {
        // A callback that outlives neither the notifier nor its unit.
        if (!guard)
            return;
        const bool already = taken.isTaken(fresh);
        onFresh(self, std::move(fresh), already);
    };
    QCoro::Task<QList<T>> loading = cachedFetch<T>(std::move(source), callback).toTask();
    QList<T> loaded = co_await std::move(loading);
    taken.take(loaded);
    co_return loaded;
}
template<typename T>
QCoro::Task<QList<T>> loadCacheFirst(edits::ListNotifier<T> &list, std::shared_ptr<CacheFirstResource<T>> source)
{
    const std::uint64_t writes = list.localWrites();
    return loadCacheFirst(list, source, [source, writes](edits::ListNotifier<T> *self, QList<T> fresh, bool taken) {
        if (taken)
            return;
        // A local write landed while the fresh list was on its way: it may be newer than it.
        if (self->localWrites() != writes)
            toolkit::async::runDetached(self->refetch(source), QStringLiteral("[cacheFirst] Refetch"));
        else
            self->replaceIfChanged(std::move(fresh));
    });
}

class SectionsNotifier final : public edits::ListNotifier<models::Section> {
public:
    // Fetches the sections again without a loading state in between: the list is replaced when
    // it changed (a held failure gives way to it); a failure, or no server to ask, is logged and
    // leaves the unit as it was. True when a fresh list came.
    QCoro::Task<bool> refreshSilently();

protected:
    QCoro::Task<QList<models::Section>> build() override;
};

class AreasNotifier final : public edits::ListNotifier<models::AreaWithProjects> {
protected:
    QCoro::Task<QList<models::AreaWithProjects>> build() override;
};

// The local edits of the organizations and people lists, each a new list (a refresh that left
// before the edit asks again): every record of the id replaced in place (nothing added when none
// has it); the record put first, after any of its id is dropped; every record of the id dropped.
class OrganizationsNotifier final : public edits::ListNotifier<models::Organization> {
public:
    void replaceLocal(const models::Organization &organization);
    void insertLocal(models::Organization organization);
    void removeLocal(const QString &id);

protected:
    QCoro::Task<QList<models::Organization>> build() override;
};

class PeopleNotifier final : public edits::ListNotifier<models::PersonWithOrg> {
public:
    void replaceLocal(const models::PersonWithOrg &person);
    void insertLocal(models::PersonWithOrg person);
    void removeLocal(const QString &id);

protected:
    QCoro::Task<QList<models::PersonWithOrg>> build() override;
};

class PinnedFiltersNotifier final : public edits::ListNotifier<models::PinnedFilter> {
public:
    // An empty list asks the server for the default filters; others replace when they differ.
    void onFreshList(QList<models::PinnedFilter> list);
    // One seeding at a time; a failure is logged and leaves the unit as it was.
    QCoro::Task<> seedDefaults();
    [[nodiscard]] bool isSeeding() const { return m_seeding; }
    // Local edits; every other filter keeps its place.
    void insertLocal(models::PinnedFilter filter);
    void removeLocal(const QString &id);
    // Replaces every filter of its id; adds nothing when none has it.
    void replaceLocal(const models::PinnedFilter &filter);

protected:
    QCoro::Task<QList<models::PinnedFilter>> build() override;

private:
    bool m_seeding = false;
};

extern const toolkit::state::NotifierUnit<ListWiringNotifier> listWiringProvider;
extern const toolkit::state::NotifierUnit<EntityCacheNotifier> entityCacheProvider;

extern const toolkit::state::ComputedUnit<std::shared_ptr<SectionRepository>> sectionRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<AreaRepository>> areaRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<OrganizationRepository>>
    organizationRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<PersonRepository>> personRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<FilterRepository>> filterRepositoryProvider;

extern const toolkit::state::AsyncNotifierUnit<SectionsNotifier> sectionsProvider;
extern const toolkit::state::AsyncNotifierUnit<AreasNotifier> areasWithProjectsProvider;
extern const toolkit::state::AsyncNotifierUnit<OrganizationsNotifier> organizationsProvider;
extern const toolkit::state::AsyncNotifierUnit<PeopleNotifier> peopleProvider;
extern const toolkit::state::AsyncNotifierUnit<PinnedFiltersNotifier> pinnedFiltersProvider;

} // namespace storage
