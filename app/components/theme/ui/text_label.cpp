#include "app/components/theme/ui/text_label.h"

#include "app/components/theme/ui/text_block.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

namespace theme {

TextLabel::TextLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(style)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void TextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    changed();
}

void TextLabel::setStyle(const TextStyle &style)
{
    m_style = style;
    changed();
}

void TextLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(lines, 0);
    changed();
}

void TextLabel::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    changed();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

bool TextLabel::isElided() const
{
    return TextBlock(m_text, m_style, width(), m_maxLines, m_wrap).isElided();
}

QSize TextLabel::sizeHint() const
{
    // The whole text on one line, as wide as it wants; a layout narrows it (and it wraps).
    const TextBlock line(m_text, m_style, std::numeric_limits<int>::max() / 4, 1, false);
    return {int(std::ceil(line.size().width())), int(TextBlock::heightOf(m_style, 1))};
}

QSize TextLabel::minimumSizeHint() const
{
    // Narrow enough for an ellipsis; one line high.
    const QFontMetricsF metrics(m_style.font());
    const int ellipsis = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("M…"))));
    return {std::min(ellipsis, sizeHint().width()), int(TextBlock::heightOf(m_style, 1))};
}

int TextLabel::heightForWidth(int width) const
{
    const TextBlock block(m_text, m_style, width, m_maxLines, m_wrap);
    return int(std::max(block.size().height(), TextBlock::heightOf(m_style, 1)));
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TextBlock block(m_text, shownStyle(), width(), m_maxLines, m_wrap);
    qreal top = 0;
    if (m_alignment & Qt::AlignVCenter)
        top = (height() - block.size().height()) / 2;
    else if (m_alignment & Qt::AlignBottom)
        top = height() - block.size().height();
    block.draw(painter, QPointF(0, top), width(), m_alignment);
}

void TextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TextLabel::changed()
{
    updateGeometry();
    update();
}

TextStyle TextLabel::shownStyle() const
{
    if (m_style.color.isValid())
        return m_style;
    return m_style.withColor(palette().color(QPalette::WindowText));
}

} // namespace theme
