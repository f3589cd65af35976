/*
 * Lists sixteen optional sidebar entries and gives each a text name. Enum and traits table hold
 * the same order, which is also the order in which the configuration is read.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Optional sidebar entries; their "item_" configuration keys are read in this order.
enum class SidebarItem {
    // The order differs from that of NavDestinationId: calendar is 2 here and 6 there. Never
    // convert between the two by number; savedFilters and tags have no destination of that name at
    // all.
    tomorrow, next7Days, calendar, someday, completed, savedFilters, notes, goals, habits, people,
    organizations, graph, statistics, memories, tags, journal
};

template<>
struct EnumTraits<SidebarItem> {
    static constexpr std::string_view kName = "SidebarItem";
    // An added entry needs a line here at the same place as its enumerator.
    static constexpr std::array entries = {
        EnumEntry{SidebarItem::tomorrow, "tomorrow", ""},
        EnumEntry{SidebarItem::next7Days, "next7Days", ""},
        EnumEntry{SidebarItem::calendar, "calendar", ""},
        EnumEntry{SidebarItem::someday, "someday", ""},
        EnumEntry{SidebarItem::completed, "completed", ""},
        EnumEntry{SidebarItem::savedFilters, "savedFilters", ""},
        EnumEntry{SidebarItem::notes, "notes", ""},
        EnumEntry{SidebarItem::goals, "goals", ""},
        EnumEntry{SidebarItem::habits, "habits", ""},
        EnumEntry{SidebarItem::people, "people", ""},
        EnumEntry{SidebarItem::organizations, "organizations", ""},
        EnumEntry{SidebarItem::graph, "graph", ""},
        EnumEntry{SidebarItem::statistics, "statistics", ""},
        EnumEntry{SidebarItem::memories, "memories", ""},
        EnumEntry{SidebarItem::tags, "tags", ""},
        EnumEntry{SidebarItem::journal, "journal", ""}};
};

} // namespace models
