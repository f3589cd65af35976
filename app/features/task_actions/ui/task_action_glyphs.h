#pragma once
// The glyphs of the task menus, the selection bar and the location chip (Material Icons code
// points, named in app/components/icons).

namespace task_actions::glyph {

inline constexpr char32_t complete = 0xE15A; // check_circle_outline
inline constexpr char32_t reopen = 0xE523;   // replay
inline constexpr char32_t today = 0xE122;    // calendar_today
inline constexpr char32_t tomorrow = 0xE6D9; // wb_sunny
inline constexpr char32_t someday = 0xE34A;  // inventory_2
inline constexpr char32_t priority = 0xE28E; // flag
inline constexpr char32_t rename = 0xE21A;   // edit
inline constexpr char32_t move = 0xE09B;     // arrow_circle_right
inline constexpr char32_t duplicate = 0xF66C;
inline constexpr char32_t copyLink = 0xF85A;
inline constexpr char32_t select = 0xE157; // check_box
inline constexpr char32_t attachments = 0xEFAE;
inline constexpr char32_t versionHistory = 0xE314;
inline constexpr char32_t connections = 0xE37C;
inline constexpr char32_t skip = 0xF734;
inline constexpr char32_t deleteTask = 0xE1BB;
inline constexpr char32_t dueDate = 0xE23E; // event
inline constexpr char32_t exitSelection = 0xE16A;
inline constexpr char32_t completeAll = 0xE159; // check_circle
inline constexpr char32_t inbox = 0xF126;
inline constexpr char32_t place = 0xE2C7;     // folder
inline constexpr char32_t archived = 0xEE82;  // archive
inline constexpr char32_t missing = 0xF0601;  // folder_off
inline constexpr char32_t clearPriority = 0xE518; // remove_circle_outline

} // namespace task_actions::glyph
