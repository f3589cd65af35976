/*
 * Fills and outlines a card's rounded rectangle in one draw call, with colours read from the
 * widget's theme at each call.
 */
#include "app/components/charts/ui/card_decoration.h"

#include "app/components/theme/ui/app_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace charts {

void paintCardDecoration(QPainter &painter, const QRectF &rect, const QWidget *widget)
{
    const theme::AppColors colors = theme::appColorsOf(widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    // Half a pixel in, the 1 px outline stays inside `rect`.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
    painter.restore();
}

} // namespace charts
