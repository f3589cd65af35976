/*
 * Fetches the glyph's pixmap at the device's pixel ratio and paints it into a square of `size`
 * centred on the box, leaving the painter's state as it was.
 */
#include "app/components/controls/ui/glyph_painting.h"

#include "app/components/icons/ui/icons.h"

#include <QPainter>
#include <QPaintDevice>

namespace controls {

void drawGlyph(QPainter &painter, const QRectF &box, char32_t codePoint, int size, const QColor &color,
               bool mirrored)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = icons::pixmap(codePoint, size, color, ratio);
    const QRectF target(box.center().x() - size / 2.0, box.center().y() - size / 2.0, size, size);
    painter.save();
    // Scaling by -1 flips about the origin, so the origin sits at the glyph's centre meanwhile.
    if (mirrored) {
        painter.translate(target.center());
        painter.scale(-1, 1);
        painter.translate(-target.center());
    }
    painter.drawPixmap(target, image, QRectF(image.rect()));
    painter.restore();
}

} // namespace controls
