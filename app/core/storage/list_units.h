#pragma once
// The cached list units of sections, areas with their projects, organizations, people and
// pinned filters, with the repository units that own their list sources.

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

// A list unit: loads cache first and takes a fresh list only when it differs.
template<typename T>
class ListNotifier : public toolkit::state::AsyncNotifier<QList<T>> {
public:
    // Publishes the list unless the unit already holds an equal one, record by record.
    void replaceIfChanged(QList<T> next)
    {
        if (!this->lifetime())
            return;
        const toolkit::state::AsyncValue<QList<T>> current = this->state();
        if (current.isData() && current.value() == next)
            return;
        this->setData(std::move(next));
    }

    // A reload after a write: loading with the list it holds still shown, then the fetched list.
    // Without the server (not online) the held list stays; a failed fetch is the error state,
    // still carrying the held list, so that no screen takes a reload for a missing record.
    QCoro::Task<> reload(std::shared_ptr<CacheFirstResource<T>> source)
    {
        const auto guard = this->lifetime();
        if (!guard)
            co_return;
        const toolkit::state::AsyncValue<QList<T>> held = this->state();
        this->setState(toolkit::state::AsyncValue<QList<T>>::loading().withPrevious(held));
        std::optional<QList<T>> fetched;
        std::exception_ptr failure;
        try {
            QCoro::Task<std::optional<QList<T>>> fetching = source->fetchAndStore();
            fetched = co_await std::move(fetching);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (failure) {
            this->setState(toolkit::state::AsyncValue<QList<T>>::error(
                               toolkit::state::AsyncError::of(failure))
                               .withPrevious(held));
            co_return;
        }
        if (fetched) {
            this->setData(std::move(*fetched));
            co_return;
        }
        const QList<T> *kept = held.valueOrNull();
        this->setData(kept ? *kept : QList<T>());
    }
    // Sets a list at once (an optimistic write's local step).
    void setList(QList<T> list)
    {
        ++m_localWrites;
        this->setData(std::move(list));
    }
    // The source's list, asked again (three times at most) while local writes land during its
    // fetch, since a list sent before a write may lack it; none when the source did not ask the
    // server. `overtaken`: a write landed during the last fetch too.
    struct FreshList {
        std::optional<QList<T>> list;
        bool overtaken = false;
    };
    template<typename Source>
    QCoro::Task<FreshList> fetchAfterLocalWrites(Source source)
    {
        const auto guard = this->lifetime();
        FreshList fresh;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::uint64_t writes = m_localWrites;
            auto fetching = source->fetchAndStore();
            fresh.list = co_await std::move(fetching);
            if (!guard || !fresh.list)
                co_return fresh;
            fresh.overtaken = m_localWrites != writes;
            if (!fresh.overtaken)
                break;
        }
        co_return fresh;
    }
    // The list it holds, also while reloading or after a failed reload; empty when it has none.
    [[nodiscard]] QList<T> current() const
    {
        const toolkit::state::AsyncValue<QList<T>> now = this->state();
        const QList<T> *list = now.valueOrNull();
        return list ? *list : QList<T>();
    }

protected:
    // A callback that outlives neither this notifier nor its unit.
    template<typename F>
    [[nodiscard]] std::function<void(QList<T>)> guarded(F onList)
    {
        return [this, guard = this->lifetime(), onList](QList<T> list) {
            if (!guard)
                return;
            onList(this, std::move(list));
        };
    }
    // Builds through cachedFetch. onFresh(self, list, taken) gets every later list; taken tells
    // it the list is the one this build already took.
    template<typename F>
    QCoro::Task<QList<T>> loadCacheFirst(std::shared_ptr<CacheFirstResource<T>> source, F onFresh)
    {
        TakenList<T> taken;
        std::function<void(QList<T>)> callback =
            guarded([taken, onFresh](ListNotifier *self, QList<T> list) {
                const bool already = taken.isTaken(list);
                onFresh(self, std::move(list), already);
            });
        QCoro::Task<QList<T>> loading = cachedFetch<T>(std::move(source), callback).toTask();
        QList<T> loaded = co_await std::move(loading);
        taken.take(loaded);
        co_return loaded;
    }
    QCoro::Task<QList<T>> loadCacheFirst(std::shared_ptr<CacheFirstResource<T>> source)
    {
        const std::uint64_t writes = m_localWrites;
        return loadCacheFirst(source, [source, writes](ListNotifier *self, QList<T> list, bool taken) {
            if (taken)
                return;
            // A local write landed while the fresh list was on its way: it may be newer than it.
            if (self->m_localWrites != writes)
                toolkit::async::runDetached(self->refetch(source), QStringLiteral("[cacheFirst] Refetch"));
            else
                self->replaceIfChanged(std::move(list));
        });
    }
    // Publishes the source's list unless local writes kept landing while it was asked for.
    QCoro::Task<> refetch(std::shared_ptr<CacheFirstResource<T>> source)
    {
        const auto guard = this->lifetime();
        QCoro::Task<FreshList> fetching = fetchAfterLocalWrites(std::move(source));
        FreshList fresh = co_await std::move(fetching);
        if (guard && fresh.list && !fresh.overtaken)
            replaceIfChanged(std::move(*fresh.list));
    }

private:
    // setList calls, so that a fetch can tell a local write landed while it was away.
    std::uint64_t m_localWrites = 0;
};

class SectionsNotifier final : public ListNotifier<models::Section> {
public:
    // Fetches the sections again without a loading state in between: the list is replaced when
    // it changed (a held failure gives way to it); a failure, or no server to ask, is logged and
    // leaves the unit as it was. True when a fresh list came.
    QCoro::Task<bool> refreshSilently();

protected:
    QCoro::Task<QList<models::Section>> build() override;
};

class AreasNotifier final : public ListNotifier<models::AreaWithProjects> {
protected:
    QCoro::Task<QList<models::AreaWithProjects>> build() override;
};

// The local edits of the organizations and people lists, each a new list (a refresh that left
// before the edit asks again): every record of the id replaced in place (nothing added when none
// has it); the record put first, after any of its id is dropped; every record of the id dropped.
class OrganizationsNotifier final : public ListNotifier<models::Organization> {
public:
    void replaceLocal(const models::Organization &organization);
    void insertLocal(models::Organization organization);
    void removeLocal(const QString &id);

protected:
    QCoro::Task<QList<models::Organization>> build() override;
};

class PeopleNotifier final : public ListNotifier<models::PersonWithOrg> {
public:
    void replaceLocal(const models::PersonWithOrg &person);
    void insertLocal(models::PersonWithOrg person);
    void removeLocal(const QString &id);

protected:
    QCoro::Task<QList<models::PersonWithOrg>> build() override;
};

class PinnedFiltersNotifier final : public ListNotifier<models::PinnedFilter> {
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
