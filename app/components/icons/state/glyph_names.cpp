/*
 * Translates icon code points into readable icon names through one constant table sorted by code
 * point. iconName() finds a row by binary search, and namedCodePoints() hands out the code points
 * of all rows in table order. The sort order is what the search rests on, and it is checked while
 * compiling, so a misplaced row stops the build instead of making lookups fail. Nothing here
 * touches a font: whether a glyph can be drawn is answered by fontHasGlyph() and hasOwnDrawing()
 * in icons.cpp.
 */
#include "app/components/icons/state/glyph_names.h"

#include <algorithm>
#include <array>

namespace icons {

namespace {

// One row of the table. The code point is the key and is 32 bits wide because some rows, such as
// 0xF0034, do not fit in 16. Names are not unique: "hub" stands at 0xE37C, 0xF051D, 0xF056E and
// 0xF0664, so a name cannot be turned back into one code point. The numbers are written out rather
// than taken from icons::glyphs; if a constant there, such as infoOutlined (0xE33D), gets a new
// value, its row here has to be changed by hand.
struct NamedGlyph {
    char32_t codePoint;
    const char *name;
};

// Each code point the application uses, by the name of the icon it stands for. Rows marked
// "guess" are named by what the place that uses them means, not by a name given with them.
// Kept sorted by code point.
constexpr std::array<NamedGlyph, 241> kNames{{
    {0xE047, "add"},
    {0xE050, "add_circle_outline"}, // guess
    {0xE05B, "add_task"},
    {0xE072, "alarm_on"}, // guess
    {0xE081, "alternate_email"},
    {0xE092, "arrow_back"},
    {0xE09B, "arrow_circle_right"},
    {0xE0A2, "article"},
    {0xE0B2, "attach_money"},
    {0xE0B7, "auto_awesome"},
    {0xE0BE, "business"}, // guess
    {0xE0BF, "auto_stories"}, // guess
    {0xE0E1, "block"}, // guess
    {0xE0E6, "groups"}, // guess
    {0xE0EE, "bolt"}, // guess
    {0xE11B, "corporate_fare"}, // guess
    {0xE122, "calendar_today"}, // guess
    {0xE156, "check"},
    {0xE157, "check_box"},
    {0xE158, "check_box_outline_blank"},
    {0xE159, "check_circle"},
    {0xE15A, "check_circle_outline"},
    {0xE15E, "chevron_left"},
    {0xE15F, "chevron_right"},
    {0xE163, "circle"},
    {0xE16A, "close"},
    {0xE173, "cloud_off"},
    {0xE176, "code"},
    {0xE1AF, "palette"}, // guess
    {0xE1B0, "dark_mode"}, // guess
    {0xE1B6, "date_range"}, // guess
    {0xE1BB, "delete_outline"},
    {0xE1D4, "photo_camera"},
    {0xE207, "drag_indicator"},
    {0xE21A, "edit"}, // guess
    {0xE226, "attach_file"},
    {0xE227, "account_balance_wallet"}, // guess
    {0xE238, "error_outline"},
    {0xE23E, "event"},
    {0xE246, "expand_more"}, // guess
    {0xE25C, "favorite"},
    {0xE26E, "flight"},
    {0xE27A, "filter_alt"}, // guess
    {0xE280, "filter_list"},
    {0xE28D, "fitness_center"},
    {0xE28E, "flag"},
    {0xE2C4, "file_download"},
    {0xE2C7, "folder"},
    {0xE30B, "sports_esports"},
    {0xE314, "history"}, // guess
    {0xE318, "home"},
    {0xE332, "pets"},
    {0xE33A, "inbox"},
    {0xE33D, "info_outlined"},
    {0xE347, "insights"}, // guess
    {0xE34A, "inventory_2"}, // guess
    {0xE353, "keyboard_arrow_down"},
    {0xE355, "keyboard_arrow_right"},
    {0xE356, "keyboard_arrow_up"},
    {0xE364, "label"},
    {0xE37C, "hub"}, // guess
    {0xE380, "label_outline"}, // guess
    {0xE381, "link_off"}, // guess
    {0xE3A4, "directions_run"}, // guess
    {0xE3B1, "lock_outline"},
    {0xE3B3, "logout"},
    {0xE3DC, "left_panel_open"}, // guess
    {0xE3DE, "left_panel_close"}, // guess
    {0xE3E6, "local_cafe"},
    {0xE3E9, "local_library"},
    {0xE402, "more_horiz"},
    {0xE404, "more_vert"}, // guess
    {0xE40A, "music_note"},
    {0xE44A, "note_add"}, // guess
    {0xE45C, "open_in_new"},
    {0xE486, "people"},
    {0xE488, "people_outline"},
    {0xE497, "person_outline"},
    {0xE4D2, "playlist_add"}, // guess
    {0xE4EF, "psychology"}, // guess
    {0xE4F4, "check"}, // guess
    {0xE504, "radio_button_unchecked"}, // guess
    {0xE514, "refresh"},
    {0xE516, "remove"}, // guess
    {0xE518, "remove_circle_outline"}, // guess
    {0xE51F, "repeat"},
    {0xE523, "replay"},
    {0xE534, "restore"},
    {0xE54E, "movie"}, // guess
    {0xE559, "school"},
    {0xE567, "search"},
    {0xE568, "search_off"},
    {0xE570, "sell"},
    {0xE57F, "settings"},
    {0xE5C5, "smart_toy"}, // guess
    {0xE5D2, "sort"},
    {0xE5D3, "sort_by_alpha"},
    {0xE5F9, "star"},
    {0xE5FA, "star_half"}, // guess
    {0xE5FD, "star_border"},
    {0xE605, "sticky_note_2"},
    {0xE627, "sync"},
    {0xE640, "tag"},
    {0xE66A, "today"}, // guess
    {0xE673, "track_changes"}, // guess
    {0xE67F, "trending_up"}, // guess
    {0xE6D9, "wb_sunny"},
    {0xE6EB, "wifi_off"},
    {0xE6F4, "work"},
    {0xE6F7, "workspaces"}, // guess
    {0xE80C, "shopping_cart"}, // guess
    {0xE838, "star"},
    {0xE86F, "code"},
    {0xE89E, "open_in_new"}, // guess
    {0xE943, "work_outline"}, // guess
    {0xEE2D, "schedule"},
    {0xEE36, "account_tree"}, // guess
    {0xEE66, "alarm"}, // guess
    {0xEE77, "terrain"}, // guess
    {0xEE82, "archive"},
    {0xEE83, "unarchive"},
    {0xEE8D, "arrow_circle_right"},
    {0xEE93, "article"},
    {0xEEA9, "auto_awesome"},
    {0xEEAF, "auto_stories"}, // guess
    {0xEEDD, "bolt"}, // guess
    {0xEF02, "brush"}, // guess
    {0xEF0B, "business"},
    {0xEF11, "calendar_today"},
    {0xEF1E, "camera_alt"},
    {0xEF37, "category"},
    {0xEF53, "circle"}, // guess
    {0xEF61, "cloud_off"},
    {0xEFA5, "date_range"}, // guess
    {0xEFAE, "description"},
    {0xEFD4, "dns"}, // guess
    {0xF00D, "edit"},
    {0xF01A, "local_fire_department"}, // guess
    {0xF02E, "event_available"}, // guess
    {0xF02F, "event"},
    {0xF036, "explore_off"}, // guess
    {0xF068, "filter_alt"},
    {0xF07B, "flag"},
    {0xF085, "flight"},
    {0xF090, "folder_open"},
    {0xF091, "folder"},
    {0xF0A9, "format_quote"}, // guess
    {0xF0DB, "group"},
    {0xF102, "history"},
    {0xF107, "home"},
    {0xF120, "image"},
    {0xF126, "inbox"},
    {0xF132, "insights"},
    {0xF134, "inventory_2"},
    {0xF144, "keyboard"},
    {0xF14C, "label_off"},
    {0xF157, "layers"},
    {0xF175, "local_cafe"},
    {0xF181, "local_library"},
    {0xF1F5, "movie"},
    {0xF1FB, "music_note"},
    {0xF230, "notes"},
    {0xF234, "notifications_active"},
    {0xF236, "notifications_none"},
    {0xF237, "notifications"},
    {0xF25C, "park"},
    {0xF285, "pets"},
    {0xF290, "phone"},
    {0xF2AC, "place"},
    {0xF2D7, "push_pin"}, // guess
    {0xF316, "restaurant"},
    {0xF33C, "school"},
    {0xF353, "sell"},
    {0xF36E, "settings"},
    {0xF37F, "shopping_bag"},
    {0xF3CA, "sports_esports"},
    {0xF3E8, "sticky_note_2"},
    {0xF44A, "timer"},
    {0xF48F, "view_agenda"}, // guess
    {0xF4AE, "warning_rounded"},
    {0xF4BC, "wb_sunny"},
    {0xF4C2, "weekend"},
    {0xF4CB, "error_outline"}, // guess
    {0xF535, "add"},
    {0xF537, "add"},
    {0xF56F, "archive"}, // guess
    {0xF572, "arrow_back"},
    {0xF579, "arrow_forward_ios"},
    {0xF57A, "arrow_forward"},
    {0xF5FE, "calendar_today"},
    {0xF5FF, "calendar_month"}, // guess
    {0xF616, "cancel"},
    {0xF627, "center_focus_strong"}, // guess
    {0xF634, "check_box"}, // guess
    {0xF635, "check_circle"},
    {0xF636, "check"},
    {0xF63B, "chevron_right"},
    {0xF647, "close"},
    {0xF66C, "content_copy"},
    {0xF707, "emoji_events"},
    {0xF712, "error_outline"},
    {0xF734, "skip_next"}, // guess
    {0xF768, "flag"},
    {0xF77D, "folder_open"}, // guess
    {0xF77E, "folder"},
    {0xF7C4, "grid_view"},
    {0xF7E5, "help_outline"},
    {0xF82B, "keyboard_arrow_down"},
    {0xF83C, "label"},
    {0xF847, "layers"}, // guess
    {0xF85A, "link"},
    {0xF89B, "mail_outline"},
    {0xF8F0, "my_location"}, // guess
    {0xF0034, "open_in_new"}, // guess
    {0xF005D, "people"}, // guess
    {0xF006C, "person"},
    {0xF00C9, "push_pin"},
    {0xF00E9, "refresh"},
    {0xF00F7, "repeat"}, // guess
    {0xF012B, "update"}, // guess
    {0xF013D, "search"}, // guess
    {0xF01AB, "file_download"}, // guess
    {0xF01EA, "subdirectory_arrow_right"}, // guess
    {0xF0258, "tune"}, // guess
    {0xF0284, "view_kanban"}, // guess
    {0xF028A, "view_list"},
    {0xF02A0, "sync_problem"}, // guess
    {0xF02C8, "view_module"}, // guess
    {0xF0347, "view_sidebar"}, // guess
    {0xF051D, "hub"}, // guess
    {0xF051F, "calendar_today"}, // guess
    {0xF052F, "keyboard_double_arrow_down"}, // guess
    {0xF0532, "keyboard_double_arrow_up"}, // guess
    {0xF0547, "percent"},
    {0xF056E, "hub"}, // guess
    {0xF0601, "folder_off"}, // guess
    {0xF0616, "link"}, // guess
    {0xF0653, "rocket_launch"},
    {0xF0664, "hub"}, // guess
    {0xF06BB, "calendar_month"}, // guess
    {0xF06C2, "rocket_launch"}, // guess
}};
// Guards the row count as well as the order. Adding a row without raising the array size does not
// compile; removing one without lowering it leaves a zeroed row at the end, with code point 0 and
// a null name, and 0 after 0xF06C2 fails this check. Equal neighbours do pass: if a code point
// were entered twice, iconName() would only ever find the first row, while namedCodePoints() would
// list both.
static_assert(std::is_sorted(kNames.begin(), kNames.end(),
                             [](const NamedGlyph &a, const NamedGlyph &b) { return a.codePoint < b.codePoint; }));

} // namespace

// Returns an empty string for a code point without a row, so callers can test the result with
// isEmpty(). A name marked "guess" comes back like any other, because the mark is only a comment
// in the table.
QString iconName(char32_t codePoint)
{
    // Finds the first row whose code point is not below the one asked for, in at most 8
    // comparisons for 241 rows. The comparison takes the row first and the plain number second,
    // the order in which lower_bound passes them.
    const auto *found = std::lower_bound(kNames.begin(), kNames.end(), codePoint,
                                         [](const NamedGlyph &g, char32_t cp) { return g.codePoint < cp; });
    // The row found may be a later one: 0xE051 has no row, so the search stops at 0xE05B
    // ("add_task"), and without the second test it would get that name. Anything above 0xF06C2
    // ends past the last row, so the end test must come first, before `found` is read.
    if (found == kNames.end() || found->codePoint != codePoint)
        return {};
    // Makes a new string on each call, so the result does not point into the table. Latin-1 is
    // enough as the names are plain ASCII; a new name should stay within that.
    return QString::fromLatin1(found->name);
}

// Gives the code points in ascending order, the order of the table, with the guessed rows
// included. Each of them gets a non-empty name from iconName().
QList<char32_t> namedCodePoints()
{
    QList<char32_t> out;
    // The final size is known, so the list allocates once instead of growing as rows are added.
    out.reserve(qsizetype(kNames.size()));
    for (const NamedGlyph &g : kNames)
        out.append(g.codePoint);
    // The caller gets a list of its own; changing it leaves the table as it is.
    return out;
}

} // namespace icons
