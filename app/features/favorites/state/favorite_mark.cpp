/*
 * Picks what leads a favourite's row, trying the item's own icon, then an emoji at the start of
 * its title, then the glyph of its type. The result carries either a glyph or an emoji, and the
 * label is shortened only in the emoji case.
 */
#include "app/features/favorites/state/favorite_mark.h"

#include "app/components/icons/state/selectable_icons.h"
#include "app/features/task_views/task_views_module.h"

namespace favorites {

namespace {

QString trimmedStart(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

char32_t favoriteRowGlyph(models::FavoriteType type)
{
    using T = models::FavoriteType;
    switch (type) {
    case T::project:
        return 0xEFAE;
    case T::area:
        return 0xF091;
    case T::person:
        return 0xE497;
    case T::organization:
        return 0xEF0B;
    case T::filter:
        return 0xE280;
    case T::task:
        return 0xE15A;
    case T::note:
        return 0xF230;
    }
    // Reached only by a value outside the enumerators; it gets the task glyph.
    return 0xE15A;
}

FavoriteMark favoriteMark(const FavoriteDisplayItem &item)
{
    FavoriteMark mark;
    mark.label = item.title;
    if (item.icon && !item.icon->isEmpty()) {
        mark.glyph = icons::iconForCodePoint(item.icon, favoriteRowGlyph(item.favorite.type));
        return mark;
    }
    const QString title = trimmedStart(item.title);
    if (const std::optional<QString> emoji = task_views::emojiIconOf(title)) {
        const QString rest = trimmedStart(title.mid(emoji->size()));
        // A title of "🚀 Launch" gives the emoji and the label "Launch". A title that is the emoji
        // alone would leave an empty label, so it keeps its full title and takes the type's glyph.
        if (!rest.isEmpty()) {
            mark.emoji = *emoji;
            mark.label = rest;
            return mark;
        }
    }
    mark.glyph = favoriteRowGlyph(item.favorite.type);
    return mark;
}

} // namespace favorites
