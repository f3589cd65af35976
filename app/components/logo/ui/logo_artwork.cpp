/*
 * Draws the logo from vector paths into a pixmap and caches the result for later calls. Both
 * public functions go through drawn() and differ only in whether open, resting eyes are painted on
 * top.
 */
#include "app/components/logo/ui/logo_artwork.h"

#include "app/components/logo/ui/logo_eyes_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <tuple>

namespace logo {

namespace {

// Coordinates are shares of the side, so the mark scales to any size: at a side of 120 the body
// runs from 0.23 × 120 = 27.6 down to 0.9 × 120 = 108.
void paintMark(QPainter &p, qreal side, const LogoColors &colors)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal s = side;

    // Sprout: two leaves on a short stem.
    QPainterPath leftLeaf;
    leftLeaf.moveTo(0.5 * s, 0.25 * s);
    leftLeaf.cubicTo(0.44 * s, 0.12 * s, 0.33 * s, 0.1 * s, 0.29 * s, 0.13 * s);
    leftLeaf.cubicTo(0.31 * s, 0.22 * s, 0.42 * s, 0.26 * s, 0.5 * s, 0.25 * s);
    QPainterPath rightLeaf;
    rightLeaf.moveTo(0.5 * s, 0.25 * s);
    rightLeaf.cubicTo(0.54 * s, 0.1 * s, 0.65 * s, 0.05 * s, 0.71 * s, 0.08 * s);
    rightLeaf.cubicTo(0.69 * s, 0.18 * s, 0.58 * s, 0.25 * s, 0.5 * s, 0.25 * s);
    // The leaves come before the body, which starts at 0.23 and so covers the point at 0.25 where
    // they meet.
    p.fillPath(leftLeaf, colors.leaf);
    p.fillPath(rightLeaf, colors.leaf.darker(115));

    // Body: a pebble a little wider at the bottom.
    QPainterPath body;
    body.moveTo(0.5 * s, 0.23 * s);
    body.cubicTo(0.76 * s, 0.23 * s, 0.88 * s, 0.4 * s, 0.89 * s, 0.6 * s);
    body.cubicTo(0.9 * s, 0.8 * s, 0.74 * s, 0.9 * s, 0.5 * s, 0.9 * s);
    body.cubicTo(0.26 * s, 0.9 * s, 0.1 * s, 0.8 * s, 0.11 * s, 0.6 * s);
    body.cubicTo(0.12 * s, 0.4 * s, 0.24 * s, 0.23 * s, 0.5 * s, 0.23 * s);
    p.fillPath(body, colors.body);

    // A soft light on the upper left.
    QRadialGradient light(QPointF(0.36 * s, 0.36 * s), 0.42 * s);
    light.setColorAt(0, QColor(255, 255, 255, 60));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    // Filling the body's own path with the gradient keeps the light from spilling over the
    // outline.
    p.fillPath(body, light);

    // Smile.
    QPen smile(colors.body.darker(170), 0.028 * s, Qt::SolidLine, Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(0.44 * s, 0.68 * s);
    mouth.quadTo(0.5 * s, 0.73 * s, 0.56 * s, 0.68 * s);
    p.drawPath(mouth);
}

QPixmap drawn(int side, qreal dpr, const LogoColors &colors, bool eyes)
{
    using Key = std::tuple<int, qreal, QRgb, QRgb, bool>;
    static std::map<Key, QPixmap> cache;
    // Everything that affects the pixels has to be in this key, or a call could get an image drawn
    // for other values. A window moved to a screen with another pixel ratio gets its own entry.
    const Key key{side, dpr, colors.body.rgba(), colors.leaf.rgba(), eyes};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    // Rounded up so that no edge is cut off: a side of 88 at a ratio of 1.1 is 96.8, which becomes
    // 97 pixels.
    QPixmap image(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))));
    // With the ratio set, the painter works in logical pixels, which is why paintMark() is given
    // the side and not the pixel size.
    image.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined until it is filled.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paintMark(p, side, colors);
        if (eyes)
            LogoEyesPainter{}.paint(p, QRectF(0, 0, side, side));
    }
    cache.emplace(key, image);
    return image;
}

} // namespace

QPixmap logoImage(int side, qreal devicePixelRatio, const LogoColors &colors)
{
    return drawn(side, devicePixelRatio, colors, false);
}

QPixmap restingLogoImage(int side, qreal devicePixelRatio, const LogoColors &colors)
{
    return drawn(side, devicePixelRatio, colors, true);
}

} // namespace logo
