#pragma once
// Where the editor's link menu and context menu open, and which context menu entries a state
// shows.

#include <QPointF>
#include <QSizeF>
#include <QStringList>

namespace editor::clipboard {

inline constexpr qreal kLinkMenuWidth = 360;
// The link menu's top left in its overlay: 24 px below the tap when 68 px of the overlay remain
// below it, else 48 px above; the tap's x kept 8 px inside for a 360 px menu.
[[nodiscard]] QPointF linkMenuPosition(QPointF tap, QSizeF overlay);

inline constexpr qreal kContextMenuWidth = 188; // the card and its margin, for the clamp
// The context menu's top left in its window: 34 px an item, 8 a gap between groups, plus 8.
[[nodiscard]] QPointF contextMenuPosition(QPointF pointer, QSizeF window, int items, int gaps);

// "Cut", "Copy", "Paste", each kept when it applies; empty: no menu at all.
[[nodiscard]] QStringList contextMenuEntries(bool editable, bool rangeSelected);

} // namespace editor::clipboard
