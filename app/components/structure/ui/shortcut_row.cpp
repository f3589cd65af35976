/*
 * Measures and paints one row straight from its ShortcutEntry, without child widgets. keysWidth
 * adds up the caps and joiners, and the size hints and paintEvent both build on it, so the space
 * asked for matches what is painted. Nothing is cached here: the widths are measured again on each
 * call.
 */
#include "app/components/structure/ui/shortcut_row.h"

#include "app/components/structure/ui/key_cap.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>

#include <cmath>

namespace structure {

namespace {
const theme::TextStyle kLabelStyle{14, 400, 0.25, 1.43, {}};
const theme::TextStyle kPlusStyle{12, 400, 0, 1.2, {}};
constexpr qreal kPlusGap = 4;
constexpr qreal kLabelGap = 12;

qreal joinerWidth(const QString &joiner)
{
    return theme::TextBlock(joiner, kPlusStyle, 1e6, 1, false).size().width();
}
} // namespace

ShortcutRow::ShortcutRow(ShortcutEntry entry, QWidget *parent) : QWidget(parent), m_entry(std::move(entry))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Reads as "Open Ctrl+K" or "Scroll a page PageUp or PageDown". It is built from m_entry
    // because entry has already been moved from.
    setAccessibleName(m_entry.label + QLatin1Char(' ')
                      + m_entry.keys.join(m_entry.alternatives ? QStringLiteral(" or ") : QStringLiteral("+")));
}

QString ShortcutRow::joiner() const
{
    return m_entry.alternatives ? QStringLiteral("or") : QStringLiteral("+");
}

qreal ShortcutRow::keysWidth() const
{
    qreal width = 0;
    for (const QString &key : m_entry.keys)
        width += KeyCap::capSize(key).width();
    // Two caps 40 and 24 wide with a joiner of 8 give 64 + 1 * (8 + 2 * 4) = 80. One key or none
    // has no gap, so no joiner is added.
    return width + gapCount() * (joinerWidth(joiner()) + 2 * kPlusGap);
}

QSize ShortcutRow::sizeHint() const
{
    const qreal label = theme::TextBlock(m_entry.label, kLabelStyle, 1e6, 1, false).size().width();
    const qreal capHeight = m_entry.keys.isEmpty() ? 0 : KeyCap::capSize(m_entry.keys.first()).height();
    return {int(std::ceil(label + kLabelGap + keysWidth())),
            int(std::ceil(std::max(kLabelStyle.linePixels(), capHeight)))};
}

QSize ShortcutRow::minimumSizeHint() const
{
    // A narrow row keeps room for all its caps and 24 px of label; the label is what gives way.
    return {int(std::ceil(keysWidth() + kLabelGap + 24)), sizeHint().height()};
}

void ShortcutRow::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal keys = keysWidth();
    const qreal labelWidth = std::max<qreal>(0, width() - keys - kLabelGap);
    const theme::TextBlock label(m_entry.label, kLabelStyle.withColor(colors.text), labelWidth, 1, false);
    const qreal labelX = rtl ? width() - labelWidth : 0;
    label.draw(painter, QPointF(labelX, (height() - label.size().height()) / 2), labelWidth,
               rtl ? Qt::AlignRight : Qt::AlignLeft);

    // Caps in the order pressed, read in the layout's direction from the trailing block's start.
    const theme::TextStyle plusStyle = kPlusStyle.withColor(colors.textMuted);
    const QString between = joiner();
    const qreal plus = joinerWidth(between);
    // In a row 300 wide with 80 of keys, left to right starts at 220 and ends at 300. Right to
    // left starts at 80 and x falls to 0, so advance subtracts before it returns the left edge.
    qreal x = rtl ? keys : width() - keys;
    const auto advance = [&](qreal w) {
        const qreal left = rtl ? x - w : x;
        x = rtl ? x - w : x + w;
        return left;
    };
    for (qsizetype i = 0; i < m_entry.keys.size(); ++i) {
        if (i > 0) {
            advance(kPlusGap);
            const qreal left = advance(plus);
            // The spare pixel leaves room for rounding; advance took plus alone, so the caps stay
            // where keysWidth counted them.
            const theme::TextBlock sign(between, plusStyle, plus + 1, 1, false);
            sign.draw(painter, QPointF(left, (height() - sign.size().height()) / 2), plus + 1, Qt::AlignLeft);
            advance(kPlusGap);
        }
        const QSizeF cap = KeyCap::capSize(m_entry.keys.at(i));
        const qreal left = advance(cap.width());
        KeyCap::paintCap(painter, QRectF(QPointF(left, (height() - cap.height()) / 2), cap), m_entry.keys.at(i), this);
    }
}

} // namespace structure
