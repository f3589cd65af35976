#pragma once
// Fills the painted calendar views draw with. Qt's raster engine hands a fill of many rows that
// is translucent or antialiased to its thread pool, whose wake-ups cost more than the fill; an
// opaque whole-pixel rectangle it fills at once. So the views flatten their tints onto the
// colour under them and antialias only the rows of rounded corners.

#include <QColor>
#include <QRectF>

class QPainter;

namespace calendar {

// `color` at `share` of its own opacity laid over the opaque `under`, as one opaque colour.
[[nodiscard]] QColor flatColor(const QColor &under, const QColor &color, qreal share = 1);

// An opaque box on whole pixels with rounded corners: three rectangles and four quarters of a
// disc antialiased once per colour and radius. Leaves antialiasing off.
void fillRoundedBox(QPainter &painter, const QRectF &box, qreal radius, const QColor &color);

} // namespace calendar
