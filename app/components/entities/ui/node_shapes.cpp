/*
 * Draws a node's outline around a point, with all proportions given as multiples of one size.
 * Circles, rings and rounded squares are drawn directly by the painter, while the other shapes are
 * built as paths around the origin, cached by shape and size, and moved into place by translating
 * the painter. The painter's state is restored after each drawing.
 */
#include "app/components/entities/ui/node_shapes.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace entities {
namespace {

using models::NodeShape;

// Hover and entrance animations ask for ever new sizes: a full cache starts again.
constexpr qsizetype kMostCachedPaths = 2048;

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath regularPolygon(int corners, double s)
{
    QPainterPath path;
    for (int i = 0; i < corners; ++i) {
        // Starts at -90 degrees, which is straight up because y grows downwards, and goes
        // clockwise. A pentagon's second corner is at -90 + 72 = -18 degrees, to the upper right.
        const double angle = (-90.0 + i * 360.0 / corners) * std::numbers::pi / 180.0;
        const QPointF p(s * std::cos(angle), s * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QPainterPath makePath(NodeShape shape, double s)
{
    switch (shape) {
    case NodeShape::foldedPage:
        return polygon({{-0.76 * s, -0.92 * s}, {0.2 * s, -0.92 * s}, {0.76 * s, -0.36 * s},
                        {0.76 * s, 0.92 * s}, {-0.76 * s, 0.92 * s}});
    case NodeShape::hexagon:
        return regularPolygon(6, s);
    case NodeShape::pentagon:
        return regularPolygon(5, s);
    case NodeShape::triangle:
        return polygon({{0, -s}, {0.95 * s, 0.62 * s}, {-0.95 * s, 0.62 * s}});
    case NodeShape::diamond:
        return polygon({{0, -s}, {0.8 * s, 0}, {0, s}, {-0.8 * s, 0}});
    case NodeShape::calendar: {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(-0.84 * s, -0.52 * s), QPointF(0.84 * s, 0.84 * s)), 0.18 * s,
                            0.18 * s);
        // The two tabs end exactly at the body's top edge, -0.52 s. Overlapping it would leave
        // holes, since a painter path fills by the odd-even rule by default.
        for (const double x : {-0.42 * s, 0.42 * s})
            path.addRect(QRectF(QPointF(x - 0.1 * s, -0.94 * s), QPointF(x + 0.1 * s, -0.52 * s)));
        return path;
    }
    case NodeShape::unknown: {
        QPainterPath path;
        // The corner radius 0.52 s is almost half the height of 1.05 s, which makes the shape a
        // pill.
        path.addRoundedRect(QRectF(-0.95 * s, -0.525 * s, 1.9 * s, 1.05 * s), 0.52 * s, 0.52 * s);
        return path;
    }
    case NodeShape::circle:
    case NodeShape::ring: {
        QPainterPath path;
        path.addEllipse(QPointF(0, 0), s, s);
        return path;
    }
    case NodeShape::roundedSquare: {
        QPainterPath path;
        path.addRoundedRect(QRectF(-0.8 * s, -0.8 * s, 1.6 * s, 1.6 * s), 0.3 * s, 0.3 * s);
        return path;
    }
    }
    return {};
}

// Sets both pen and brush in either style, so nothing the caller had set on the painter shows
// through.
void usePaint(QPainter &painter, const ShapePaint &paint)
{
    if (paint.style == ShapePaint::Style::fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint.color);
    } else {
        painter.setPen(QPen(paint.color, paint.strokeWidth));
        painter.setBrush(Qt::NoBrush);
    }
}

} // namespace

const QPainterPath &nodeShapePath(NodeShape shape, double size)
{
    // A returned reference holds only until the next call, which may clear the table or make it
    // grow; copy the path to keep it longer. Sizes are compared exactly, so 20 and 20.1 are
    // separate entries.
    static QHash<QPair<int, double>, QPainterPath> cache;
    const QPair<int, double> key(int(shape), size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Clearing has to come before the insertion, or the path about to be returned would be lost
    // with the rest.
    if (cache.size() >= kMostCachedPaths)
        cache.clear();
    return *cache.insert(key, makePath(shape, size));
}

void drawNodeShape(QPainter &painter, QPointF centre, NodeShape shape, const ShapePaint &paint, double size)
{
    painter.save();
    usePaint(painter, paint);
    const double s = size;
    switch (shape) {
    case NodeShape::circle:
        painter.drawEllipse(centre, s, s);
        break;
    case NodeShape::ring:
        if (paint.style == ShapePaint::Style::stroke) {
            painter.drawEllipse(centre, s, s);
        } else {
            // A dot inside a ring whose outer edge meets the size.
            painter.drawEllipse(centre, 0.64 * s, 0.64 * s);
            // The stroke is centred on its radius, so it covers 0.78 s to 1.0 s. At size 20 the
            // dot reaches 12.8 and the ring runs from 15.6 to 20. The dot is drawn first, while
            // the fill brush is still set.
            painter.setPen(QPen(paint.color, 0.22 * s));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, 0.89 * s, 0.89 * s);
        }
        break;
    // Repeats the proportions makePath uses for this shape; change both together, or the drawn
    // node and its path will differ.
    case NodeShape::roundedSquare:
        painter.drawRoundedRect(QRectF(centre.x() - 0.8 * s, centre.y() - 0.8 * s, 1.6 * s, 1.6 * s), 0.3 * s,
                                0.3 * s);
        break;
    default:
        painter.translate(centre);
        painter.drawPath(nodeShapePath(shape, s));
        break;
    }
    painter.restore();
}

} // namespace entities
