/*
 * Pure list functions behind the favourites page: they take lists by value or const reference and
 * return new ones, touching no shared state. An entry is identified by entity id and type
 * together, since the same id under another type is a different favourite.
 */
#include "app/features/favorites/state/favorites_page_rules.h"

#include <algorithm>

namespace favorites {

using models::Favorite;

namespace {

bool sameItem(const Favorite &a, const Favorite &b)
{
    return a.entityId == b.entityId && a.type == b.type;
}

} // namespace

QString favoritesCountLine(qsizetype shown)
{
    if (shown == 0)
        return QStringLiteral("Nothing pinned yet");
    return QString::number(shown) + QStringLiteral(" pinned");
}

QList<Favorite> movedFavorites(const QList<Favorite> &all, const QList<FavoriteDisplayItem> &shown, int from, int to)
{
    // A position outside the shown rows, or a move onto itself, gives the list back unchanged.
    if (from < 0 || from >= shown.size() || to < 0 || to >= shown.size() || from == to)
        return all;
    QList<Favorite> order;
    for (const FavoriteDisplayItem &item : shown)
        order.append(item.favorite);
    order.move(from, to);
    // The shown favourites take the places shown favourites held, in their new order.
    QList<Favorite> result = all;
    qsizetype next = 0;
    // With all A B C D, shown A C D and a move from 0 to 2, the new order is C D A. B is not shown
    // and keeps its slot, so the result is C B D A.
    for (Favorite &slot : result) {
        const bool isShown = std::any_of(shown.cbegin(), shown.cend(),
                                         [&](const FavoriteDisplayItem &item) { return sameItem(item.favorite, slot); });
        if (isShown && next < order.size())
            slot = order.at(next++);
    }
    return result;
}

std::optional<int> favoriteIndex(const QList<Favorite> &all, const QString &entityId, models::FavoriteType type)
{
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i).entityId == entityId && all.at(i).type == type)
            return int(i);
    return std::nullopt;
}

QList<Favorite> favoritesWithItemAt(QList<Favorite> all, const QString &entityId, models::FavoriteType type, int index)
{
    const std::optional<int> at = favoriteIndex(all, entityId, type);
    if (!at)
        return all;
    const Favorite entry = all.takeAt(*at);
    // The index counts in the list without the entry. In a list of three, index 5 is limited to 2,
    // the size after the removal, which puts the entry last.
    all.insert(std::clamp<qsizetype>(index, 0, all.size()), entry);
    return all;
}

} // namespace favorites
