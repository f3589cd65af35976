#pragma once
// How a favourite row marks its item's kind: glyph, colour and label.

#include "app/models/enums/favorite_type.h"

#include <QColor>
#include <QString>

namespace pickers {

[[nodiscard]] char32_t favoriteKindGlyph(models::FavoriteType type, bool completedTask);
// A filter is slate, a completed task olive; the rest take their entity kind's colour.
[[nodiscard]] QColor favoriteKindColour(models::FavoriteType type, bool completedTask);
// "Project", "Area", "Person", "Organization", "Filter", "Task", "Note".
[[nodiscard]] QString favoriteKindLabel(models::FavoriteType type);

} // namespace pickers
