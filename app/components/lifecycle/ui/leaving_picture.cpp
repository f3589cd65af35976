/*
 * Paints a fixed pixmap from the widget's top-left corner at the current opacity; setOpacity
 * stores the value and schedules the repaint that uses it.
 */
#include "app/components/lifecycle/ui/leaving_picture.h"

#include <QPainter>

namespace lifecycle {

LeavingPicture::LeavingPicture(QPixmap picture, QWidget *parent) : QWidget(parent), m_picture(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LeavingPicture::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void LeavingPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(m_opacity);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace lifecycle
