/*
 * Works out menu corners by plain arithmetic on the sizes passed in, and lists the context menu's
 * entries from two flags.
 */
#include "app/features/editor/state/clipboard/menu_placement.h"

#include <algorithm>

namespace editor::clipboard {

QPointF linkMenuPosition(QPointF tap, QSizeF overlay)
{
    constexpr qreal margin = 8;
    const qreal top = overlay.height() - tap.y() >= 68 ? tap.y() + 24 : tap.y() - 48;
    // The inner max keeps the clamp's bounds in order when the overlay is narrower than 376 px;
    // the menu then sits at 8.
    const qreal left = std::clamp(tap.x(), margin, std::max(margin, overlay.width() - kLinkMenuWidth - margin));
    return {left, top};
}

QPointF contextMenuPosition(QPointF pointer, QSizeF window, int items, int gaps)
{
    // Three items without a gap make 110, so in a window 600 high the top is at most 482.
    const qreal height = 34.0 * items + 8.0 * gaps + 8;
    return {std::clamp(pointer.x(), 8.0, std::max(8.0, window.width() - kContextMenuWidth)),
            std::clamp(pointer.y(), 8.0, std::max(8.0, window.height() - height - 8))};
}

QStringList contextMenuEntries(bool editable, bool rangeSelected)
{
    QStringList out;
    if (editable && rangeSelected)
        out << QStringLiteral("Cut");
    if (rangeSelected)
        out << QStringLiteral("Copy");
    if (editable)
        out << QStringLiteral("Paste");
    return out;
}

} // namespace editor::clipboard
