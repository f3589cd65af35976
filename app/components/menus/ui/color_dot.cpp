#include "app/components/menus/ui/color_dot.h"

#include <QPainter>

namespace menus {

ColorDot::ColorDot(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
{
    setFixedSize(10, 10);
}

void ColorDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()));
}

} // namespace menus
