#include "app/core/storage/list_units.h"

#include "app/core/session/session_scope_units.h"

#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace storage {

using toolkit::state::Life;
using toolkit::state::Ref;

namespace {

QCoro::Task<JsonText> notWired(ServerRequest request)
{
    throw std::runtime_error("no server connection is wired for " + request.path.toStdString());
    co_return JsonText();
}

template<typename T>
std::shared_ptr<ListRepository<T>> makeRepository(Ref ref, const QString &kind)
{
    const std::shared_ptr<EntityCache> cache = ref.watch(entityCacheProvider);
    const std::shared_ptr<const ListWiring> wiring = ref.watch(listWiringProvider);
    auto source = makeListSource<T>(kind, cache, wiring->isOnline, wiring->call);
    return std::make_shared<ListRepository<T>>(std::move(source), wiring->call);
}

// The list edits the notifiers share; each leaves the records themselves as they are.
template<typename T>
QList<T> replacedById(QList<T> list, const T &record)
{
    for (T &held : list)
        if (held.id == record.id)
            held = record;
    return list;
}

template<typename T>
QList<T> removedById(QList<T> list, const QString &id)
{
    list.removeIf([&id](const T &held) { return held.id == id; });
    return list;
}

template<typename T>
QList<T> firstDroppingItsId(const QList<T> &list, T record)
{
    QList<T> next;
    next.reserve(list.size() + 1);
    const QString id = record.id;
    next.append(std::move(record));
    for (const T &held : list)
        if (held.id != id)
            next.append(held);
    return next;
}

} // namespace

std::shared_ptr<const ListWiring> ListWiringNotifier::build()
{
    return std::make_shared<const ListWiring>(ListWiring{notWired, [] { return true; }});
}

std::shared_ptr<EntityCache> EntityCacheNotifier::build()
{
    // The folder follows the window's server and every write is checked against its session.
    const std::shared_ptr<const session::SessionScopeSource> scope =
        ref().watch(session::sessionScopeProvider);
    EntityCache::Options options;
    options.baseUrlReader = [scope] { return scope->baseUrl(); };
    options.scopeKeyOf = [scope](const QString &baseUrl) { return scope->serverKeyOf(baseUrl); };
    options.sessionScope = [scope] { return scope->current(); };
    return std::make_shared<EntityCache>(std::move(options));
}

QCoro::Task<QList<models::PinnedFilter>> seedDefaultFilters(ServerCall call)
{
    QCoro::Task<JsonText> asking = call(
        ServerRequest{QStringLiteral("POST"), QStringLiteral("/filters/defaults"), Json::object(), {}});
    const JsonText body = co_await std::move(asking);
    const Json &reply = body.tree();
    QList<models::PinnedFilter> filters;
    if (reply.is_null())
        co_return filters;
    if (!reply.is_array())
        throw ListReplyError(QStringLiteral("Invalid response format: expected list of filters"),
                             reply);
    for (const Json &row : reply)
        filters.push_back(models::fromJson<models::PinnedFilter>(row));
    co_return filters;
}

// ---- list units -------------------------------------------------------------------------

QCoro::Task<QList<models::Section>> SectionsNotifier::build()
{
    return loadCacheFirst(*this, ref().watch(sectionRepositoryProvider)->source());
}

QCoro::Task<bool> SectionsNotifier::refreshSilently()
{
    const auto guard = lifetime();
    if (!guard)
        co_return false;
    try {
        const std::shared_ptr<CacheFirstResource<models::Section>> source =
            ref().read(sectionRepositoryProvider)->source();
        QCoro::Task<FreshList> fetching = fetchAfterLocalWrites(source);
        FreshList fresh = co_await std::move(fetching);
        if (!guard)
            co_return false;
        if (!fresh.list) {
            appLog(QStringLiteral("[SectionsNotifier] Silent refresh skipped: not online"));
            co_return false;
        }
        if (!fresh.overtaken)
            replaceIfChanged(std::move(*fresh.list));
        co_return true;
    } catch (...) {
        appLog(QStringLiteral("[SectionsNotifier] Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<QList<models::AreaWithProjects>> AreasNotifier::build()
{
    return loadCacheFirst(*this, ref().watch(areaRepositoryProvider)->source());
}

QCoro::Task<QList<models::Organization>> OrganizationsNotifier::build()
{
    return loadCacheFirst(*this, ref().watch(organizationRepositoryProvider)->source());
}

void OrganizationsNotifier::replaceLocal(const models::Organization &organization)
{
    setList(replacedById(current(), organization));
}

void OrganizationsNotifier::insertLocal(models::Organization organization)
{
    setList(firstDroppingItsId(current(), std::move(organization)));
}

void OrganizationsNotifier::removeLocal(const QString &id)
{
    setList(removedById(current(), id));
}

QCoro::Task<QList<models::PersonWithOrg>> PeopleNotifier::build()
{
    return loadCacheFirst(*this, ref().watch(personRepositoryProvider)->source());
}

void PeopleNotifier::replaceLocal(const models::PersonWithOrg &person)
{
    setList(replacedById(current(), person));
}

void PeopleNotifier::insertLocal(models::PersonWithOrg person)
{
    setList(firstDroppingItsId(current(), std::move(person)));
}

void PeopleNotifier::removeLocal(const QString &id)
{
    setList(removedById(current(), id));
}

QCoro::Task<QList<models::PinnedFilter>> PinnedFiltersNotifier::build()
{
    auto source = ref().watch(filterRepositoryProvider)->source();
    // An empty list still asks for the defaults, even when it is the one the build took.
    return loadCacheFirst(*this, std::move(source),
                          [](ListNotifier *self, QList<models::PinnedFilter> list, bool taken) {
                              if (!taken || list.isEmpty())
                                  static_cast<PinnedFiltersNotifier *>(self)->onFreshList(
                                      std::move(list));
                          });
}

void PinnedFiltersNotifier::onFreshList(QList<models::PinnedFilter> list)
{
    if (!list.isEmpty()) {
        replaceIfChanged(std::move(list));
        return;
    }
    toolkit::async::runDetached(seedDefaults(), QStringLiteral("[PinnedFiltersNotifier] Seeding"));
}

QCoro::Task<> PinnedFiltersNotifier::seedDefaults()
{
    const auto guard = lifetime();
    if (m_seeding || !guard)
        co_return;
    m_seeding = true;
    try {
        const ServerCall call = ref().read(filterRepositoryProvider)->call();
        QCoro::Task<QList<models::PinnedFilter>> seeding = seedDefaultFilters(call);
        QList<models::PinnedFilter> seeded = co_await std::move(seeding);
        if (!guard)
            co_return;
        m_seeding = false;
        const auto current = state();
        const QList<models::PinnedFilter> held =
            current.hasValue() ? current.value() : QList<models::PinnedFilter>();
        if (!(held == seeded) || !current.isData())
            setData(std::move(seeded));
    } catch (...) {
        if (!guard)
            co_return;
        m_seeding = false;
        appLog(QStringLiteral("[PinnedFiltersNotifier] Default seeding failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

void PinnedFiltersNotifier::insertLocal(models::PinnedFilter filter)
{
    QList<models::PinnedFilter> list = current();
    list.append(std::move(filter));
    setList(std::move(list));
}

void PinnedFiltersNotifier::removeLocal(const QString &id)
{
    setList(removedById(current(), id));
}

void PinnedFiltersNotifier::replaceLocal(const models::PinnedFilter &filter)
{
    setList(replacedById(current(), filter));
}

// ---- declarations -----------------------------------------------------------------------

const toolkit::state::NotifierUnit<ListWiringNotifier> listWiringProvider{
    QStringLiteral("listWiringProvider"), Life::Kept};
const toolkit::state::NotifierUnit<EntityCacheNotifier> entityCacheProvider{
    QStringLiteral("entityCacheProvider"), Life::Kept};

const toolkit::state::ComputedUnit<std::shared_ptr<SectionRepository>> sectionRepositoryProvider{
    QStringLiteral("sectionRepositoryProvider"), Life::Dropped,
    [](Ref ref) { return makeRepository<models::Section>(ref, QStringLiteral("section")); }};
const toolkit::state::ComputedUnit<std::shared_ptr<AreaRepository>> areaRepositoryProvider{
    QStringLiteral("areaRepositoryProvider"), Life::Dropped, [](Ref ref) {
        return makeRepository<models::AreaWithProjects>(ref, QStringLiteral("area_with_projects"));
    }};
const toolkit::state::ComputedUnit<std::shared_ptr<OrganizationRepository>>
    organizationRepositoryProvider{
        QStringLiteral("organizationRepositoryProvider"), Life::Dropped, [](Ref ref) {
            return makeRepository<models::Organization>(ref, QStringLiteral("organization"));
        }};
const toolkit::state::ComputedUnit<std::shared_ptr<PersonRepository>> personRepositoryProvider{
    QStringLiteral("personRepositoryProvider"), Life::Dropped,
    [](Ref ref) { return makeRepository<models::PersonWithOrg>(ref, QStringLiteral("person")); }};
const toolkit::state::ComputedUnit<std::shared_ptr<FilterRepository>> filterRepositoryProvider{
    QStringLiteral("filterRepositoryProvider"), Life::Dropped,
    [](Ref ref) { return makeRepository<models::PinnedFilter>(ref, QStringLiteral("filter")); }};

const toolkit::state::AsyncNotifierUnit<SectionsNotifier> sectionsProvider{
    QStringLiteral("sectionsProvider"), Life::Kept};
const toolkit::state::AsyncNotifierUnit<AreasNotifier> areasWithProjectsProvider{
    QStringLiteral("areasWithProjectsProvider"), Life::Kept};
const toolkit::state::AsyncNotifierUnit<OrganizationsNotifier> organizationsProvider{
    QStringLiteral("organizationsProvider"), Life::Kept};
const toolkit::state::AsyncNotifierUnit<PeopleNotifier> peopleProvider{
    QStringLiteral("peopleProvider"), Life::Kept};
const toolkit::state::AsyncNotifierUnit<PinnedFiltersNotifier> pinnedFiltersProvider{
    QStringLiteral("pinnedFiltersProvider"), Life::Kept};

} // namespace storage
