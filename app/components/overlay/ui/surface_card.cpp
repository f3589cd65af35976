/*
 * Draws a card as one path, filled and then outlined, and soft shadows as stacks of translucent
 * rounded rectangles. SurfaceCard paints the fill and border of the look given to setLook, but not
 * that look's shadows: those come from paintShadows, which works with a painter and rectangle of
 * the caller's.
 */
#include "app/components/overlay/ui/surface_card.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace overlay {

namespace {

QPainterPath cardPath(const QRectF &rect, qreal radius, bool topOnly)
{
    QPainterPath path;
    if (!topOnly) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    // The bottom corners stay square; each top corner is a quadratic curve with the rectangle's
    // own corner as its control point.
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + radius);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + radius, rect.top()));
    path.lineTo(rect.right() - radius, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + radius));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

SurfaceCard::SurfaceCard(QWidget *parent) : QWidget(parent) {}

void SurfaceCard::setLook(const CardLook &look)
{
    m_look = look;
    update();
}

void SurfaceCard::paintEvent(QPaintEvent *)
{
    if (m_look.fill.alpha() == 0 && m_look.border.alpha() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1 px border falls on whole pixels and isn't cut off at the widget's
    // edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = cardPath(r, m_look.radius, m_look.topCornersOnly);
    p.fillPath(path, m_look.fill);
    if (m_look.border.alpha() > 0) {
        p.setPen(QPen(m_look.border, 1));
        p.drawPath(path);
    }
}

void paintShadows(QPainter &painter, const QRectF &rect, qreal radius,
                  const QList<theme::BoxShadow> &shadows, qreal opacity)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto &shadow : shadows) {
        const QRectF base = rect.translated(shadow.offset)
                                .adjusted(-shadow.spreadRadius, -shadow.spreadRadius,
                                          shadow.spreadRadius, shadow.spreadRadius);
        // One layer for every 2 px of blur, and at least one, so that a shadow without blur is
        // still drawn and the division by steps holds.
        const int steps = std::max(1, int(std::ceil(shadow.blurRadius / 2)));
        QColor c = shadow.color;
        const qreal alpha = c.alphaF() * opacity / steps;
        for (int i = steps; i >= 1; --i) {
            // The largest layer comes first: a blur of 12 gives 6 layers grown by 6, 5 … 1 px.
            // Their overlap makes the middle darker than the rim.
            const qreal grow = shadow.blurRadius * i / steps / 2;
            c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
            painter.setBrush(c);
            painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        }
    }
    painter.restore();
}

} // namespace overlay
