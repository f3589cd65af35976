/*
 * Lists six sidebar sections with their text names, in reading order.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Sidebar sections; their "section_" configuration keys are read in this order.
enum class SidebarSection { views, organization, areas, tags, filters, favorites };

template<>
struct EnumTraits<SidebarSection> {
    static constexpr std::string_view kName = "SidebarSection";
    // Views is entry 0 and favorites entry 5, as in the enum. Move a section in both lists, or the
    // index no longer matches the value.
    static constexpr std::array entries = {
        EnumEntry{SidebarSection::views, "views", ""},
        EnumEntry{SidebarSection::organization, "organization", ""},
        EnumEntry{SidebarSection::areas, "areas", ""},
        EnumEntry{SidebarSection::tags, "tags", ""},
        EnumEntry{SidebarSection::filters, "filters", ""},
        EnumEntry{SidebarSection::favorites, "favorites", ""}};
};

} // namespace models
