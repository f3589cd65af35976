#pragma once
// Qt has no blur: a glow or a soft shadow is a Gaussian sprite, the shape's mask blurred once
// (separably, at one pixel per unit up to 384 pixels a side) into an image in its colour, and
// then only drawn, scaled, at an opacity.

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;
class QPainterPath;

namespace overlay {

struct BlurSprite {
    QImage image;
    // Where the path's origin lies in the image, in the path's units.
    QPointF centre;
    // Image pixels per unit of the path.
    double scale = 1;
};

// The fill of `path` blurred with `sigma` (in the path's units), in the opaque colour.
[[nodiscard]] BlurSprite makeBlurSprite(const QPainterPath &path, double sigma, const QColor &color);

// Draws the sprite with the path's origin at `centre`, `scale` painter units per path unit.
void drawBlurSprite(QPainter &painter, const BlurSprite &sprite, QPointF centre, double scale = 1,
                    double opacity = 1);

} // namespace overlay
