#pragma once
// What the favourites page makes of the list: its count line, and the whole list's new order
// when a shown row moves or an undone removal comes back. Rows show only the favourites whose
// items are loaded; the others keep their places in every order sent.

#include "app/features/favorites/state/resolved_favorites.h"

namespace favorites {

// "Nothing pinned yet", "1 pinned", "N pinned".
[[nodiscard]] QString favoritesCountLine(qsizetype shown);

// Every favourite, with the shown row at `from` moved to shown position `to`; the favourites
// no row shows stay where they are.
[[nodiscard]] QList<models::Favorite> movedFavorites(const QList<models::Favorite> &all,
                                                     const QList<FavoriteDisplayItem> &shown, int from, int to);

// The favourite's index in the whole list; none when it is not there.
[[nodiscard]] std::optional<int> favoriteIndex(const QList<models::Favorite> &all, const QString &entityId,
                                               models::FavoriteType type);

// The list with the item's entry taken out and put back at `index` (limited to the list).
[[nodiscard]] QList<models::Favorite> favoritesWithItemAt(QList<models::Favorite> all, const QString &entityId,
                                                          models::FavoriteType type, int index);

} // namespace favorites
