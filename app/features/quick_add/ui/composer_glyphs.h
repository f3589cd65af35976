/*
 * Names the icon font's code points for the chips and menus; each value lies in the private use
 * area below U+10000 and so fits one UTF-16 unit, which the goal menu relies on when it casts to
 * char16_t.
 */
#pragma once
// The Material code points the quick add draws.

namespace quick_add_ui::glyph {

inline constexpr char32_t task = 0xE15A;
inline constexpr char32_t note = 0xF230;
inline constexpr char32_t calendar = 0xEF11;
inline constexpr char32_t repeat = 0xE51F;
// The empty and set forms let a chip show whether the attribute has a value.
inline constexpr char32_t deadlineEmpty = 0xEE66;
inline constexpr char32_t deadlineSet = 0xE072;
inline constexpr char32_t priorityEmpty = 0xF07B;
inline constexpr char32_t flag = 0xE28E;
inline constexpr char32_t goal = 0xE673;
inline constexpr char32_t label = 0xE364;
inline constexpr char32_t inbox = 0xF126;
inline constexpr char32_t folder = 0xF091;
inline constexpr char32_t add = 0xF537;
inline constexpr char32_t clear = 0xE16A;
inline constexpr char32_t check = 0xE156;
inline constexpr char32_t remindersActive = 0xF234;
inline constexpr char32_t remindersNone = 0xF236;

} // namespace quick_add_ui::glyph
