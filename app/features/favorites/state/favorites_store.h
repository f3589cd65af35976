#pragma once
// The signed-in user's favourites: the server's calls (GET, POST, DELETE by item and the
// reorder) and the one unit that holds the list in the server's order. Every write shows its
// result at once; a failed write logs, reloads the list from the server and is rethrown; a
// write the offline queue took counts as done.

#include "app/core/api/http_client.h"
#include "app/core/edits/list_notifier.h"
#include "app/models/favorite.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>

#include <exception>
#include <functional>
#include <memory>
#include <tuple>

namespace favorites {

using models::Favorite;
using models::FavoriteType;

class FavoriteRepository final {
public:
    explicit FavoriteRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    // A reply that is not an array is an error.
    QCoro::Task<QList<Favorite>> getFavorites() const;
    QCoro::Task<Favorite> addFavorite(QString entityId, FavoriteType type) const;
    // DELETE "/favorites/<kind>/<entity id>": by item, not by the favourite's id.
    QCoro::Task<> removeFavorite(QString entityId, FavoriteType type) const;
    QCoro::Task<QList<Favorite>> reorderFavorites(QList<Favorite> ordered) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<FavoriteRepository>> favoriteRepositoryProvider;

class FavoritesNotifier final : public edits::ListNotifier<Favorite> {
public:
    // Adds the item when the list has no entry for it, else removes it; before the list has
    // loaded, the server's list decides.
    QCoro::Task<> toggle(QString entityId, FavoriteType type);
    QCoro::Task<> add(QString entityId, FavoriteType type);
    QCoro::Task<> remove(QString entityId, FavoriteType type);
    QCoro::Task<> reorder(QList<Favorite> ordered);
    QCoro::Task<> reload();
    // The sync's refresh: the server's list replaces the shown one only when it differs and no
    // local write overtook it; a failure keeps what is shown. True when the list was fetched.
    QCoro::Task<bool> refreshSilently();

protected:
    QCoro::Task<QList<Favorite>> build() override;

private:
    QCoro::Task<> failed(QString what, std::exception_ptr error);
    // One optimistic write (edits::runOptimisticEdit): `apply` at once, `commit` with the
    // server's answer; refused, `failed` with what it was.
    template<typename R>
    QCoro::Task<> write(QString what, std::function<void()> apply, std::function<QCoro::Task<R>()> call,
                        std::function<void(R)> commit);
};

extern const toolkit::state::AsyncNotifierUnit<FavoritesNotifier> favoritesProvider;
// (entity id, the kind's wire name): whether the list holds that item.
using FavoriteKey = std::tuple<QString, QString>;
[[nodiscard]] FavoriteKey favoriteKey(const QString &entityId, FavoriteType type);
extern const toolkit::state::ComputedFamily<bool, FavoriteKey> isFavoritedProvider;

} // namespace favorites
