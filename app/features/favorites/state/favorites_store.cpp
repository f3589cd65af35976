/*
 * Holds the favourites list and its traffic with the server. FavoriteRepository makes the requests
 * and decodes the replies; FavoritesNotifier owns the list and changes it through toggle, add,
 * remove and reorder. Those changes go through write, which pairs the local change with a request
 * and reloads from the server when the request is refused. Because loads and writes overlap, each
 * continuation after an await has to consider that the notifier may be gone or the list may have
 * changed meanwhile.
 */
#include "app/features/favorites/state/favorites_store.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/api/http_types.h"
#include "app/core/edits/optimistic_edit.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <algorithm>

namespace favorites {

using toolkit::json::Json;
using toolkit::state::Life;
using toolkit::state::Nothing;
using toolkit::state::Ref;

namespace {

// The type's text in request bodies, in the delete path and in favoriteKey, so all three agree on
// the spelling.
QString wire(FavoriteType type)
{
    return QString::fromLatin1(models::enumWire(type).data(), qsizetype(models::enumWire(type).size()));
}

Json itemJson(const QString &entityId, FavoriteType type)
{
    Json item = Json::object();
    item["entity_id"] = entityId.toStdString();
    item["entity_type"] = wire(type).toStdString();
    return item;
}

bool sameItem(const Favorite &f, const QString &entityId, FavoriteType type)
{
    return f.entityId == entityId && f.type == type;
}

} // namespace

// ---- repository -------------------------------------------------------------------------

QCoro::Task<QList<Favorite>> FavoriteRepository::getFavorites() const
{
    auto call = api::guardApi(m_client->get(QStringLiteral("/favorites")));
    const api::ApiResponse reply = co_await std::move(call);
    // A reply that is no list is an error, never "no favourites".
    co_return api::decodeReplyList<Favorite>(reply.data, QStringLiteral("FavoriteRepository.getFavorites"));
}

// The reply is the server's own entry, which add puts in place of the provisional one.
QCoro::Task<Favorite> FavoriteRepository::addFavorite(QString entityId, FavoriteType type) const
{
    auto call = api::guardApi(m_client->post(QStringLiteral("/favorites"), itemJson(entityId, type)));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReply<Favorite>(reply.data);
}

QCoro::Task<> FavoriteRepository::removeFavorite(QString entityId, FavoriteType type) const
{
    // Type and id together name the favourite in the path; the id goes through pathSegment so that
    // its characters cannot split the path.
    auto call = api::guardApi(
        m_client->del(QStringLiteral("/favorites/") + wire(type) + QLatin1Char('/') + api::pathSegment(entityId)));
    (void)co_await std::move(call);
}

QCoro::Task<QList<Favorite>> FavoriteRepository::reorderFavorites(QList<Favorite> ordered) const
{
    // The order travels as the position in the array. The sortOrder values are not sent.
    Json items = Json::array();
    for (const Favorite &f : ordered)
        items.push_back(itemJson(f.entityId, f.type));
    Json body = Json::object();
    body["items"] = std::move(items);
    auto call = api::guardApi(m_client->put(QStringLiteral("/favorites/reorder"), body));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReplyList<Favorite>(reply.data, QStringLiteral("FavoriteRepository.reorderFavorites"));
}

// Watching the client means a changed client gives a new repository, and build, which watches this
// provider, runs again with it.
const toolkit::state::ComputedUnit<std::shared_ptr<FavoriteRepository>> favoriteRepositoryProvider(
    QStringLiteral("favoriteRepositoryProvider"), Life::Kept, [](Ref ref) {
        return std::make_shared<FavoriteRepository>(ref.watch(api::apiClientProvider));
    });

// ---- the unit ---------------------------------------------------------------------------

QCoro::Task<QList<Favorite>> FavoritesNotifier::build()
{
    const auto guard = lifetime();
    // Taken before the request starts: a count that differs after the await shows that a local
    // write happened while the reply was on its way.
    const std::uint64_t writesAt = localWrites();
    const std::shared_ptr<FavoriteRepository> repository = ref().watch(favoriteRepositoryProvider);
    QCoro::Task<QList<Favorite>> loading = repository->getFavorites();
    QList<Favorite> list = co_await std::move(loading);
    // A write shown meanwhile (a toggle before this load) knows better than this older list.
    if (guard && localWrites() != writesAt)
        co_return current();
    co_return list;
}

// The visible way to load again: the state turns to loading first, and a failed request ends as
// the error state instead of an exception to the caller. Nothing is set once the notifier's
// lifetime is over.
QCoro::Task<> FavoritesNotifier::reload()
{
    const auto guard = lifetime();
    setState(toolkit::state::AsyncValue<QList<Favorite>>::loading());
    const std::shared_ptr<FavoriteRepository> repository = ref().read(favoriteRepositoryProvider);
    try {
        QCoro::Task<QList<Favorite>> loading = repository->getFavorites();
        QList<Favorite> list = co_await std::move(loading);
        if (guard)
            setData(std::move(list));
    } catch (...) {
        if (guard)
            setState(toolkit::state::AsyncValue<QList<Favorite>>::error(
                toolkit::state::AsyncError::of(std::current_exception())));
    }
}

// Refreshes without a loading state and without showing an error; a failure is logged and leaves
// the present list in place. The result is false when the fetch failed or the notifier went away
// meanwhile.
QCoro::Task<bool> FavoritesNotifier::refreshSilently()
{
    const auto guard = lifetime();
    const std::shared_ptr<FavoriteRepository> repository = ref().read(favoriteRepositoryProvider);
    try {
        QCoro::Task<FreshList> fetching =
            fetchAfterLocalWrites([repository]() -> QCoro::Task<std::optional<QList<Favorite>>> {
                QCoro::Task<QList<Favorite>> loading = repository->getFavorites();
                co_return co_await std::move(loading);
            });
        FreshList fresh = co_await std::move(fetching);
        if (!guard)
            co_return false;
        // An overtaken list is older than a local write, so it is dropped, and this still counts
        // as success. The list is read only when it was not overtaken.
        if (!fresh.overtaken)
            replaceIfChanged(std::move(*fresh.list));
        co_return true;
    } catch (...) {
        appLog(QStringLiteral("[FavoritesNotifier] Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return false;
}

// What write does after a refusal: it logs the cause, then replaces the optimistic list by
// reloading, since there is no local snapshot to return to.
QCoro::Task<> FavoritesNotifier::failed(QString what, std::exception_ptr error)
{
    appLog(QStringLiteral("[FavoritesNotifier] ") + what + QStringLiteral(" failed: ")
           + toolkit::async::describeException(error));
    QCoro::Task<> reloading = reload();
    co_await std::move(reloading);
}

// Adds or removes depending on whether the item is in the current list. If the first load here
// fails, the exception goes to the caller and nothing is written.
QCoro::Task<> FavoritesNotifier::toggle(QString entityId, FavoriteType type)
{
    const auto guard = lifetime();
    if (!state().hasValue()) {
        // Not loaded yet: the server's list decides, or a favourite it has would be added twice.
        const std::shared_ptr<FavoriteRepository> repository = ref().read(favoriteRepositoryProvider);
        QCoro::Task<QList<Favorite>> loading = repository->getFavorites();
        QList<Favorite> loaded = co_await std::move(loading);
        if (!guard)
            co_return;
        // Checked again because another load may have filled the state during the await, and that
        // list must not be overwritten.
        if (!state().hasValue())
            setList(std::move(loaded));
    }
    // Read after the wait, so the choice rests on the list as it is now.
    const QList<Favorite> list = current();
    const bool present = std::any_of(list.begin(), list.end(),
                                     [&](const Favorite &f) { return sameItem(f, entityId, type); });
    QCoro::Task<> writing = present ? remove(entityId, type) : add(entityId, type);
    co_await std::move(writing);
}

// The shared course of add, remove and reorder: apply shows the change, call sends it, and commit
// takes the server's reply into the list. R is the type of that reply.
template<typename R>
QCoro::Task<> FavoritesNotifier::write(QString what, std::function<void()> apply,
                                       std::function<QCoro::Task<R>()> call, std::function<void(R)> commit)
{
    // Shared between call, which stores the exception, and afterUndo, which reports it. Both
    // closures move into the edit, so a local variable captured by reference would not do.
    const auto failure = std::make_shared<std::exception_ptr>();
    edits::OptimisticEdit<R> edit;
    edit.apply = std::move(apply);
    edit.call = [call = std::move(call), failure]() -> QCoro::Task<R> {
        try {
            QCoro::Task<R> sending = call();
            co_return co_await std::move(sending);
        } catch (...) {
            *failure = std::current_exception();
            // Thrown again so that the edit runner sees the failure too; catching it here only
            // keeps a copy for the log.
            throw;
        }
    };
    edit.commit = [commit = std::move(commit)](R saved) -> QCoro::Task<> {
        commit(std::move(saved));
        co_return;
    };
    // Queued offline, the replay makes it; the local change stands meanwhile. Refused, the list
    // is the server's again.
    edit.undo = [] {};
    edit.afterUndo = [this, what, failure] { return failed(what, *failure); };
    QCoro::Task<std::optional<R>> running = edits::runOptimisticEdit<R>(lifetime(), std::move(edit));
    (void)co_await std::move(running);
}

// Adding an item that is already in the list does nothing and sends no request.
QCoro::Task<> FavoritesNotifier::add(QString entityId, FavoriteType type)
{
    QList<Favorite> list = current();
    if (std::any_of(list.begin(), list.end(), [&](const Favorite &f) { return sameItem(f, entityId, type); }))
        co_return;
    qint64 highest = 0;
    for (const Favorite &f : list)
        highest = std::max(highest, f.sortOrder);
    Favorite local;
    local.entityId = entityId;
    local.type = type;
    // New entries go to the end in steps of 1000: after a highest value of 3000 the new one gets
    // 4000, and the first entry of an empty list gets 1000. The server's entry replaces this value
    // on commit.
    local.sortOrder = list.isEmpty() ? 1000 : highest + 1000;
    local.createdAt = toolkit::time::clock().now().toLocal();
    list.append(local);
    const std::shared_ptr<FavoriteRepository> repository = ref().read(favoriteRepositoryProvider);
    QCoro::Task<> writing = write<Favorite>(
        QStringLiteral("Add favorite"), [this, list] { setList(list); },
        [repository, entityId, type] { return repository->addFavorite(entityId, type); },
        [this, entityId, type](Favorite saved) {
            // By item, not by place: a remove or reorder meanwhile keeps its effect.
            QList<Favorite> now = current();
            for (Favorite &f : now)
                if (sameItem(f, entityId, type))
                    f = saved;
            setList(now);
        });
    co_await std::move(writing);
}

// Takes out every entry with this id and type. The request is sent even when the list held none.
QCoro::Task<> FavoritesNotifier::remove(QString entityId, FavoriteType type)
{
    QList<Favorite> list = current();
    list.removeIf([&](const Favorite &f) { return sameItem(f, entityId, type); });
    const std::shared_ptr<FavoriteRepository> repository = ref().read(favoriteRepositoryProvider);
    // The delete has no reply to keep, so Nothing stands in as the result type and the commit is
    // empty.
    QCoro::Task<> writing = write<Nothing>(
        QStringLiteral("Remove favorite"), [this, list] { setList(list); },
        [repository, entityId, type]() -> QCoro::Task<Nothing> {
            QCoro::Task<> removing = repository->removeFavorite(entityId, type);
            co_await std::move(removing);
            co_return Nothing{};
        },
        [](Nothing) {});
    co_await std::move(writing);
}

// Expects the whole list in its new order, because that list replaces the current one.
QCoro::Task<> FavoritesNotifier::reorder(QList<Favorite> ordered)
{
    // Numbers the entries by position, so three favourites get 0, 1000 and 2000 and the next one
    // added gets 3000.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        ordered[i].sortOrder = i * 1000;
    const std::shared_ptr<FavoriteRepository> repository = ref().read(favoriteRepositoryProvider);
    QCoro::Task<> writing = write<QList<Favorite>>(
        QStringLiteral("Reorder favorites"), [this, ordered] { setList(ordered); },
        [repository, ordered] { return repository->reorderFavorites(ordered); },
        [this](QList<Favorite> saved) { setList(std::move(saved)); });
    co_await std::move(writing);
}

const toolkit::state::AsyncNotifierUnit<FavoritesNotifier> favoritesProvider(
    QStringLiteral("favoritesProvider"), Life::Kept);

// Builds the key that isFavoritedProvider compares with: the id first, then the type as its wire
// text.
FavoriteKey favoriteKey(const QString &entityId, FavoriteType type)
{
    return {entityId, wire(type)};
}

const toolkit::state::ComputedFamily<bool, FavoriteKey> isFavoritedProvider(
    QStringLiteral("isFavoritedProvider"), [](Ref ref, const FavoriteKey &item) {
        const toolkit::state::AsyncValue<QList<Favorite>> value = ref.watch(favoritesProvider);
        const QList<Favorite> *list = value.valueOrNull();
        // No list yet, whether still loading or failed, reads as not a favourite. Watching the
        // list makes the answer follow later changes.
        if (!list)
            return false;
        return std::any_of(list->begin(), list->end(), [&](const Favorite &f) {
            return f.entityId == std::get<0>(item) && wire(f.type) == std::get<1>(item);
        });
    });

} // namespace favorites
