/*
 * Paints a circle filling a fixed square widget and asks a stored function for its colour at every
 * paint.
 */
#include "app/components/menus/ui/color_dot.h"

#include <QPainter>

namespace menus {

// Wraps the fixed colour in a function that ignores the widget.
ColorDot::ColorDot(QColor color, QWidget *parent)
    : ColorDot([color](const QWidget *) { return color; }, 10, parent)
{
}

ColorDot::ColorDot(ColorOf color, int side, QWidget *parent) : QWidget(parent), m_color(std::move(color))
{
    setFixedSize(side, side);
}

void ColorDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color(this));
    p.drawEllipse(QRectF(rect()));
}

} // namespace menus
