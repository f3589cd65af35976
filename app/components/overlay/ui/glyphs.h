#pragma once
// The overlay's glyphs (drawn by name through app/components/icons) and the small text helpers
// its views share.

#include "app/components/icons/ui/icons.h"

#include <QChar>
#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace overlay {

inline constexpr char16_t kGlyphClose = 0xE16A;
inline constexpr char16_t kGlyphCheck = 0xE156;
inline constexpr char16_t kGlyphSearch = 0xE567;
inline constexpr char16_t kGlyphClear = 0xE16A;

// Draws a glyph `size` pixels square, centred in `box`, at the painter's device pixel ratio;
// mirrored left to right when asked (icons that point along the reading direction).
inline void drawGlyph(QPainter &p, const QRectF &box, char32_t glyph, int size, const QColor &color,
                      bool mirrored = false)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = icons::pixmap(glyph, size, color, ratio);
    const QRectF target(box.center().x() - size / 2.0, box.center().y() - size / 2.0, size, size);
    p.save();
    if (mirrored) {
        p.translate(target.center());
        p.scale(-1, 1);
        p.translate(-target.center());
    }
    p.drawPixmap(target, image, QRectF(image.rect()));
    p.restore();
}
inline void drawGlyph(QPainter &p, const QRectF &box, QChar glyph, int size, const QColor &color)
{
    drawGlyph(p, box, char32_t(glyph.unicode()), size, color);
}

// A colour for a widget style sheet, alpha included.
[[nodiscard]] inline QString cssColor(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

} // namespace overlay
