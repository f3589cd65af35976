#pragma once
// Material Icons glyphs and the small text helpers the overlay's views share.

#include <QColor>
#include <QFont>
#include <QString>

namespace overlay {

inline constexpr char16_t kGlyphClose = 0xE5CD;
inline constexpr char16_t kGlyphCheck = 0xE5CA;
inline constexpr char16_t kGlyphSearch = 0xE567;
inline constexpr char16_t kGlyphClear = 0xE16A;

[[nodiscard]] inline QFont materialIconFont(int pixelSize)
{
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(pixelSize);
    return font;
}

// A colour for a widget style sheet, alpha included.
[[nodiscard]] inline QString cssColor(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

} // namespace overlay
