/*
 * Fixes the set and the order of nineteen navigation destinations and gives each a text name. The
 * order is written twice, once in the enum and once in the traits table, and the two agree line by
 * line.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Navigation destinations; everything that walks all of them uses this order.
enum class NavDestinationId {
    // Values run from 0 for today to 18 for journal. Inserting a destination in the middle
    // renumbers those after it: one placed behind inbox would move tomorrow from 2 to 3.
    today, inbox, tomorrow, next7Days, someday, completed, calendar, goals, habits, notes, people,
    organizations, graph, scratchPad, aiChat, statistics, memories, settings, journal
};

template<>
struct EnumTraits<NavDestinationId> {
    static constexpr std::string_view kName = "NavDestinationId";
    // Keep this in enum order, since index and value match only while both lists do.
    static constexpr std::array entries = {
        EnumEntry{NavDestinationId::today, "today", ""},
        EnumEntry{NavDestinationId::inbox, "inbox", ""},
        EnumEntry{NavDestinationId::tomorrow, "tomorrow", ""},
        EnumEntry{NavDestinationId::next7Days, "next7Days", ""},
        EnumEntry{NavDestinationId::someday, "someday", ""},
        EnumEntry{NavDestinationId::completed, "completed", ""},
        EnumEntry{NavDestinationId::calendar, "calendar", ""},
        EnumEntry{NavDestinationId::goals, "goals", ""},
        EnumEntry{NavDestinationId::habits, "habits", ""},
        EnumEntry{NavDestinationId::notes, "notes", ""},
        EnumEntry{NavDestinationId::people, "people", ""},
        EnumEntry{NavDestinationId::organizations, "organizations", ""},
        EnumEntry{NavDestinationId::graph, "graph", ""},
        EnumEntry{NavDestinationId::scratchPad, "scratchPad", ""},
        EnumEntry{NavDestinationId::aiChat, "aiChat", ""},
        EnumEntry{NavDestinationId::statistics, "statistics", ""},
        EnumEntry{NavDestinationId::memories, "memories", ""},
        EnumEntry{NavDestinationId::settings, "settings", ""},
        EnumEntry{NavDestinationId::journal, "journal", ""}};
};

} // namespace models
