/*
 * Shows one pixmap in a graphics scene and turns wheel, pinch and drag input into zoom and scroll
 * positions. The drawn scale is the product of fitScale(), which depends on image and viewport
 * size, and m_zoom, which input changes; applyScale() must run after either changes. Panning moves
 * the hidden scroll bars, whose ranges keep the image within reach. m_gestured is shared by the
 * input handlers and decides at release whether the press was a tap.
 */
#include "app/components/image_viewer/ui/pan_zoom_view.h"

#include <QApplication>
#include <QGestureEvent>
#include <QGraphicsPixmapItem>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace image_viewer {

PanZoomView::PanZoomView(qreal maxZoom, QWidget *parent)
    : QGraphicsView(parent), m_maxZoom(maxZoom)
{
    setObjectName(QStringLiteral("imagePanZoom"));
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // zoomBy() does its own anchoring through the scroll bars; an anchor of the view's own would
    // shift the content a second time.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setAlignment(Qt::AlignCenter);
    // The viewer's own background shows through.
    setBackgroundBrush(Qt::NoBrush);
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    transparent.setColor(QPalette::Window, Qt::transparent);
    setPalette(transparent);
    viewport()->setAutoFillBackground(false);
    viewport()->grabGesture(Qt::PinchGesture);
    setFocusPolicy(Qt::NoFocus);
}

void PanZoomView::setImage(const QImage &image)
{
    scene()->clear();
    m_item = scene()->addPixmap(QPixmap::fromImage(image));
    m_item->setTransformationMode(Qt::SmoothTransformation);
    // Scroll ranges come from the scene rectangle, so panning stops at the image's edges.
    scene()->setSceneRect(m_item->boundingRect());
    m_zoom = 1;
    applyScale();
}

// An image of 4000 x 3000 in a viewport of 1000 x 600 gives min(1, 0.25, 0.2) = 0.2. Without an
// image, or with an empty size on either side, the answer is 1, which also avoids dividing by
// zero.
qreal PanZoomView::fitScale() const
{
    if (!m_item)
        return 1;
    const QSizeF image = m_item->boundingRect().size();
    const QSizeF room = viewport()->size();
    if (image.isEmpty() || room.isEmpty())
        return 1;
    // Scaled down to fit whole; a small image stays at its own size.
    return std::min({1.0, room.width() / image.width(), room.height() / image.height()});
}

qreal PanZoomView::scale() const
{
    return transform().m11();
}

void PanZoomView::applyScale()
{
    const qreal s = fitScale() * m_zoom;
    setTransform(QTransform::fromScale(s, s));
}

void PanZoomView::zoomBy(qreal factor, QPointF viewportPoint)
{
    // Written as a negation so that NaN is turned away along with zero and negative factors.
    if (!m_item || !(factor > 0))
        return;
    const qreal next = std::clamp(m_zoom * factor, 1.0, m_maxZoom);
    if (next == m_zoom)
        return;
    // Must be mapped before the transform changes, while the point still lies under the pointer.
    const QPointF anchor = mapToScene(viewportPoint.toPoint());
    m_zoom = next;
    applyScale();
    // Keep the scene point under the pointer where it was.
    const QPointF moved = mapFromScene(anchor);
    // If the anchor lands at x = 260 with the pointer at 200, scrolling 60 further brings it back.
    // The scroll bars clamp the value, so near an edge, or while the image fits, the point can
    // shift.
    const QPointF delta = moved - viewportPoint;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::round(delta.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(delta.y())));
}

bool PanZoomView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_gestured = true;
            // The gesture reports an increment: 0.1 zooms by 1.1.
            zoomBy(1 + gesture->value(), gesture->position());
            return true;
        }
    }
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            m_gestured = true;
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomBy(pinch->scaleFactor(), viewport()->mapFromGlobal(pinch->centerPoint().toPoint()));
            gestures->accept(pinch);
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}

void PanZoomView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_gestured = false;
    m_pressAt = m_lastAt = event->position();
    event->accept();
}

void PanZoomView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF at = event->position();
    // Until the threshold is reached m_lastAt stays at the press point, so the first pan covers
    // the whole distance moved so far. Once set, the flag holds even if the pointer comes back.
    if (!m_gestured && (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
        m_gestured = true;
    if (m_gestured) {
        const QPointF delta = at - m_lastAt;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::round(delta.x())));
        verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::round(delta.y())));
        m_lastAt = at;
    }
    event->accept();
}

void PanZoomView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    event->accept();
    if (!m_gestured)
        emit tapped();
}

void PanZoomView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    // A usual wheel notch of 120 gives about 1.2, and -120 the exact inverse, so equal turns back
    // and forth cancel out unless a limit was hit.
    if (steps != 0)
        zoomBy(std::pow(1.0015, steps), event->position());
    // A wheel turn during a press is a zoom, not a tap.
    if (m_pressed)
        m_gestured = true;
    event->accept();
}

void PanZoomView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // m_zoom is kept and only the fit is worked out again, so a fitted image stays fitted.
    applyScale();
}

} // namespace image_viewer
