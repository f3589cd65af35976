#include "app/components/structure/ui/tabular_count.h"

#include "app/components/theme/ui/text_block.h"

#include <algorithm>

namespace structure {

namespace {

qreal widestDigit(const theme::TextStyle &style)
{
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, theme::TextBlock(QString(QLatin1Char(digit)), style, 1e6, 1, false).size().width());
    return widest;
}

} // namespace

qreal tabularWidth(const QString &digits, const theme::TextStyle &style)
{
    return widestDigit(style) * digits.size();
}

void drawTabular(QPainter &painter, QPointF topLeft, const QString &digits, const theme::TextStyle &style)
{
    const qreal cell = widestDigit(style);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const theme::TextBlock glyph(QString(digits.at(i)), style, cell + 1, 1, false);
        glyph.draw(painter, QPointF(topLeft.x() + i * cell, topLeft.y()), cell, Qt::AlignHCenter);
    }
}

} // namespace structure
