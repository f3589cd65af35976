#pragma once
// Glyphs by Material Icons code point. The installed font draws those it has; a small table of
// our own SVG drawings serves the rest, so callers never see which one drew a glyph.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace icons {

// Loads the icon font and registers the "Satoshi" family's stand-in, once per process. Safe to
// call from anywhere after the application object exists.
void ensureFontsLoaded();

// The family name of the loaded icon font; empty when the font could not be loaded.
[[nodiscard]] QString materialFamily();

// The icon font at the given pixel size (the glyph of a code point is one character of it).
[[nodiscard]] QFont glyphFont(int pixelSize);

// Whether the font has a glyph for the code point, and whether our own table has a drawing.
[[nodiscard]] bool fontHasGlyph(char32_t codePoint);
[[nodiscard]] bool hasOwnDrawing(char32_t codePoint);

// The glyph drawn square at `pixelSize` logical pixels in one colour. A code point that neither
// the font nor the table knows gives a transparent pixmap of the same size.
[[nodiscard]] QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor &color,
                             qreal devicePixelRatio = 1.0);
[[nodiscard]] QIcon icon(char32_t codePoint, int pixelSize, const QColor &color);

namespace glyphs {
inline constexpr char32_t checkCircleOutlined = 0xE15A;
inline constexpr char32_t deleteOutlined = 0xE1BB;
inline constexpr char32_t infoOutlined = 0xE33D;
inline constexpr char32_t warningRounded = 0xF4AE;
inline constexpr char32_t errorOutlined = 0xE238;
inline constexpr char32_t sync = 0xE627;
inline constexpr char32_t cloudOff = 0xEF61;
} // namespace glyphs

} // namespace icons
