/*
 * Measures and paints a label's text through TextBlock. The height, the painting and the elision
 * check each build a fresh block from the same style, line limit and wrap setting, so the height a
 * layout reserves matches what is drawn. Only the one-line width hint is kept between calls. A
 * change of style or line limit ends in updateGeometry and update, which bring layout and painting
 * up to date.
 */
#include "app/components/theme/ui/text_label.h"

#include "app/components/theme/ui/text_block.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

namespace theme {

TextLabel::TextLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QLabel(parent), m_style(style)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(style.font());
    setText(text);
}

void TextLabel::setStyle(const TextStyle &style)
{
    m_style = style;
    // The cached hint is compared by text alone, so a new style has to drop it here.
    m_hintValid = false;
    setFont(style.font());
    updateGeometry();
    update();
}

void TextLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(lines, 0);
    updateGeometry();
    update();
}

bool TextLabel::isElided() const
{
    return TextBlock(text(), m_style, contentsRect().width(), m_maxLines, wordWrap()).isElided();
}

QSize TextLabel::sizeHint() const
{
    // The whole text on one line, as wide as it wants; a layout narrows it (and it wraps).
    if (!m_hintValid || m_hintText != text()) {
        const TextBlock line(text(), m_style, std::numeric_limits<int>::max() / 4, 1, false);
        m_hintText = text();
        m_hintLine = QSizeF(line.size().width(), TextBlock::heightOf(m_style, 1));
        m_hintValid = true;
    }
    // Margins are added outside the cache, so changing them needs no new measurement.
    const QMargins m = contentsMargins();
    // Rounded up: a width of 80.2 becomes 81, since 80 would be too narrow for the line.
    return {int(std::ceil(m_hintLine.width())) + m.left() + m.right(),
            int(m_hintLine.height()) + m.top() + m.bottom()};
}

QSize TextLabel::minimumSizeHint() const
{
    // Narrow enough for an ellipsis; one line high.
    const QFontMetricsF metrics(m_style.font());
    const int ellipsis = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("M…"))));
    const QSize hint = sizeHint();
    return {std::min(ellipsis, hint.width()), hint.height()};
}

int TextLabel::heightForWidth(int width) const
{
    // A layout asks with its own width even for a label it will keep narrower.
    width = std::min(width, maximumWidth());
    const QMargins m = contentsMargins();
    const TextBlock block(text(), m_style, width - m.left() - m.right(), m_maxLines, wordWrap());
    // Text that yields no lines still takes the height of one.
    return int(std::max(block.size().height(), TextBlock::heightOf(m_style, 1))) + m.top()
           + m.bottom();
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = contentsRect();
    const TextBlock block(text(), shownStyle(), box.width(), m_maxLines, wordWrap());
    // When centred, a block 30 high in a box of 20 starts 5 above it, so it overflows evenly.
    qreal top = box.top();
    if (alignment() & Qt::AlignVCenter)
        top += (box.height() - block.size().height()) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += box.height() - block.size().height();
    block.draw(painter, QPointF(box.left(), top), box.width(), alignment());
}

TextStyle TextLabel::shownStyle() const
{
    if (m_style.color.isValid())
        return m_style;
    return m_style.withColor(palette().color(foregroundRole()));
}

} // namespace theme
