#pragma once
// Glyphs by code point. Our own table (glyph_names.h) names each code point; the installed
// Material Icons font draws the name, or a small table of our own SVG drawings serves the names
// the font lacks, so callers never see which one drew a glyph.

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

// The installed font's own code point for an icon name; 0 when its name list lacks the name.
[[nodiscard]] char32_t fontCodePoint(const QString &name);

// Whether our own table has a drawing for the name, and whether the glyph can be drawn at all.
[[nodiscard]] bool hasOwnDrawing(const QString &name);
[[nodiscard]] bool canDraw(char32_t codePoint);

// The glyph drawn square at `pixelSize` logical pixels in one colour. A code point that the table
// does not name, or a name that neither the font nor our drawings know, gives a transparent
// pixmap of the same size.
[[nodiscard]] QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor &color,
                             qreal devicePixelRatio = 1.0);
[[nodiscard]] QPixmap namedPixmap(const QString &name, int pixelSize, const QColor &color,
                                  qreal devicePixelRatio = 1.0);
[[nodiscard]] QIcon icon(char32_t codePoint, int pixelSize, const QColor &color);

namespace glyphs {
inline constexpr char32_t check = 0xE156;
inline constexpr char32_t checkCircleOutlined = 0xE15A;
inline constexpr char32_t close = 0xE16A;
inline constexpr char32_t deleteOutlined = 0xE1BB;
inline constexpr char32_t infoOutlined = 0xE33D;
inline constexpr char32_t warningRounded = 0xF4AE;
inline constexpr char32_t errorOutlined = 0xE238;
inline constexpr char32_t search = 0xE567;
inline constexpr char32_t sync = 0xE627;
inline constexpr char32_t cloudOff = 0xEF61;
inline constexpr char32_t folder = 0xF091;
inline constexpr char32_t pageNotFound = 0xF036;
inline constexpr char32_t expandSidebar = 0xE3DC;
inline constexpr char32_t collapseSidebar = 0xE3DE;
} // namespace glyphs

} // namespace icons
