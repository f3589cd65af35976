#pragma once
// The icon font's glyphs the goal rows and cards share.

namespace goals::glyphs {

inline constexpr char32_t circle = 0xE504;      // radio_button_unchecked
inline constexpr char32_t checkCircle = 0xE159; // check_circle
inline constexpr char32_t replay = 0xE523;
inline constexpr char32_t dragHandle = 0xE207;  // drag_indicator

} // namespace goals::glyphs
