#pragma once
// The favourites feature's one entry: the "favorites" change key with the silent refresh of the
// list, and the list among the user-data units.

#include "app/models/enums/favorite_type.h"

#include <QString>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace favorites {

void registerModule();

// The star of an item page's header (a favourite's toggle), for the pages of other features.
[[nodiscard]] QWidget *makeFavoriteToggle(toolkit::state::Container &container, const QString &entityId,
                                          models::FavoriteType type, QWidget *parent = nullptr);

} // namespace favorites

// ---- what the features above may use of this one -------------------------------------
#include "app/features/favorites/state/favorite_mark.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/favorites/state/resolved_favorites.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/favorites/ui/favorite_toggle_button.h"
#endif
