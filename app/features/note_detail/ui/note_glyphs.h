#pragma once
// The glyphs the note page, its menu and the panel draw.

namespace note_detail::glyphs {

inline constexpr char32_t pin = 0xF2D7;
inline constexpr char32_t pinned = 0xF00C9;
inline constexpr char32_t more = 0xE402;
inline constexpr char32_t graph = 0xE37C;
inline constexpr char32_t note = 0xF3E8; // sticky_note_2

} // namespace note_detail::glyphs
