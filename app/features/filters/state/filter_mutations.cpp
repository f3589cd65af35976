/*
 * Sends creates, updates and deletes of filters to the server and keeps the loaded list and the
 * entity cache in step. Each public method reads the list notifier and the write dependencies,
 * then packs its local steps and its request into an OptimisticEdit that runOptimisticEdit carries
 * out. The helpers do the request first and the cache write after it, so the cache is not touched
 * by a request that throws. Steps that edit the list hold it by reference, which is why the list's
 * lifetime goes along with them.
 */
#include "app/features/filters/state/filter_mutations.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/http_types.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QUuid>

#include <algorithm>

namespace filters {

namespace ts = toolkit::state;
using models::PinnedFilter;
using toolkit::json::Json;
using toolkit::json::JsonText;

namespace {

// Passed by value into the coroutines, so the client and the cache stay alive until a write ends,
// even when the notifier that began it is gone.
struct FilterWrites {
    std::shared_ptr<api::HttpClient> client;
    std::shared_ptr<storage::EntityCache> cache;
};

// The reply read as a filter and kept in the "filter" collection under `id`.
QCoro::Task<PinnedFilter> sendFilter(FilterWrites writes, repositories::WriteCall call, QString id)
{
    // Taken before the request goes out, so the cache write after the reply is given the scope the
    // request began under, not whichever one is current by then.
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(writes.cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(writes.client, std::move(call));
    const JsonText body = co_await std::move(sending);
    PinnedFilter filter = models::fromJson<PinnedFilter>(body.tree());
    // The server has it: a cache that fails to follow is stale, and the write no failure.
    QCoro::Task<> caching = repositories::followInCache(
        repositories::cacheUpsert(writes.cache, scope, QStringLiteral("filter"), std::move(id), body.tree()),
        QStringLiteral("[FilterMutations] Save"));
    co_await std::move(caching);
    co_return filter;
}

// An ordinary function that returns the cache's task: the scope is read at the call itself, not
// when the task is awaited.
QCoro::Task<> keepFilter(FilterWrites writes, PinnedFilter filter)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(writes.cache);
    return repositories::cacheUpsert(writes.cache, scope, QStringLiteral("filter"), filter.id, models::toJson(filter));
}

// The result is true whenever the coroutine finishes; it only gives the edit a value type. A
// failed request leaves as an exception before the cache entry is removed.
QCoro::Task<bool> removeFilter(FilterWrites writes, QString id)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(writes.cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        writes.client,
        repositories::WriteCall{QStringLiteral("DELETE"), QStringLiteral("/filters/") + api::pathSegment(id), {}});
    (void)co_await std::move(sending);
    QCoro::Task<> uncaching = repositories::followInCache(
        repositories::cacheRemove(writes.cache, scope, QStringLiteral("filter"), std::move(id)),
        QStringLiteral("[FilterMutations] Delete"));
    co_await std::move(uncaching);
    co_return true;
}

FilterWrites writesOf(const ts::Ref &ref)
{
    return FilterWrites{ref.read(api::apiClientProvider), ref.read(storage::entityCacheProvider)};
}

// Returns a copy, not a pointer into the list, so callers can keep it for an undo after the list
// has changed.
std::optional<PinnedFilter> findIn(const QList<PinnedFilter> &list, const QString &id)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const PinnedFilter &f) { return f.id == id; });
    return it == list.end() ? std::nullopt : std::optional(*it);
}

} // namespace

QCoro::Task<PinnedFilter> FilterMutations::createFilter(models::CreatePinnedFilterRequest request)
{
    // Settled before the request is copied anywhere: the POST body, the cache key and the local
    // filter must all carry this one id. An id given by the caller is kept.
    if (!request.id)
        request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ts::Ref handle = ref();
    storage::PinnedFiltersNotifier &list = handle.notifier(storage::pinnedFiltersProvider);
    const FilterWrites writes = writesOf(handle);
    // Stands in for the server's filter when there is no reply, with both timestamps set to the
    // same moment of the local clock.
    PinnedFilter local;
    local.id = *request.id;
    local.name = request.name;
    local.color = request.color;
    local.criteria = request.criteria;
    local.createdAt = toolkit::time::clock().now();
    local.updatedAt = local.createdAt;

    edits::OptimisticEdit<PinnedFilter> edit;
    edit.apply = [] {}; // shown once the server has it
    edit.call = [writes, request] {
        return sendFilter(
            writes, repositories::WriteCall{QStringLiteral("POST"), QStringLiteral("/filters"), models::toJson(request)},
            *request.id);
    };
    edit.commit = [&list](PinnedFilter created) -> QCoro::Task<> {
        list.insertLocal(std::move(created));
        co_return;
    };
    // Without a reply sendFilter never gets to its cache write, so the local filter is cached from
    // here, detached from the edit.
    edit.keepOffline = [&list, writes, local] {
        list.insertLocal(local);
        toolkit::async::runDetached(keepFilter(writes, local), QStringLiteral("[FilterMutations] Offline cache write"));
    };
    // Nothing to take back, since apply shows nothing.
    edit.undo = [] {};
    // Every step but the call edits the list, so the list's lifetime is the owner.
    QCoro::Task<std::optional<PinnedFilter>> running =
        edits::runOptimisticEdit<PinnedFilter>(list.lifetime(), std::move(edit));
    const std::optional<PinnedFilter> created = co_await std::move(running);
    co_return created.value_or(local);
}

QCoro::Task<PinnedFilter> FilterMutations::updateFilter(QString id, models::UpdatePinnedFilterRequest request)
{
    const ts::Ref handle = ref();
    storage::PinnedFiltersNotifier &list = handle.notifier(storage::pinnedFiltersProvider);
    // Taken before any suspension; the branch without a local copy tests it after its await,
    // before it touches the list reference.
    const auto listAlive = list.lifetime();
    const FilterWrites writes = writesOf(handle);
    // Shared by both paths below. It captures copies, so it can run after this call's arguments
    // have been used up.
    const auto send = [writes, id, request] {
        return sendFilter(
            writes,
            repositories::WriteCall{QStringLiteral("PUT"), QStringLiteral("/filters/") + api::pathSegment(id),
                                    models::toJson(request)},
            id);
    };
    const std::optional<PinnedFilter> before = findIn(list.current(), id);
    if (!before) {
        QCoro::Task<PinnedFilter> sending = send();
        PinnedFilter updated = co_await std::move(sending);
        if (listAlive)
            list.replaceLocal(updated);
        co_return updated;
    }
    // Starting from the old filter keeps the fields the request does not set, such as the id and
    // the creation time. updatedAt also keeps its old value until the server's filter replaces
    // this one.
    PinnedFilter edited = *before;
    edited.name = request.name;
    edited.color = request.color;
    edited.criteria = request.criteria;

    edits::OptimisticEdit<PinnedFilter> edit;
    edit.apply = [&list, edited] { list.replaceLocal(edited); };
    edit.call = send;
    edit.commit = [&list](PinnedFilter server) -> QCoro::Task<> {
        list.replaceLocal(server);
        co_return;
    };
    // Puts back the whole filter as it was before the edit, not single fields.
    edit.undo = [&list, before] { list.replaceLocal(*before); };
    QCoro::Task<std::optional<PinnedFilter>> running = edits::runOptimisticEdit<PinnedFilter>(listAlive, std::move(edit));
    const std::optional<PinnedFilter> updated = co_await std::move(running);
    // With no value from the server, the caller gets the same edited filter that apply put in the
    // list.
    co_return updated.value_or(edited);
}

QCoro::Task<> FilterMutations::deleteFilter(QString id)
{
    const ts::Ref handle = ref();
    storage::PinnedFiltersNotifier &list = handle.notifier(storage::pinnedFiltersProvider);
    // Copied before removeLocal takes it out, because the undo needs the complete filter and not
    // just its id.
    const std::optional<PinnedFilter> removed = findIn(list.current(), id);
    if (!removed)
        co_return;
    const FilterWrites writes = writesOf(handle);
    edits::OptimisticEdit<bool> edit;
    edit.apply = [&list, id] { list.removeLocal(id); };
    edit.call = [writes, id] { return removeFilter(writes, id); };
    edit.commit = [](bool) -> QCoro::Task<> { co_return; };
    // Back at the end of the list, not at its old place.
    edit.undo = [&list, removed] { list.insertLocal(*removed); };
    QCoro::Task<std::optional<bool>> running = edits::runOptimisticEdit<bool>(list.lifetime(), std::move(edit));
    (void)co_await std::move(running);
}

const ts::NotifierUnit<FilterMutations> filterMutationsProvider(QStringLiteral("filterMutationsProvider"),
                                                                ts::Life::Kept);

} // namespace filters
