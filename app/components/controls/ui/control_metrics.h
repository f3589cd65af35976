#pragma once
// The sizes and looks the small choice controls are built from.

#include "app/components/theme/state/text_style.h"

#include <QColor>

#include <chrono>

namespace controls {

// Segmented views: the track, its padding round the thumb and segments, their corners.
inline constexpr int kTrackPadding = 2;
inline constexpr qreal kTrackRadius = 8;
inline constexpr qreal kSegmentRadius = 6;
inline constexpr int kCompactControlHeight = 44;
inline constexpr int kRegularControlHeight = 32;
// Icon segments of the view-mode toggle.
inline constexpr int kCompactIconSegment = 44;
inline constexpr int kRegularIconSegment = 34;
inline constexpr int kSegmentIcon = 18;
inline constexpr std::chrono::milliseconds kSegmentTooltipDelay{300};
// Text segments: their label's side room before it is cut.
inline constexpr int kTextSegmentPadding = 8;

// Choice chips.
inline constexpr int kChipMinHeight = 32;
inline constexpr int kChipPaddingX = 9;
inline constexpr int kChipPaddingY = 4;
inline constexpr qreal kChipRadius = 6;
inline constexpr int kChipIcon = 16;
inline constexpr int kChipIconGap = 6;
inline constexpr std::chrono::milliseconds kChipLookDuration{150};
// Option chips of the settings rows.
inline constexpr int kOptionChipMinWidth = 44;
inline constexpr int kOptionChipMinHeight = 32;
inline constexpr qreal kOptionChipRadius = 8;
inline constexpr int kOptionChipPaddingX = 12;

// Choice tiles and swatches.
inline constexpr int kIconTileSide = 40;
inline constexpr qreal kIconTileRadius = 8;
inline constexpr int kIconTileGlyph = 20;
inline constexpr int kSwatchDiameter = 32;
inline constexpr int kSwatchGlyph = 16;
inline constexpr int kAddTileSide = 32;
inline constexpr qreal kAddTileRadius = 8;
inline constexpr int kAddTileGlyph = 16;
inline constexpr qreal kChoiceOutline = 2;
// The accent of a card without a colour, and the ring of the selected no-colour choice.
inline const QColor kDefaultCardAccent{0xE2, 0x72, 0x5B};

inline constexpr char32_t kGlyphListView = 0xF028A;
inline constexpr char32_t kGlyphGridView = 0xF7C4;
inline constexpr char32_t kGlyphNone = 0xE0E1;
inline constexpr char32_t kGlyphAdd = 0xF537;

[[nodiscard]] inline theme::TextStyle segmentLabelStyle() { return {11, 500, 0, 1.45, {}}; }
[[nodiscard]] inline theme::TextStyle chipLabelStyle(bool selected) { return {11, selected ? 700 : 500, 0, 1.45, {}}; }
[[nodiscard]] inline theme::TextStyle optionChipLabelStyle(bool selected) { return {13, selected ? 700 : 500, 0, 1.4, {}}; }

// `from` at 0 … `to` at 1, every channel.
[[nodiscard]] inline QColor mixColor(const QColor &from, const QColor &to, qreal t)
{
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    QColor c;
    c.setRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()), lerp(from.blueF(), to.blueF()),
              lerp(from.alphaF(), to.alphaF()));
    return c;
}

} // namespace controls
