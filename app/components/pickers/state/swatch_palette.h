#pragma once
// The twelve named colours items take, the reading of a stored colour text as the swatches show
// it, and the swatches of a colour row for a stored value.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pickers {

struct NamedColour {
    QString name;
    QString hex; // "#RRGGBB"
};

[[nodiscard]] const QList<NamedColour> &swatchPalette();
// The palette's colours as upper-case "#RRGGBB" texts, in palette order.
[[nodiscard]] const QStringList &paletteHexTexts();

inline constexpr QRgb kUnreadableColour = 0x8A9199; // "Grey"

// Exactly six hex digits after an optional "#": that colour; any other text Grey.
[[nodiscard]] QColor itemColorOrDefault(const QString &text);
// "No colour" for none, the palette name of a palette colour (compared by colour, so
// "#ae5f4d" reads as "Brick"), else the colour's "#RRGGBB" text.
[[nodiscard]] QString swatchLabel(const std::optional<QString> &text);

struct SwatchEntry {
    std::optional<QString> value; // what choosing it reports
    bool selected = false;
    friend bool operator==(const SwatchEntry &, const SwatchEntry &) = default;
};

// None, the twelve palette swatches (selected on an exact text match), and for a stored text
// that is not one of them one more swatch for it, always selected.
[[nodiscard]] QList<SwatchEntry> swatchEntries(const std::optional<QString> &value);

} // namespace pickers
