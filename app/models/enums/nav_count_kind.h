/*
 * Lists what a badge can count, including none, and ties each choice to a text name.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Which count a navigation badge shows; picked by position.
enum class NavCountKind { none, inbox, today, tomorrow, next7Days, notes, people };

template<>
struct EnumTraits<NavCountKind> {
    static constexpr std::string_view kName = "NavCountKind";
    // Entries follow the enumerators, so index 0 is none and index 4 is next7Days; reorder both
    // lists together.
    static constexpr std::array entries = {
        EnumEntry{NavCountKind::none, "none", ""},
        EnumEntry{NavCountKind::inbox, "inbox", ""},
        EnumEntry{NavCountKind::today, "today", ""},
        EnumEntry{NavCountKind::tomorrow, "tomorrow", ""},
        EnumEntry{NavCountKind::next7Days, "next7Days", ""},
        EnumEntry{NavCountKind::notes, "notes", ""},
        EnumEntry{NavCountKind::people, "people", ""}};
};

} // namespace models
