#pragma once
// Colour text as the server stores it: an optional "#" and hexadecimal RRGGBB or AARRGGBB.
// The parsers differ in strictness on purpose; each caller picks the one it needs.

#include <QColor>
#include <QString>

#include <optional>

namespace theme {

// "#RRGGBB" in upper case; alpha is dropped.
[[nodiscard]] QString colorToHexString(const QColor &color);

// No length check: "FF" goes in front, so 6 digits are opaque, 8 digits carry their own alpha and
// shorter texts leave the upper channels at 0.
[[nodiscard]] std::optional<QColor> parseHexColorLoose(const std::optional<QString> &text);

// Exactly 6 (opaque) or 8 (AARRGGBB) hexadecimal digits after the first "#" is removed.
[[nodiscard]] QColor parseHexColorOr(const QString &text, const QColor &fallback);
[[nodiscard]] std::optional<QColor> parseHexColorOrNone(const std::optional<QString> &text);
// Exactly 6 digits after the first "#" is removed, always opaque: how area and project colours
// read. Eight digits give none here.
[[nodiscard]] std::optional<QColor> parseHexColor(const std::optional<QString> &text);

// A calendar's colour text: fewer than 7 characters, or anything after the first character that
// is not hexadecimal, gives #3E5766; otherwise the low 24 bits of that number, always opaque
// ("#801A2B3C" reads as #1A2B3C).
[[nodiscard]] QColor colorFromHex(const std::optional<QString> &text);

} // namespace theme
