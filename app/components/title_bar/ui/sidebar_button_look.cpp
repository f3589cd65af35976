/*
 * Paints one icon glyph centred in a box, for both sidebar buttons.
 */
#include "app/components/title_bar/ui/sidebar_button_look.h"

#include "app/components/icons/ui/icons.h"

#include <QPainter>
#include <QWidget>

namespace title_bar {

void paintSidebarGlyph(QPainter &painter, const QWidget &widget, char32_t glyph, int size,
                       const QRectF &box, const QColor &color)
{
    const QPixmap pixmap = icons::pixmap(glyph, size, color, widget.devicePixelRatioF());
    // Rounded so that an odd difference in size leaves no half: 18 in a box of 28 starts at 14 - 9
    // = 5.
    const QPointF topLeft(qRound(box.center().x() - size / 2.0), qRound(box.center().y() - size / 2.0));
    painter.drawPixmap(topLeft, pixmap);
}

} // namespace title_bar
