#pragma once
// The sizes our own title bars are built from.

namespace title_bar {

inline constexpr int kTitleBarHeight = 32;
// The sidebar's width while expanded; the title bar's sidebar segment matches it.
inline constexpr int kSidebarWidth = 260;
// The content area is laid out at least this wide, and clipped when there is less room.
inline constexpr int kContentMinWidth = 339;
inline constexpr int kCaptionButtonWidth = 46;
// The caption glyphs are drawn in a square this wide.
inline constexpr int kCaptionGlyph = 10;

} // namespace title_bar
