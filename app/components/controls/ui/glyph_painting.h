#pragma once
// Draws a glyph by code point centred in a box, at the painter's pixel ratio.

#include <QColor>
#include <QRectF>

class QPainter;

namespace controls {

void drawGlyph(QPainter &painter, const QRectF &box, char32_t codePoint, int size, const QColor &color,
               bool mirrored = false);

} // namespace controls
