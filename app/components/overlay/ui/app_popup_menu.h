#pragma once
// The application's pop-up menu: every context menu of rows, section headers and columns opens
// through it at a point, on the overlay stack, in the surface colour with a border (or bare).

#include "app/components/overlay/ui/overlay_stack.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>

#include <optional>

namespace overlay {

struct PopupMenuItem {
    QVariant value;
    QString label;
    bool enabled = true;
    QChar icon;                     // none when null
    std::optional<QColor> color;    // label and icon; the text colour when none
    int height = 36;
    int iconSize = 18;
    bool mirrorIcon = false; // a direction glyph in a right-to-left layout
};

// A point against the window's root overlay, as the menu expects it: the distances from each
// of the overlay's edges.
struct MenuPosition {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    friend bool operator==(const MenuPosition &, const MenuPosition &) = default;
};

[[nodiscard]] MenuPosition anchorRectOf(QWidget *context, QPointF globalPoint);

// Opens at once; null without a context. `transparent` drops the fill and the border.
Surface *openAppPopupMenu(QWidget *context, const QList<PopupMenuItem> &items,
                          const MenuPosition &position, bool transparent = false);
// The chosen item's value, or none when the menu was dismissed.
QCoro::Task<std::optional<QVariant>> showAppPopupMenu(QWidget *context, QList<PopupMenuItem> items,
                                                      MenuPosition position,
                                                      bool transparent = false);

} // namespace overlay
