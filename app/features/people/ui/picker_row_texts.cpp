/*
 * The height of the whole block is summed first, from the styles that will really be drawn, and
 * the lines are then painted downwards from its top edge. The painter's font and pen are left
 * changed on return.
 */
#include "app/features/people/ui/picker_row_texts.h"

#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace people {

void paintPickerRowTexts(QPainter &painter, const QRectF &row, qreal left, qreal room, const QString &name,
                         const std::optional<QString> &below, const theme::AppColors &colors)
{
    const theme::TextStyle nameStyle{14, 500, 0, 1.3, colors.text};
    const theme::TextStyle belowStyle{12, 400, 0, 1.3, colors.textSecondary};
    // An empty string counts as no second line, so the name stays centred alone instead of sitting
    // above a blank line.
    const bool second = below && !below->isEmpty();
    const qreal block = nameStyle.linePixels() + (second ? belowStyle.linePixels() : 0);
    qreal y = row.center().y() - block / 2;
    painter.setFont(nameStyle.font());
    painter.setPen(colors.text);
    // The text is cut to `room` but the rectangle is one unit wider, which leaves slack for
    // rounding in the measured width.
    painter.drawText(QRectF(left, y, room + 1, nameStyle.linePixels()), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(nameStyle.font()).elidedText(name, Qt::ElideRight, room));
    if (!second)
        return;
    y += nameStyle.linePixels();
    painter.setFont(belowStyle.font());
    painter.setPen(colors.textSecondary);
    painter.drawText(QRectF(left, y, room + 1, belowStyle.linePixels()), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(belowStyle.font()).elidedText(*below, Qt::ElideRight, room));
}

} // namespace people
