#pragma once
// What leads a favourite's row in the sidebar and the drawer: the item's own icon, else a leading
// emoji of its title (the label is then the rest of the title), else the glyph of its kind.

#include "app/features/favorites/state/resolved_favorites.h"

namespace favorites {

struct FavoriteMark {
    char32_t glyph = 0; // none when an emoji leads
    QString emoji;
    QString label;
    friend bool operator==(const FavoriteMark &, const FavoriteMark &) = default;
};

// The rows' glyph of a kind (project, area, person, organization, filter, task, note).
[[nodiscard]] char32_t favoriteRowGlyph(models::FavoriteType type);
[[nodiscard]] FavoriteMark favoriteMark(const FavoriteDisplayItem &item);

} // namespace favorites
