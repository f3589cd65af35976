#include "app/components/structure/ui/tabular_count.h"

#include "app/components/theme/ui/text_block.h"

#include <QFontInfo>

#include <algorithm>
#include <vector>

namespace structure {

// Measured once per font: layouts ask for a count's width many times a pass.
qreal tabularDigitWidth(const theme::TextStyle &style)
{
    struct Measured {
        QString family; // as resolved: a substitution may come later
        qreal size;
        int weight;
        qreal letterSpacing;
        bool italic;
        qreal widest;
    };
    static std::vector<Measured> measured;
    const QString family = QFontInfo(style.font()).family();
    const auto same = [&](const Measured &m) {
        return m.family == family && m.size == style.size && m.weight == style.weight && m.letterSpacing == style.letterSpacing
               && m.italic == style.italic;
    };
    if (const auto hit = std::find_if(measured.begin(), measured.end(), same); hit != measured.end())
        return hit->widest;
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, theme::TextBlock(QString(QLatin1Char(digit)), style, 1e6, 1, false).size().width());
    measured.push_back({family, style.size, style.weight, style.letterSpacing, style.italic, widest});
    return widest;
}

qreal tabularWidth(const QString &digits, const theme::TextStyle &style)
{
    return tabularDigitWidth(style) * digits.size();
}

void drawTabular(QPainter &painter, QPointF topLeft, const QString &digits, const theme::TextStyle &style)
{
    const qreal cell = tabularDigitWidth(style);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const theme::TextBlock glyph(QString(digits.at(i)), style, cell + 1, 1, false);
        glyph.draw(painter, QPointF(topLeft.x() + i * cell, topLeft.y()), cell, Qt::AlignHCenter);
    }
}

} // namespace structure
