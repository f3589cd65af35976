/*
 * Maps a favourite's type to the glyph, colour and label of its row. The completed flag changes
 * the result for tasks alone.
 */
#include "app/components/pickers/state/favorite_kind.h"

#include "app/components/entities/state/entity_kinds.h"

namespace pickers {

using models::FavoriteType;

char32_t favoriteKindGlyph(FavoriteType type, bool completedTask)
{
    switch (type) {
    case FavoriteType::task:
        return completedTask ? 0xF635 : 0xE15A;
    case FavoriteType::project:
        return 0xF091;
    case FavoriteType::area:
        return 0xF157;
    case FavoriteType::person:
        return 0xE497;
    case FavoriteType::organization:
        return 0xEF0B;
    case FavoriteType::filter:
        return 0xE280;
    case FavoriteType::note:
        return 0xF230;
    }
    // Reached only by a value outside the named enumerators; it falls back to the project glyph.
    return 0xF091;
}

QColor favoriteKindColour(FavoriteType type, bool completedTask)
{
    // Filters and completed tasks are settled before the lookup by entity kind, which would not
    // see the completed state.
    if (type == FavoriteType::filter)
        return QColor(0x3E5766);
    if (type == FavoriteType::task && completedTask)
        return QColor(0x7A8560);
    return entities::entityKindColor(models::enumNameText(type));
}

QString favoriteKindLabel(FavoriteType type)
{
    QString label = models::enumNameText(type);
    // The first character may only be written when the text has one.
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

} // namespace pickers
