/*
 * Measures and draws text whose digits all take one cell width. eachRun splits the text for both
 * tabularWidth and drawTabular, which take the same cell from tabularDigitWidth, so the drawn line
 * ends where the measured width says. Layout and painting must pass the same style for that to
 * hold.
 */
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
    // Shared by all callers, never emptied and held without a lock, so calls must come from one
    // thread. Colour is not part of the key because it does not change a digit's width.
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

namespace {

// A text cut into runs of digits and of everything else: only digits take the fixed cell, so
// "1 year" or "3 PM" keep their own spacing.
template<typename Visit>
void eachRun(const QString &text, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const bool digits = text.at(start).isDigit();
        qsizetype end = start + 1;
        // "12 PM" gives "12" as digits, then " PM" as other text. An empty text gives no run, so
        // its width is 0.
        while (end < text.size() && text.at(end).isDigit() == digits)
            ++end;
        visit(QStringView(text).mid(start, end - start), digits);
        start = end;
    }
}

} // namespace

qreal tabularWidth(const QString &digits, const theme::TextStyle &style)
{
    const qreal cell = tabularDigitWidth(style);
    qreal width = 0;
    eachRun(digits, [&](QStringView run, bool isDigits) {
        // With a cell of 9, "12 PM" is 18 plus the natural width of " PM".
        width += isDigits ? cell * qreal(run.size())
                          : theme::TextBlock(run.toString(), style, 1e6, 1, false).size().width();
    });
    return width;
}

void drawTabular(QPainter &painter, QPointF topLeft, const QString &digits, const theme::TextStyle &style)
{
    const qreal cell = tabularDigitWidth(style);
    qreal x = topLeft.x();
    eachRun(digits, [&](QStringView run, bool isDigits) {
        if (!isDigits) {
            const theme::TextBlock text(run.toString(), style, 1e6, 1, false);
            text.draw(painter, QPointF(x, topLeft.y()), text.size().width(), Qt::AlignLeft);
            x += text.size().width();
            return;
        }
        for (const QChar digit : run) {
            // Laid out one pixel wider than the cell to leave room for rounding, but centred in
            // the cell itself: a digit 5 wide in a cell of 9 gets 2 on either side.
            const theme::TextBlock glyph(QString(digit), style, cell + 1, 1, false);
            glyph.draw(painter, QPointF(x, topLeft.y()), cell, Qt::AlignHCenter);
            x += cell;
        }
    });
}

} // namespace structure
