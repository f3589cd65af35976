/*
 * Swaps a child for a painted image of it during a motion and swaps it back afterwards.
 * m_concealed says that the child is hidden, m_imageShown that the run has begun showing its
 * image; between conceal and the first showImage only the former is set. A subclass calls
 * showImage for each frame and rest at the end. Size questions go to the child.
 */
#include "app/components/motion/ui/image_motion_frame.h"

#include "app/components/interaction/state/repaint_rule.h"

#include <QLayout>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace motion {

ImageMotionFrame::ImageMotionFrame(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    m_child->setParent(this);
    m_child->move(0, 0);
    setSizePolicy(m_child->sizePolicy());
}

namespace {

// A child without a layout of its own may give no hint, only its fixed or least size.
QSize withinLimits(QSize hint, const QWidget *child)
{
    // An invalid hint is raised to 0 by 0, so a child fixed at 24 by 24 still yields 24 by 24.
    if (!hint.isValid())
        hint = hint.expandedTo(QSize(0, 0));
    return hint.expandedTo(child->minimumSize()).boundedTo(child->maximumSize());
}

} // namespace

QSize ImageMotionFrame::sizeHint() const
{
    return withinLimits(m_child->sizeHint(), m_child);
}

QSize ImageMotionFrame::minimumSizeHint() const
{
    return withinLimits(m_child->minimumSizeHint(), m_child);
}

bool ImageMotionFrame::hasHeightForWidth() const
{
    return m_child->hasHeightForWidth();
}

int ImageMotionFrame::heightForWidth(int width) const
{
    return m_child->heightForWidth(width);
}

void ImageMotionFrame::conceal()
{
    m_concealed = true;
    m_imageShown = false;
    m_image = QPixmap();
    m_child->hide();
    update();
}

void ImageMotionFrame::showImage(const ImageFrame &frame)
{
    const bool first = !m_imageShown;
    if (first) {
        m_imageShown = true;
        grabChild();
    }
    if (!m_concealed) {
        m_concealed = true;
        m_child->hide();
    }
    // The first frame repaints even if its values equal the last ones, because the image is new.
    const bool differs = first
        || interaction::RepaintRule()
               .number(m_frame.opacity, frame.opacity)
               .offset(m_frame.offset, frame.offset)
               .number(m_frame.scale, frame.scale)
               .offset(m_frame.scaleOrigin, frame.scaleOrigin)
               .differs();
    m_frame = frame;
    if (differs)
        update();
}

void ImageMotionFrame::rest()
{
    m_frame = ImageFrame{};
    m_image = QPixmap();
    m_imageShown = false;
    if (m_concealed) {
        m_concealed = false;
        m_child->show();
        update();
    }
}

void ImageMotionFrame::grabChild()
{
    // Nothing to grab yet; resizeEvent tries again while the image is null.
    if (m_child->size().isEmpty())
        return;
    if (QLayout *layout = m_child->layout())
        layout->activate();
    m_image = m_child->grab();
}

void ImageMotionFrame::resizeEvent(QResizeEvent *event)
{
    m_child->setGeometry(QRect(QPoint(0, 0), event->size()));
    // A run that began before the frame had its size grabs the child now.
    if (m_imageShown && m_image.isNull())
        grabChild();
    QWidget::resizeEvent(event);
}

void ImageMotionFrame::paintEvent(QPaintEvent *)
{
    ++m_paints;
    if (!m_imageShown || m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(std::clamp(m_frame.opacity, 0.0, 1.0));
    // The image counts device pixels: 200 of them at a ratio of 2 make a box 100 wide.
    const QSizeF box = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QPointF origin(box.width() * m_frame.scaleOrigin.x(), box.height() * m_frame.scaleOrigin.y());
    // Scales about the origin: for a box 100 wide, scale 1.1 about the middle puts the left edge
    // at -5 and the right one at 105, before the offset.
    p.translate(m_frame.offset + origin);
    p.scale(m_frame.scale, m_frame.scale);
    p.translate(-origin);
    p.drawPixmap(QPointF(0, 0), m_image);
}

} // namespace motion
