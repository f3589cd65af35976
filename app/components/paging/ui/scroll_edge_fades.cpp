/*
 * Paints a gradient at either end of a scroll area's viewport while the scroll bar says there is
 * more content that way. Bar signals lead to onScrollMetrics(), which works out the flags and
 * stores them after the frame, and paintEvent() draws from the stored flags. The widget is a child
 * of the viewport, so an event filter keeps it the same size and on top.
 */
#include "app/components/paging/ui/scroll_edge_fades.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace paging {

ScrollEdgeFades::ScrollEdgeFades(QAbstractScrollArea *area, Qt::Orientation axis, int extent,
                                 std::optional<QColor> color)
    : QWidget(area->viewport()), m_axis(axis), m_extent(extent), m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area->viewport()->rect());
    // No layout manages this widget inside the viewport, so its size has to be kept by watching
    // the viewport's resize events.
    area->viewport()->installEventFilter(this);
    // Only this area's own bar of the axis: a nested scrollable of either axis has bars of its own.
    m_bar = axis == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    // Value changes are the scrolling, range changes the metrics (content or viewport resized).
    connect(m_bar, &QScrollBar::valueChanged, this, &ScrollEdgeFades::onScrollMetrics);
    connect(m_bar, &QScrollBar::rangeChanged, this, &ScrollEdgeFades::onScrollMetrics);
    raise();
    show();
    // The metrics the area already has count as the first notification.
    onScrollMetrics();
}

void ScrollEdgeFades::onScrollMetrics()
{
    if (!m_bar)
        return;
    const EdgeFadeFlags next = edgeFadeFlags(m_bar->value(), m_bar->minimum(), m_bar->maximum());
    // Most scroll steps leave both flags as they are, and these cost no callback and no repaint.
    if (next == m_flags)
        return;
    lifecycle::afterFrame(this, [this, next] {
        // Several scroll steps within one frame can queue the same flags more than once; after the
        // first callback stores them, the others stop here.
        if (!isVisible() || next == m_flags)
            return;
        m_flags = next;
        update();
    });
}

bool ScrollEdgeFades::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // Content widgets added to the viewport later would cover the fades.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            raise();
    }
    // Returning false lets the viewport and its other filters still handle the event.
    return false;
}

void ScrollEdgeFades::paintEvent(QPaintEvent *)
{
    if (!m_flags.leading && !m_flags.trailing)
        return;
    // The background is looked up at each paint, so without a fixed colour the fade takes the
    // theme in force at that moment.
    const QColor color = m_color.value_or(theme::appColorsOf(this).background);
    QPainter painter(this);
    if (m_flags.leading)
        paintFade(painter, color, false);
    if (m_flags.trailing)
        paintFade(painter, color, true);
}

// The gradient runs from the outer edge, in full colour, to the inner side, fully clear. For a
// horizontal view 300 wide with an extent of 24, the leading strip covers 0 to 24 and the trailing
// one 276 to 300, with its gradient running from 300 back to 276.
void ScrollEdgeFades::paintFade(QPainter &painter, const QColor &color, bool trailing)
{
    const QRectF box(rect());
    const qreal extent = m_extent;
    QRectF strip;
    QPointF edge;
    QPointF inner;
    if (m_axis == Qt::Vertical) {
        strip = trailing ? QRectF(box.left(), box.bottom() - extent, box.width(), extent)
                         : QRectF(box.left(), box.top(), box.width(), extent);
        edge = trailing ? strip.bottomLeft() : strip.topLeft();
        inner = trailing ? strip.topLeft() : strip.bottomLeft();
    } else {
        strip = trailing ? QRectF(box.right() - extent, box.top(), extent, box.height())
                         : QRectF(box.left(), box.top(), extent, box.height());
        edge = trailing ? strip.topRight() : strip.topLeft();
        inner = trailing ? strip.topLeft() : strip.topRight();
    }
    QLinearGradient gradient(edge, inner);
    // Copying the colour and clearing its alpha keeps the same red, green and blue at both stops.
    QColor clear = color;
    clear.setAlphaF(0);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, clear);
    painter.fillRect(strip, gradient);
}

} // namespace paging
