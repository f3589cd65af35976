#pragma once
// The application's own mark: a rounded pebble in the brand colour with a sprout on top and a
// small smile; the eyes are painted over it apart (LogoEyesPainter). Drawn once per size,
// pixel ratio and colours into an image that the views scale.

#include <QColor>
#include <QPixmap>

namespace logo {

struct LogoColors {
    QColor body;
    QColor leaf;
};

// The mark `side` logical pixels square at `devicePixelRatio`, without eyes.
[[nodiscard]] QPixmap logoImage(int side, qreal devicePixelRatio, const LogoColors &colors);
// The same with the eyes open and at rest, for views that do not animate it.
[[nodiscard]] QPixmap restingLogoImage(int side, qreal devicePixelRatio, const LogoColors &colors);

} // namespace logo
