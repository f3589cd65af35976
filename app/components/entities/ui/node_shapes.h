#pragma once
// The outline of each graph node shape, drawn centred on a point at a size (a circle's radius;
// every other shape is scaled from it). The painter, the legend and the swatches draw nodes
// through this.

#include "app/models/enums/node_shape.h"

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;

namespace entities {

struct ShapePaint {
    enum class Style { fill, stroke };
    QColor color;
    Style style = Style::fill;
    double strokeWidth = 1; // stroke only
};

void drawNodeShape(QPainter &painter, QPointF centre, models::NodeShape shape, const ShapePaint &paint,
                   double size);

// The outline of the polygon and calendar shapes around (0, 0), made once per shape and size.
[[nodiscard]] const QPainterPath &nodeShapePath(models::NodeShape shape, double size);

} // namespace entities
