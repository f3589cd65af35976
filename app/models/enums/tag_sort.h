/*
 * Ties four tag orders to their saved names; a changed string no longer matches a choice stored
 * under the old one.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name in "tags_sort".
enum class TagSort { usage, name, recent, manual };

template<>
struct EnumTraits<TagSort> {
    static constexpr std::string_view kName = "TagSort";
    static constexpr std::array entries = {
        EnumEntry{TagSort::usage, "usage", ""},
        EnumEntry{TagSort::name, "name", ""},
        EnumEntry{TagSort::recent, "recent", ""},
        EnumEntry{TagSort::manual, "manual", ""}};
};

} // namespace models
