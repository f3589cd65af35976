#include "app/components/theme/ui/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace theme {

namespace {

// Whole pixels, so stacked lines do not drift between rows.
qreal lineStep(const TextStyle &style, const QFontMetricsF &metrics)
{
    return std::max<qreal>(std::round(style.linePixels()), std::ceil(metrics.height()));
}

} // namespace

qreal TextBlock::heightOf(const TextStyle &style, int lines)
{
    return lineStep(style, QFontMetricsF(style.font())) * std::max(lines, 0);
}

TextBlock::TextBlock(const QString &text, const TextStyle &style, qreal width, int maxLines,
                     bool wrap)
    : m_style(style)
{
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    const qreal room = std::max<qreal>(width, 0);
    // A text that fits by its advance stays on one line: QTextLayout's own measure can differ from
    // it by a fraction of a pixel, which would wrap (and with one line, cut) a label laid out at
    // exactly its size hint.
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QChar::LineSeparator);
    // Shaping is the cost here: measured once.
    const qreal advance = oneLine ? metrics.horizontalAdvance(text) : 0;
    const bool fitsOnOneLine = oneLine && advance <= room + 1.0;
    if (fitsOnOneLine) {
        m_lines.append({text, advance});
    } else if (!wrap) {
        const QString elided = metrics.elidedText(text, Qt::ElideRight, room);
        m_elided = elided != text;
        m_lines.append({elided, metrics.horizontalAdvance(elided)});
    } else {
        // QTextLayout breaks at a line separator only: a line feed in the text starts a line too.
        QString laid = text;
        laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laid, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            const int start = line.textStart();
            if (maxLines > 0 && m_lines.size() == maxLines - 1
                && start + line.textLength() < text.size()) {
                // The last line allowed: whatever is left goes on it, cut with an ellipsis.
                const QString rest = laid.mid(start).simplified();
                const QString elided = metrics.elidedText(rest, Qt::ElideRight, room);
                m_elided = true;
                m_lines.append({elided, metrics.horizontalAdvance(elided)});
                break;
            }
            const QString part = laid.mid(start, line.textLength()).trimmed();
            m_lines.append({part, metrics.horizontalAdvance(part)});
        }
        layout.endLayout();
    }
    qreal widest = 0;
    for (const Line &line : std::as_const(m_lines))
        widest = std::max(widest, line.width);
    m_size = QSizeF(std::ceil(widest), lineStep(style, metrics) * m_lines.size());
}

void TextBlock::draw(QPainter &painter, QPointF topLeft, qreal width, Qt::Alignment alignment) const
{
    const QFont font = m_style.font();
    const QFontMetricsF metrics(font);
    const qreal step = lineStep(m_style, metrics);
    // Half the extra room above the glyphs, the rest below.
    const qreal baseline = (step - metrics.height()) / 2 + metrics.ascent();
    painter.save();
    painter.setFont(font);
    if (m_style.color.isValid())
        painter.setPen(m_style.color);
    qreal y = topLeft.y();
    for (const Line &line : m_lines) {
        qreal x = topLeft.x();
        if (alignment & Qt::AlignHCenter)
            x += (width - line.width) / 2;
        else if (alignment & Qt::AlignRight)
            x += width - line.width;
        painter.drawText(QPointF(x, y + baseline), line.text);
        y += step;
    }
    painter.restore();
}

} // namespace theme
