/*
 * Ties five note filters to the names under which the choice is saved.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name in "notes_filter_type".
enum class NoteFilterType { all, inbox, area, project, custom };

template<>
struct EnumTraits<NoteFilterType> {
    static constexpr std::string_view kName = "NoteFilterType";
    // These strings are the saved form, so changing one leaves already stored settings with a name
    // that has no entry here.
    static constexpr std::array entries = {
        EnumEntry{NoteFilterType::all, "all", ""},
        EnumEntry{NoteFilterType::inbox, "inbox", ""},
        EnumEntry{NoteFilterType::area, "area", ""},
        EnumEntry{NoteFilterType::project, "project", ""},
        EnumEntry{NoteFilterType::custom, "custom", ""}};
};

} // namespace models
