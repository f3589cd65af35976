/*
 * A label that replaces QLabel's painting and size hints with TextBlock layouts, so measuring and
 * drawing use the same style. Unwrapped it reports one line's height and centres the line; wrapped
 * it derives its height from the width and draws from the top.
 */
#include "app/components/pickers/ui/themed_text.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pickers {

ThemedText::ThemedText(const QString &text, theme::TextStyle style, PaletteColour colour, QWidget *parent)
    : QLabel(text, parent), m_style(style), m_colour(colour)
{
}

void ThemedText::setColour(PaletteColour colour)
{
    m_colour = colour;
    update();
}

void ThemedText::setWrapped(bool wrapped)
{
    m_wrapped = wrapped;
    QSizePolicy policy = sizePolicy();
    // Layouts ask heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(wrapped);
    setSizePolicy(policy);
    updateGeometry();
}

int ThemedText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Margins wider than the label would give a negative text width, so at least 1 px is used.
    const theme::TextBlock block(text(), m_style, std::max(1, width - m.left() - m.right()), 0, m_wrapped);
    return int(std::ceil(block.size().height())) + m.top() + m.bottom();
}

QSize ThemedText::sizeHint() const
{
    const QMargins m = contentsMargins();
    // A width of 10000 px lets an ordinary line be measured at its natural length.
    const theme::TextBlock block(text(), m_style, 10000, 1, false);
    return QSize(int(std::ceil(block.size().width())) + m.left() + m.right(),
                 int(std::ceil(m_style.linePixels())) + m.top() + m.bottom());
}

QSize ThemedText::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    // The text adds nothing to the minimum width, so a layout may squeeze the label and the line
    // is elided.
    if (m_wrapped)
        return QSize(m.left() + m.right(), heightForWidth(width()));
    return QSize(m.left() + m.right(), int(std::ceil(m_style.linePixels())) + m.top() + m.bottom());
}

void ThemedText::paintEvent(QPaintEvent *)
{
    const QRect room = contentsRect();
    if (room.width() <= 0)
        return;
    QPainter p(this);
    const theme::TextStyle style = m_style.withColor(theme::appColorsOf(this).*m_colour);
    const theme::TextBlock block(text(), style, room.width(), m_wrapped ? 0 : 1, m_wrapped);
    const qreal top = m_wrapped ? room.top() : room.top() + (room.height() - block.size().height()) / 2;
    block.draw(p, QPointF(room.left(), top), room.width(), alignment() & Qt::AlignHorizontal_Mask);
}

} // namespace pickers
